/*
 * A thin front for the current audio system, which does the actual playing; the source holds the
 * settings and the number of its main voice. Enabling may start the clip and disabling stops the
 * source. With no audio system, playing and stopping do nothing, a source reads as not playing and
 * its time is 0.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeInfo.h"

namespace Engine {

void AudioSource::Describe(TypeInfo<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip)
        .Field("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup)
        .Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("loop", &AudioSource::loop)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance);
}

void AudioSource::Play() {
    AudioSystem* system = AudioSystem::Current();
    if (!system || !clip)
        return;
    // A missing system or clip returns silently above; only a disabled source earns a warning.
    if (!isActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source: " + name());
        return;
    }
    system->PlayMain(*this);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    AudioSystem* system = AudioSystem::Current();
    if (!system || !oneShot)
        return;
    if (!isActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source: " + name());
        return;
    }
    system->PlayOneShot(*this, oneShot, volumeScale);
}

void AudioSource::Stop() {
    if (AudioSystem* system = AudioSystem::Current())
        system->StopSource(*this);
}

bool AudioSource::isPlaying() const {
    const AudioSystem* system = AudioSystem::Current();
    return system && system->IsPlaying(*this);
}

float AudioSource::time() const {
    const AudioSystem* system = AudioSystem::Current();
    // The source goes along with its voice number, so the system is told who is asking as well as
    // which voice.
    return system ? system->VoiceTime(mainVoice, *this) : 0.f;
}

void AudioSource::SetTime(float seconds) {
    if (AudioSystem* system = AudioSystem::Current())
        system->SetVoiceTime(mainVoice, *this, seconds);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip)
        Play();
}

void AudioSource::OnDisable() {
    Stop();
}

// Builds a temporary object that is already due for destruction when this returns, so callers
// should not hold on to the source past the clip's length.
AudioSource* AudioSource::PlayClipAtPoint(const std::shared_ptr<AudioClip>& clip, Vector3 position,
                                          float volume) {
    if (!clip || !Runtime::Current())
        return nullptr;
    GameObject* go = GameObject::Create("One shot audio");
    go->transform()->SetPosition(position);
    auto* source = go->AddComponent<AudioSource>();
    source->clip = clip;
    source->spatialBlend = 1.f;
    source->volume = volume;
    // Started by hand because OnEnable plays nothing while the clip is null, and the clip is set
    // only after the component is added.
    source->Play();
    // The object's life counts game time while the clip plays in real time.
    Destroy(go, clip->length() * std::max(Time::timeScale, 0.01f));
    // The delay uses the time scale of this moment: a 2 second clip at scale 0.5 gets 1 second of
    // game time, which lasts 2 real seconds. The 0.01 floor keeps a paused game from giving a
    // delay of zero.
    return source;
}

}  // namespace Engine
