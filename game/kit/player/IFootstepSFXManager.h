#pragma once

#include "engine/physics/Physics.h"

namespace Gunline {

// The player's step, jump and landing sounds by the floor under the feet.
class IFootstepSFXManager {
public:
    virtual ~IFootstepSFXManager() = default;
    virtual void PlayJumpingSound(const Engine::RaycastHit& hit) = 0;
    virtual void PlayLandingSound(const Engine::RaycastHit& hit) = 0;
    virtual void PlayFootStepSound(const Engine::RaycastHit& hit) = 0;
};

}  // namespace Gunline
