#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/math/Vector.h"

namespace Engine {

// What a voice should sound like now; the audio system computes it, a backend only renders it.
struct VoiceParams {
    float gain = 1.f;   ///< Linear, every volume multiplied in. [Limit: >= 0]
    float pitch = 1.f;  ///< Playback speed; 0 holds the voice where it is. [Limit: >= 0]
    bool loop = false;
    float spatialBlend = 0.f;  ///< 0 heard flat, 1 fully placed in the world. [Limit: 0..1]
    Vector3 listenerRelative{0, 0,
                             0};  ///< Position in the listener's frame (x right, y up, z ahead), metres.
    float minDistance = 1.f;      ///< Full volume within this distance. [Limit: > 0]
    float maxDistance = 500.f;    ///< No further fall-off beyond. [Limit: >= minDistance]
};

// A sound output. Voices are numbered 0..capacity-1 by the audio system.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    // Starts `clip` on `voice` at `time` seconds; the clip outlives the voice.
    virtual void Start(int voice, const std::shared_ptr<AudioClip>& clip, float time,
                       const VoiceParams& params) = 0;
    virtual void Update(int voice, const VoiceParams& params) = 0;
    virtual void Stop(int voice) = 0;
    // False once the device has gone (unplugged); the audio system then carries on without it.
    virtual bool Healthy() { return true; }
};

// No device: nothing is heard; the audio system keeps every voice's state just the same.
class NullAudioBackend final : public AudioBackend {
public:
    const char* name() const override { return "null"; }
    void Start(int, const std::shared_ptr<AudioClip>&, float, const VoiceParams&) override {}
    void Update(int, const VoiceParams&) override {}
    void Stop(int) override {}
};

}  // namespace Engine
