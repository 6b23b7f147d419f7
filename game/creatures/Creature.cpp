/*
 * Gives creatures their view of the player and control of their clips. currentLoop links the two
 * kinds of fade: FadeToLoop skips a loop already running, and a one-off clip resets the number so
 * the loop can return.
 */
#include "game/creatures/Creature.h"

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "game/creatures/CreatureActs.h"
#include "game/kit/player/IHealth.h"

namespace Quorvane {

namespace {
constexpr float kLoopFade = 0.3f;
constexpr float kClipFade = 0.2f;
}  // namespace

float Creature::DistanceToTarget() const {
    return glm::distance(transform()->position(), TargetPosition());
}

Engine::Vector3 Creature::TargetPosition() const {
    // Without a player the distance becomes 0, which looks like being in range, so callers must
    // test target first.
    return target ? target->transform()->position() : transform()->position();
}

Engine::Vector3 Creature::RandomDestination() const {
    return CreatureActs::RandomPoint(destination, dest);
}

void Creature::FadeToLoop(int loop, std::string_view clip) {
    if (!anim || loop == currentLoop)
        return;
    currentLoop = loop;
    anim->CrossFade(clip, kLoopFade);
}

void Creature::CrossFadeRandom(const std::vector<std::shared_ptr<Engine::AnimationClip>>& clips) {
    // Reset only if a clip really started; otherwise the loop is still playing and would be faded
    // in again needlessly.
    if (CreatureActs::CrossFadeRandom(anim.Get(), clips, kClipFade))
        currentLoop = 0;
}

void Creature::PlaySound(const std::shared_ptr<Engine::AudioClip>& clip) const {
    CreatureActs::PlayAtPlayer(clip, TargetPosition());
}

void Creature::PlayRandomSound(const std::vector<std::shared_ptr<Engine::AudioClip>>& clips) const {
    if (clips.empty())
        return;
    PlaySound(clips[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(clips.size())))]);
}

}  // namespace Quorvane
