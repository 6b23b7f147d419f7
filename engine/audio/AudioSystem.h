#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/RuntimeModule.h"
#include "engine/math/Quat.h"
#include "engine/math/Vector.h"
#include "engine/object/Ref.h"

namespace Engine {

class AudioMixerGroup;
class AudioSource;

// One sound being played: the state every backend renders, and what tests read of what sounded.
struct AudioVoice {
    bool active = false;
    Ref<AudioSource> source;
    std::shared_ptr<AudioClip> clip;
    bool oneShot = false;
    float volumeScale = 1.f;  ///< A one-shot's own volume factor.
    double time = 0.0;        ///< Seconds into the clip.
    double playedFor = 0.0;   ///< Real seconds since it started (a held voice counts too).
    // As of the last frame:
    Vector3 position{0, 0, 0};  ///< World position of the source.
    float pitch = 1.f;
    float gain = 1.f;  ///< Source, one-shot, group chain and listener volumes; distance excluded.
    float spatialBlend = 0.f;
    bool loop = false;
    const AudioMixerGroup* group = nullptr;
};

// Plays every AudioSource's voices. After the frame's updates it advances each voice by the real
// frame time × its source's pitch, ends voices that reach their clip's end, and hands the result to
// the backend: OpenAL Soft when a device opens (and not headless), else the null backend, which
// keeps exactly the same state. A device that goes away mid-run falls back to the null backend.
class AudioSystem final : public RuntimeModule {
public:
    struct Options {
        bool headless = false;  ///< No device is even tried.
        int maxVoices = 64;     ///< Sounds at once; one more steals the oldest one-shot. [Limit: 1..256]
    };

    explicit AudioSystem(Options options);
    AudioSystem() : AudioSystem(Options{}) {}
    // With a given backend (tests, loopback rendering).
    AudioSystem(std::unique_ptr<AudioBackend> backend, int maxVoices);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem* Current();

    void AfterUpdate(float dt) override;

    const std::vector<AudioVoice>& voices() const { return voiceList; }
    int playingCount() const;
    AudioBackend& backend() { return *output; }
    const char* backendName() const { return output->name(); }

    // Called by AudioSource.
    void PlayMain(AudioSource& source);
    void PlayOneShot(AudioSource& source, const std::shared_ptr<AudioClip>& clip, float volumeScale);
    void StopSource(AudioSource& source);
    bool IsPlaying(const AudioSource& source) const;
    float VoiceTime(int voice, const AudioSource& source) const;
    void SetVoiceTime(int voice, AudioSource& source, float seconds);

private:
    int Allocate();
    int Start(AudioSource& source, const std::shared_ptr<AudioClip>& clip, float volumeScale, bool oneShot);
    void End(int voice);
    VoiceParams Refresh(AudioVoice& v, const AudioSource& source) const;
    void UpdateListener();

    std::unique_ptr<AudioBackend> output;
    std::vector<AudioVoice> voiceList;
    Vector3 listenerPosition{0, 0, 0};
    Quaternion listenerRotation = Quat::Identity();
};

}  // namespace Engine
