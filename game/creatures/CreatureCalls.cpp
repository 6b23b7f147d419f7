#include "game/creatures/CreatureCalls.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/Prefs.h"
#include "game/kit/utils/Audio.h"
#include "game/kit/utils/LevelCache.h"
#include "game/shared/ProgressKeys.h"

namespace Quorvane {

namespace {
// Seconds between two roaming calls of one creature: a herd of five is heard every few seconds.
constexpr float kWaitMin = 9.f;
constexpr float kWaitMax = 22.f;
}  // namespace

void CreatureCalls::Begin(uint64_t seed) {
    dice.Seed(seed);
    noticed = false;
    // The first call comes sooner, so a fresh level is not quiet until the first wait runs out.
    wait = dice.Range(1.f, kWaitMin);
}

void CreatureCalls::Roam(float dt, const std::vector<std::shared_ptr<Engine::AudioClip>>& calls,
                         Engine::Vector3 at) {
    wait -= dt;
    if (wait > 0.f)
        return;
    wait = NextWait();
    Call(calls, at);
}

void CreatureCalls::Notice(const std::vector<std::shared_ptr<Engine::AudioClip>>& calls, Engine::Vector3 at) {
    if (noticed)
        return;
    noticed = true;
    Call(calls, at);
}

void CreatureCalls::Call(const std::vector<std::shared_ptr<Engine::AudioClip>>& calls, Engine::Vector3 at) {
    if (calls.empty() || Engine::Prefs::GetString(ProgressKeys::SoundOn) != "true")
        return;
    const auto& clip = calls[static_cast<size_t>(dice.Range(0, static_cast<int>(calls.size())))];
    if (!clip)
        return;
    Engine::GameObject* host = Engine::GameObject::Create("CreatureCall");
    Gunline::LevelCache::MoveToCache(host);
    host->transform()->SetPosition(at);
    auto* source = host->AddComponent<Engine::AudioSource>();
    Gunline::Audio::SetupForSFX(source);
    source->volume = kVolume;
    source->minDistance = kNearDistance;
    source->clip = clip;
    source->Play();
    Engine::Destroy(host, clip->length());
}

float CreatureCalls::NextWait() {
    return dice.Range(kWaitMin, kWaitMax);
}

}  // namespace Quorvane
