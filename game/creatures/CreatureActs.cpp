/*
 * Stateless helpers that draw a random entry from a list and tolerate empty lists and null
 * entries, so callers need no checks of their own.
 */
#include "game/creatures/CreatureActs.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/prefs/Prefs.h"
#include "game/shared/ProgressKeys.h"

namespace Quorvane {

Engine::Vector3 CreatureActs::RandomPoint(const std::vector<Engine::Ref<Engine::GameObject>>& points,
                                          Engine::Vector3 fallback) {
    if (points.empty())
        return fallback;
    // The index relies on Range excluding its upper bound: three points give 0 to 2.
    const Engine::GameObject* point =
        points[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(points.size())))];
    // A listed object may be gone by now; the fallback is used then, with no second draw.
    return point ? point->transform()->position() : fallback;
}

bool CreatureActs::CrossFadeRandom(Engine::Animation* anim,
                                   const std::vector<std::shared_ptr<Engine::AnimationClip>>& clips,
                                   float fade) {
    if (!anim || clips.empty())
        return false;
    const auto& clip = clips[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(clips.size())))];
    if (!clip)
        return false;
    anim->CrossFade(clip->name, fade);
    return true;
}

void CreatureActs::PlayAtPlayer(const std::shared_ptr<Engine::AudioClip>& clip, Engine::Vector3 player) {
    // Only the exact text "true" lets the sound through; any other stored value is silence.
    if (!clip || Engine::Prefs::GetString(ProgressKeys::SoundOn) != "true")
        return;
    Engine::AudioSource::PlayClipAtPoint(clip, player);
}

}  // namespace Quorvane
