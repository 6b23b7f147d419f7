#pragma once

#include <memory>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/object/Ref.h"

namespace Engine {
class Animation;
class AnimationClip;
class AudioClip;
class GameObject;
}  // namespace Engine

namespace Quorvane {

// What every kind of creature picks and plays the same way: a point or a clip chosen through the
// engine's generator, and a sound heard at the player behind the "SoundOn" switch.
struct CreatureActs {
    // The position of one of `points`, or `fallback` when there is none.
    static Engine::Vector3 RandomPoint(const std::vector<Engine::Ref<Engine::GameObject>>& points,
                                       Engine::Vector3 fallback);
    // Cross-fades to one of `clips`; false when there was nothing to play.
    static bool CrossFadeRandom(Engine::Animation* anim,
                                const std::vector<std::shared_ptr<Engine::AnimationClip>>& clips, float fade);
    // Played at the player, so a creature sounds at full volume wherever it is.
    static void PlayAtPlayer(const std::shared_ptr<Engine::AudioClip>& clip, Engine::Vector3 player);
};

}  // namespace Quorvane
