#pragma once

#include "engine/core/Transform.h"
#include "game/kit/player/IHealth.h"

namespace Engine {
class AudioSource;
}

namespace Gunline {

// A character: anything that can own damage and be switched on and off.
class ICharacter : public virtual IHealth {
public:
    virtual Engine::Transform* m_Transform() const = 0;
    virtual Engine::AudioSource* m_Audio() const = 0;
    virtual bool isActive() const = 0;
    virtual void SetActive(bool value) = 0;
    virtual void Kill() = 0;
    virtual void PlayPainEffect() = 0;
};

}  // namespace Gunline
