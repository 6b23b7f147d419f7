#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/reflect/TypeInfoFwd.h"
#include "game/kit/player/ILadder.h"

namespace Engine {
class AudioClip;
class AudioSource;
class Transform;
}  // namespace Engine

namespace Gunline {

// A climbable ladder's trigger volume: its up axis is the climbing direction, and it sounds the
// climber's rungs through the audio source the player hands over on entering.
class Ladder : public Engine::Behaviour, public virtual ILadder {
public:
    std::vector<std::shared_ptr<Engine::AudioClip>> footstepSounds;  ///< Two clips at least.
    std::shared_ptr<Engine::AudioClip> lastClip;                     ///< The rung played last.

    Engine::Transform* m_Transform() const override { return m_transform.Get(); }
    void AssignAudioSource(Engine::AudioSource* source) override;
    void PlayLadderFootstepSound() override;

    void Awake() override;

    static void Describe(Engine::TypeInfo<Ladder>& t);

private:
    Engine::Ref<Engine::Transform> m_transform;
    Engine::Ref<Engine::AudioSource> m_Audio;
};

}  // namespace Gunline
