#pragma once

#include <map>
#include <string>

#include "engine/core/RuntimeModule.h"

namespace Quorvane {

// Counts the level's kills by the weapon in hand when each one fell, for the run summary.
class KillTally final : public Engine::RuntimeModule {
public:
    void EndOfFrame() override;
    static const std::map<std::string, int>& ByWeapon() { return byWeapon; }

private:
    static inline std::map<std::string, int> byWeapon;
    int killsSeen = 0;
};

}  // namespace Quorvane
