#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"
#include "engine/object/Ref.h"
#include "engine/reflect/TypeInfoFwd.h"
#include "game/creatures/Creature.h"

namespace Engine {
class Animation;
class AnimationClip;
class AudioClip;
class Rigidbody;
}  // namespace Engine
namespace Gunline {
class IHealth;
}

namespace Quorvane {

// A bird: flies straight at one of the level's "BirdDest" points by a fixed step per frame, notices
// the player within 30 units, flies at it and, once within bite range, hovers there and bites every
// 1.8 s. Animates the clip player on its own object. Hurt through the kit's health on its object;
// shot down, it falls and is gone 3 s later, never counting as a kill.
class BirdAI : public Creature {
public:
    std::vector<std::shared_ptr<Engine::AudioClip>> attackSnd;       ///< One at random per bite.
    std::vector<std::shared_ptr<Engine::AnimationClip>> attackAnim;  ///< Played by name, one at random.
    std::vector<std::shared_ptr<Engine::AnimationClip>> hitAnim;
    int attackDist = 3;    ///< Bite range, units. [Limit: > 0, under the 30-unit notice range]
    int birdHealth = 100;  ///< Hit points; follows the object's health when it has one.
    std::vector<std::shared_ptr<Engine::AnimationClip>> deathAnim;  ///< Played when shot down.
    std::shared_ptr<Engine::AudioClip> deathSnd;

    // `destination` holds the objects tagged "BirdDest"; the bird flies to `dest`.
    bool isHit = false;  ///< Redirected by an "end" point for 1 s: no chasing meanwhile.
    bool isdead = false;
    bool isAttackSnd = true;  ///< The bite sound may play.
    bool isAttack = false;    ///< A bite is in progress.
    bool isRayHit = false;    ///< A non-lethal hit waits for its reaction.
    bool isStop = false;      ///< Stopped flying; set by the first bite and never cleared.

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Engine::Collider* other) override;

    void GetHitEnd();
    void FalseCondition();

    Engine::Sequence Attack();
    Engine::Sequence GetHit();
    Engine::Sequence AttackSound();

    static void Describe(Engine::TypeInfo<BirdAI>& t);

private:
    enum class Loop { None, Fly, Run };

    void LiftClearOfGround();
    void Steer();
    void FollowHealth();
    void Die();
    void TurnTowardsTarget();
    void CrossFadeLoop(Loop loop);

    Engine::Ref<Gunline::IHealth> health;  ///< The bird's own hit points, when its template has them.
    Engine::Ref<Engine::Rigidbody> body;   ///< Turned loose at death so the bird falls.
    bool hitReacting = false;  ///< From a hit reaction's start until GetHitEnd decides what follows.
};

}  // namespace Quorvane
