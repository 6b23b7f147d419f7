#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/RefField.h"

namespace Engine {
class Animation;
}

namespace Quorvane {

// The death of a creature whose behaviour has none of its own (a route walker, a pursuer): wired to its
// health's death, it halts the creature, plays "Death1", stops counting as a target and is gone 3 s later.
class CreatureFall : public Engine::Behaviour {
public:
    float lieFor = 3.f;  ///< Seconds the body stays. [Limit: >= 0]

    void Fall();

    static void Describe(Engine::TypeInfo<CreatureFall>& t);
};

}  // namespace Quorvane
