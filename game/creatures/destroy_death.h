#pragma once

#include "engine/core/Behaviour.h"
#include "engine/reflect/TypeInfoFwd.h"

namespace Quorvane {

// Removes its object 3 s after its first frame update.
class destroy_death : public Engine::Behaviour {
public:
    void Update() override;
    static void Describe(Engine::TypeInfo<destroy_death>&) {}

private:
    // The first request is the one that lands, so later frames need not queue more.
    bool requested = false;
};

}  // namespace Quorvane
