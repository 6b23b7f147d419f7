/*
 * Keeps a fixed set of voice slots whose index is also the voice number given to the backend. A
 * request to play takes a slot through Allocate, Start fills it and starts the backend, and
 * AfterUpdate then recomputes each active voice from its source and advances, wraps or ends it.
 * The clock of a voice is kept here and not read back from the backend, so it runs on without a
 * device. Voices finish through End, which keeps the slot and the source's `mainVoice` in step.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenALBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Quat.h"

namespace Engine {

namespace {
AudioSystem* g_current = nullptr;
}  // namespace

AudioSystem::AudioSystem(Options options) {
    // A request for 0 becomes 1 voice and one for 1000 becomes 256, so the slot list is never
    // empty.
    const int voices = std::clamp(options.maxVoices, 1, 256);
    if (!options.headless) {
        auto al = std::make_unique<OpenALBackend>();
        std::string error;
        if (al->Open(voices, error)) {
            output = std::move(al);
        } else {
            Log::Info("Sound is off: " + error);
        }
    }
    if (!output)
        output = std::make_unique<NullAudioBackend>();
    voiceList.resize(static_cast<size_t>(voices));
    if (g_current)
        Log::Warning("A second audio system was created; the first one stops being current");
    g_current = this;
}

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend, int maxVoices) : output(std::move(backend)) {
    if (!output)
        output = std::make_unique<NullAudioBackend>();
    voiceList.resize(static_cast<size_t>(std::clamp(maxVoices, 1, 256)));
    if (g_current)
        Log::Warning("A second audio system was created; the first one stops being current");
    g_current = this;
}

AudioSystem::~AudioSystem() {
    // Ends voices while the backend still exists, and so that sources outliving the system don't
    // keep a voice index.
    for (int i = 0; i < static_cast<int>(voiceList.size()); ++i) {
        if (voiceList[static_cast<size_t>(i)].active)
            End(i);
    }
    // Destroying an earlier system leaves a later one current.
    if (g_current == this)
        g_current = nullptr;
}

AudioSystem* AudioSystem::Current() {
    return g_current;
}

int AudioSystem::playingCount() const {
    return static_cast<int>(
        std::count_if(voiceList.begin(), voiceList.end(), [](const AudioVoice& v) { return v.active; }));
}

// ---- starting and stopping --------------------------------------------------------------------

int AudioSystem::Allocate() {
    for (size_t i = 0; i < voiceList.size(); ++i) {
        if (!voiceList[i].active)
            return static_cast<int>(i);
    }
    // Every voice is busy: the one-shot that has played longest makes way.
    int oldest = -1;
    // Only one-shots are candidates; when main clips fill every slot the result is -1. With
    // one-shots played for 2 s and 5 s, the second one ends. `playedFor` is compared because
    // `time` wraps, stands still at pitch 0 and can be set.
    for (size_t i = 0; i < voiceList.size(); ++i) {
        if (voiceList[i].oneShot &&
            (oldest < 0 || voiceList[i].playedFor > voiceList[static_cast<size_t>(oldest)].playedFor))
            oldest = static_cast<int>(i);
    }
    if (oldest >= 0)
        End(oldest);
    return oldest;
}

// `clip` must not be null: its name is read when no slot is found.
int AudioSystem::Start(AudioSource& source, const std::shared_ptr<AudioClip>& clip, float volumeScale,
                       bool oneShot) {
    const int slot = Allocate();
    if (slot < 0) {
        Log::Warning("Too many sounds at once; " + clip->name + " is not played");
        return -1;
    }
    AudioVoice& v = voiceList[static_cast<size_t>(slot)];
    v.active = true;
    v.source = &source;
    v.clip = clip;
    v.oneShot = oneShot;
    v.volumeScale = volumeScale;
    v.time = 0.0;
    v.playedFor = 0.0;
    // The listener may have moved since the last frame, and Refresh places the voice relative to
    // it. Refresh also reads `oneShot` and `volumeScale`, so they are set before it.
    UpdateListener();
    const VoiceParams params = Refresh(v, source);
    output->Start(slot, clip, 0.f, params);
    return slot;
}

void AudioSystem::PlayMain(AudioSource& source) {
    // Ending the old voice first frees its slot, so a restart finds room even when all the others
    // are busy.
    if (source.mainVoice >= 0)
        End(source.mainVoice);
    source.mainVoice = Start(source, source.clip, 1.f, false);
}

void AudioSystem::PlayOneShot(AudioSource& source, const std::shared_ptr<AudioClip>& clip,
                              float volumeScale) {
    // The slot isn't stored in the source; StopSource and IsPlaying find one-shots by comparing
    // each voice's source.
    Start(source, clip, std::max(volumeScale, 0.f), true);
}

void AudioSystem::End(int voice) {
    AudioVoice& v = voiceList[static_cast<size_t>(voice)];
    if (!v.active)
        return;
    output->Stop(voice);
    // The index test keeps a finished one-shot from clearing the source's main voice.
    if (AudioSource* s = v.source.Get(); s && s->mainVoice == voice)
        s->mainVoice = -1;
    v.active = false;
    v.source.Reset();
    v.clip.reset();
}

void AudioSystem::StopSource(AudioSource& source) {
    for (size_t i = 0; i < voiceList.size(); ++i) {
        if (voiceList[i].active && voiceList[i].source.Unchecked() == &source)
            End(static_cast<int>(i));
    }
    source.mainVoice = -1;
}

bool AudioSystem::IsPlaying(const AudioSource& source) const {
    return std::any_of(voiceList.begin(), voiceList.end(),
                       [&](const AudioVoice& v) { return v.active && v.source.Unchecked() == &source; });
}

float AudioSystem::VoiceTime(int voice, const AudioSource& source) const {
    if (voice < 0 || voice >= static_cast<int>(voiceList.size()))
        return 0.f;
    const AudioVoice& v = voiceList[static_cast<size_t>(voice)];
    // The slot may have passed to another source since the index was stored; then the answer is 0.
    return v.active && v.source.Unchecked() == &source ? static_cast<float>(v.time) : 0.f;
}

void AudioSystem::SetVoiceTime(int voice, AudioSource& source, float seconds) {
    if (voice < 0 || voice >= static_cast<int>(voiceList.size()))
        return;
    AudioVoice& v = voiceList[static_cast<size_t>(voice)];
    if (!v.active || v.source.Unchecked() != &source || !std::isfinite(seconds))
        return;
    // Seeking to 12 s in a 10 s clip gives 10 s, so the next AfterUpdate ends it, or wraps it if
    // it loops.
    v.time = std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(v.clip->length()));
    // Update carries no clip position, so a seek starts the voice again at the new time.
    output->Start(voice, v.clip, static_cast<float>(v.time), Refresh(v, source));
}

// ---- every frame ------------------------------------------------------------------------------

void AudioSystem::UpdateListener() {
    // Without a live listener the last known position and rotation stay in use.
    if (const AudioListener* l = AudioListener::active(); l && l->IsAlive()) {
        listenerPosition = l->transform()->position();
        listenerRotation = l->transform()->rotation();
    }
}

VoiceParams AudioSystem::Refresh(AudioVoice& v, const AudioSource& s) const {
    v.position = s.transform()->position();
    // A negative or non-finite pitch becomes 0, which holds the voice.
    v.pitch = std::isfinite(s.pitch) ? std::max(s.pitch, 0.f) : 0.f;
    v.spatialBlend = std::clamp(s.spatialBlend, 0.f, 1.f);
    v.loop = !v.oneShot && s.loop;
    v.group = s.outputAudioMixerGroup;
    const float groupGain = s.outputAudioMixerGroup ? s.outputAudioMixerGroup->EffectiveGain()
                                                    : AudioMixer::Main().master()->EffectiveGain();
    // Volume 0.5, scale 0.8, group gain 0.5 and listener volume 1 give 0.2. The scale has no upper
    // limit here, so the gain can exceed 1.
    v.gain = s.mute ? 0.f
                    : std::clamp(s.volume, 0.f, 1.f) * v.volumeScale * groupGain *
                          std::clamp(AudioListener::volume, 0.f, 1.f);

    VoiceParams p;
    p.gain = v.gain;
    p.pitch = v.pitch;
    p.loop = v.loop;
    p.spatialBlend = v.spatialBlend;
    // With an unrotated listener at (10, 0, 0), a source at (13, 0, 4) gives (3, 0, 4).
    p.listenerRelative = Quat::Rotate(Quat::Inverse(listenerRotation), v.position - listenerPosition);
    p.minDistance = std::max(s.minDistance, 0.01f);
    p.maxDistance = std::max(s.maxDistance, p.minDistance);
    return p;
}

void AudioSystem::AfterUpdate(float) {
    if (!output->Healthy()) {
        Log::Warning(std::string("The sound device (") + output->name() +
                     ") was lost; sound goes on silently");
        // The voice list is untouched by the swap, so clocks and slots carry on.
        output = std::make_unique<NullAudioBackend>();
    }
    UpdateListener();
    // Sounds run on real time; the pitch (the game's time scale for game sounds) scales it.
    const double dt = Time::unscaledDeltaTime;
    for (size_t i = 0; i < voiceList.size(); ++i) {
        AudioVoice& v = voiceList[i];
        if (!v.active)
            continue;
        const AudioSource* s = v.source.Get();
        if (!s || !v.clip) {
            End(static_cast<int>(i));
            continue;
        }
        const VoiceParams params = Refresh(v, *s);
        // A 0.02 s frame at pitch 0.5 adds 0.01 s here and 0.02 s to `playedFor`.
        v.time += dt * v.pitch;
        v.playedFor += dt;
        const double length = v.clip->length();
        if (v.time >= length) {
            // A looping 10 s clip at 10.3 s goes on at 0.3 s. A clip of length 0 ends even when
            // looping, since fmod by zero has no usable result.
            if (v.loop && length > 0.0) {
                v.time = std::fmod(v.time, length);
            } else {
                End(static_cast<int>(i));
                continue;
            }
        }
        output->Update(static_cast<int>(i), params);
    }
}

}  // namespace Engine
