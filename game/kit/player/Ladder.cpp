/*
 * Turns a collider into a ladder's trigger volume and plays rung sounds through an audio source
 * lent by the climber; until one is assigned, the steps are silent.
 */
#include "game/kit/player/Ladder.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/RefField.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/kit/input/GameSettings.h"
#include "game/kit/player/FootstepSFXManager.h"

namespace Gunline {

void Ladder::Awake() {
    m_transform = transform();
    if (Engine::Collider* volume = GetComponent<Engine::Collider>()) {
        volume->SetEnabled(true);
        volume->isTrigger = true;
    }
}

// Passing null takes the source away, after which PlayLadderFootstepSound returns early.
void Ladder::AssignAudioSource(Engine::AudioSource* source) {
    m_Audio = source;
    if (source)
        source->outputAudioMixerGroup = GameSettings::SFXOutput();
}

void Ladder::PlayLadderFootstepSound() {
    Engine::AudioSource* source = m_Audio.Get();
    if (!source)
        return;
    // Pitch follows the game speed, so at a time scale of 0.5 the rungs sound slowed down too.
    source->pitch = Engine::Time::timeScale;
    std::shared_ptr<Engine::AudioClip> clip = NextStepClip(footstepSounds);
    if (!clip)
        return;
    lastClip = clip;
    source->PlayOneShot(clip, 1.f);
}

void Ladder::Describe(Engine::TypeInfo<Ladder>& t) {
    t.Field("footstepSounds", &Ladder::footstepSounds);
}

}  // namespace Gunline
