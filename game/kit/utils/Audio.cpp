/*
 * Prepares audio sources for sound effects and plays single clips on temporary objects.
 * PlayClipAtPoint creates the object, puts it under the level cache, configures its source through
 * SetupForSFX, and schedules its destruction.
 */
#include "game/kit/utils/Audio.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "game/kit/input/GameSettings.h"
#include "game/kit/utils/LevelCache.h"

namespace Gunline {

void Audio::SetupForSFX(Engine::AudioSource* m_Audio) {
    if (!m_Audio)
        return;
    m_Audio->outputAudioMixerGroup = GameSettings::SFXOutput();
    m_Audio->playOnAwake = false;
    m_Audio->loop = false;
    m_Audio->spatialBlend = 1.f;
    // The time scale is read once, so a later change reaches this source only when its pitch is
    // set again.
    m_Audio->pitch = Engine::Time::timeScale;
}

Engine::Transform* Audio::PlayClipAtPoint(const std::shared_ptr<Engine::AudioClip>& clip,
                                          Engine::Vector3 position, float lifetime) {
    Engine::GameObject* go = Engine::GameObject::Create("GNL_OneShotSound");
    LevelCache::MoveToCache(go);
    if (clip) {
        go->transform()->SetPosition(position);
        auto* source = go->AddComponent<Engine::AudioSource>();
        SetupForSFX(source);
        source->clip = clip;
        source->Play();
        // With a 1.5 s clip, a lifetime of 0 becomes 1.5, while a lifetime of 4 stays 4.
        if (lifetime <= 0.f)
            lifetime = clip->length();
    }
    Engine::Destroy(go, lifetime);
    return go->transform();
}

std::shared_ptr<Engine::AudioClip> Audio::GetRandomClip(
    std::span<const std::shared_ptr<Engine::AudioClip>> clipsArray) {
    if (clipsArray.empty())
        return nullptr;
    // This counts on Range leaving out its upper bound: three clips give index 0, 1 or 2.
    return clipsArray[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(clipsArray.size())))];
}

}  // namespace Gunline
