/*
 * Turns a ground hit into a sound on the player's audio source. Each play call goes through
 * SurfaceFor, which readies the source and picks a clip set, and ends in PlayOnce. Awake must have
 * fetched the source first, as the rest works through it.
 */
#include "game/kit/player/FootstepSFXManager.h"

#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/RefField.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/prefs/Prefs.h"
#include "game/kit/input/GameSettings.h"
#include "game/kit/player/SurfaceDetector.h"
#include "game/kit/utils/Audio.h"
#include "game/shared/ProgressKeys.h"

namespace Gunline {

namespace {

// Only the exact text "true" counts as on. The setting is read at each call, so a change takes
// hold at the next sound.
bool SoundOn() {
    return Engine::Prefs::GetString(Quorvane::ProgressKeys::SoundOn) == "true";
}

}  // namespace

std::shared_ptr<Engine::AudioClip> NextStepClip(std::vector<std::shared_ptr<Engine::AudioClip>>& clips) {
    const int n = static_cast<int>(clips.size());
    if (n < 2)
        return nullptr;
    // Slot 0 is left out of the draw because it holds the last clip. With {A, B, C} and k = 2 the
    // list becomes {C, B, A}, so C cannot come next. Two clips simply alternate.
    const auto k = static_cast<size_t>(Engine::Random::Range(1, n));
    std::swap(clips[k], clips[0]);
    return clips[0];
}

void FootstepSFXManager::SurfaceData::Describe(Engine::TypeInfo<SurfaceData>& t) {
    t.Field("name", &SurfaceData::name)
        .Field("index", &SurfaceData::index)
        .Field("jumpingSFX", &SurfaceData::jumpingSFX)
        .Field("landingSFX", &SurfaceData::landingSFX)
        .Field("footstepSounds", &SurfaceData::footstepSounds);
}

void FootstepSFXManager::Awake() {
    m_Audio = GetComponent<Engine::AudioSource>();
    Audio::SetupForSFX(m_Audio.Get());
}

FootstepSFXManager::SurfaceData& FootstepSFXManager::SurfaceFor(const Engine::RaycastHit& hit) {
    if (Engine::AudioSource* source = m_Audio.Get()) {
        // The pitch follows the time scale, so at 0.5 the clips play at half pitch.
        source->outputAudioMixerGroup = GameSettings::SFXOutput();
        source->pitch = Engine::Time::timeScale;
    }
    const int i = SurfaceDetector::GetSurfaceIndexByHit(hit);
    for (SurfaceData& s : surfaces) {
        if (s.index == i)
            return s;
    }
    return generic;
}

void FootstepSFXManager::PlayOnce(const std::shared_ptr<Engine::AudioClip>& clip) {
    if (Engine::AudioSource* source = m_Audio.Get(); source && clip)
        source->PlayOneShot(clip, 1.f);
}

void FootstepSFXManager::PlayJumpingSound(const Engine::RaycastHit& hit) {
    PlayOnce(SurfaceFor(hit).jumpingSFX);
}

void FootstepSFXManager::PlayLandingSound(const Engine::RaycastHit& hit) {
    if (!SoundOn())
        return;
    PlayOnce(SurfaceFor(hit).landingSFX);
}

void FootstepSFXManager::PlayFootStepSound(const Engine::RaycastHit& hit) {
    // SurfaceFor returns a reference, so the reordering stays in that surface's own list. A copy
    // would lose the last clip used.
    std::shared_ptr<Engine::AudioClip> clip = NextStepClip(SurfaceFor(hit).footstepSounds);
    if (!clip)
        return;
    if (Engine::AudioSource* source = m_Audio.Get()) {
        // The list has already advanced and the clip is assigned even when sound is off; the
        // setting gates only the playing.
        source->clip = clip;
        if (SoundOn())
            PlayOnce(clip);
    }
}

void FootstepSFXManager::Describe(Engine::TypeInfo<FootstepSFXManager>& t) {
    t.Field("generic", &FootstepSFXManager::generic).Field("surfaces", &FootstepSFXManager::surfaces);
}

}  // namespace Gunline
