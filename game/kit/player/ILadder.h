#pragma once

namespace Engine {
class AudioSource;
class Transform;
}  // namespace Engine

namespace Gunline {

// A ladder's trigger: its up axis is the climbing direction, and it sounds the climber's steps.
class ILadder {
public:
    virtual ~ILadder() = default;
    virtual Engine::Transform* m_Transform() const = 0;
    virtual void AssignAudioSource(Engine::AudioSource* source) = 0;
    virtual void PlayLadderFootstepSound() = 0;
};

}  // namespace Gunline
