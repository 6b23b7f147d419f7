#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"
#include "engine/object/Ref.h"

namespace Engine {
class Animation;
class AnimationClip;
class AudioClip;
class GameObject;
}  // namespace Engine
namespace Gunline {
class IHealth;
}

namespace Quorvane {

// What the ground dinosaur and the bird share: the player they go for, the points they head
// between, and the clip player they drive, one loop at a time with one-off clips over it.
class Creature : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> target;                    ///< The object tagged "Player".
    std::vector<Engine::Ref<Engine::GameObject>> destination;  ///< The points it heads between.
    Engine::Vector3 dest{0.f};                                 ///< Where it is heading.

protected:
    float DistanceToTarget() const;
    // The player's position, or the creature's own when there is no player.
    Engine::Vector3 TargetPosition() const;
    // One of `destination` at random, or `dest` when there is none.
    Engine::Vector3 RandomDestination() const;
    // Fades to the loop numbered `loop` (clip `clip`) unless it is the one playing; 0 is none.
    void FadeToLoop(int loop, std::string_view clip);
    // Fades to one of `clips`; the next loop then fades in again over it.
    void CrossFadeRandom(const std::vector<std::shared_ptr<Engine::AnimationClip>>& clips);
    // Heard at the player, behind the "SoundOn" switch.
    void PlaySound(const std::shared_ptr<Engine::AudioClip>& clip) const;
    // One of `clips` at random, the same way.
    void PlayRandomSound(const std::vector<std::shared_ptr<Engine::AudioClip>>& clips) const;

    Engine::Ref<Engine::Animation> anim;  ///< The clip player the creature drives.
    Engine::Ref<Gunline::IHealth> targetHealth;

private:
    int currentLoop = 0;  ///< Last loop faded to, so a held state is not faded again each frame.
};

}  // namespace Quorvane
