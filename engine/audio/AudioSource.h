#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"
#include "engine/reflect/TypeInfoFwd.h"

namespace Engine {

// Plays clips from its object's position. Playback runs on real time × pitch, so a sound started at
// the game's time scale as pitch stands still while the game is paused (pitch 0).
class AudioSource final : public Behaviour {
public:
    std::shared_ptr<AudioClip> clip;                   ///< What Play plays.
    AudioMixerGroup* outputAudioMixerGroup = nullptr;  ///< Null: straight to Master.
    bool mute = false;
    bool playOnAwake = true;  ///< Play the clip whenever the source becomes enabled.
    bool loop = false;
    float volume = 1.f;         ///< [Limit: 0..1]
    float pitch = 1.f;          ///< Playback speed; read every frame. [Limit: >= 0]
    float spatialBlend = 0.f;   ///< 0 flat, 1 fully 3-D. [Limit: 0..1]
    float minDistance = 1.f;    ///< Full volume within this distance. [Limit: > 0]
    float maxDistance = 500.f;  ///< No more fall-off beyond. [Limit: >= minDistance]

    // Starts `clip` from the beginning (restarting it if it plays).
    void Play();
    // Plays `oneShot` once on top of whatever plays, at `volumeScale` × volume.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.f);
    // Stops the clip and every one-shot of this source.
    void Stop();
    // True while the clip or a one-shot of this source sounds (or is held at pitch 0).
    bool isPlaying() const;
    // Seconds into the clip; 0 when it is not playing.
    float time() const;
    void SetTime(float seconds);

    // A temporary object at `position` plays `clip` fully in 3-D and is destroyed after the clip's
    // length; returns its source (null without a clip).
    static AudioSource* PlayClipAtPoint(const std::shared_ptr<AudioClip>& clip, Vector3 position,
                                        float volume = 1.f);

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeInfo<AudioSource>& t);

private:
    friend class AudioSystem;
    int mainVoice = -1;  ///< The voice playing `clip`, set by the audio system.
};

}  // namespace Engine
