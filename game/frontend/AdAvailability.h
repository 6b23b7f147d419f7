#pragma once

#include <vector>

#include "engine/core/RefField.h"

namespace Quorvane {

// A scene fixture listing the advertisement buttons; it does nothing itself.
class AdAvailability : public Engine::Behaviour {
public:
    std::vector<Engine::Ref<Engine::GameObject>> adbtn;
    static void Describe(Engine::TypeInfo<AdAvailability>& t) { t.Field("adbtn", &AdAvailability::adbtn); }
};

}  // namespace Quorvane
