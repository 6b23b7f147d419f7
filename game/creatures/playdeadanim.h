#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"
#include "engine/object/Ref.h"
#include "engine/reflect/TypeInfoFwd.h"
#include "game/creatures/Creature.h"
#include "game/creatures/CreatureCalls.h"
#include "game/shared/CreatureDamage.h"

namespace Engine {
class Animation;
class AnimationClip;
class AudioClip;
class NavMeshAgent;
class ParticleSystem;
class Texture;
}  // namespace Engine
namespace Gunline {
class IHealth;
}

namespace Quorvane {

// A ground dinosaur: roams between the level's "end" points, notices the player within 20 units, runs
// at it and bites every 1.8 s, flinches when hurt, and dies after enough hits, counting the kill.
// Steers only through its NavMeshAgent and animates the clip player on its first child.
class playdeadanim : public Creature, public CreatureDamage {
public:
    int attackDist = 3;    ///< Bite range, units. [Limit: well under 20]
    int moveSpeed = 3;     ///< Roaming speed, m/s.
    int stopDistance = 2;  ///< The agent's stopping distance while biting, units.
    std::vector<std::shared_ptr<Engine::AnimationClip>> attackAnim;  ///< Played by name, one at random.
    std::vector<std::shared_ptr<Engine::AnimationClip>> deathAnim;
    std::vector<std::shared_ptr<Engine::AnimationClip>> hitAnim;
    std::shared_ptr<Engine::AudioClip> deathSnd;
    std::shared_ptr<Engine::AudioClip> walkSnd;
    std::vector<std::shared_ptr<Engine::AudioClip>> getHitSnd;
    std::vector<std::shared_ptr<Engine::AudioClip>> attackSnd;
    std::vector<std::shared_ptr<Engine::AudioClip>> callSnd;    ///< Heard now and then while it roams.
    std::vector<std::shared_ptr<Engine::AudioClip>> noticeSnd;  ///< Heard when it notices the player.
    Engine::Ref<Engine::NavMeshAgent> nav;  ///< The object's own agent; found on start when unset.
    Engine::Ref<Engine::ParticleSystem> runDust;  ///< Puffs at its feet while it runs; none is fine.
    std::vector<Engine::Ref<Engine::GameObject>> deathDrops;  ///< Pickup templates it may leave at death.

    float dinoHealth = 300.f;
    bool isdead = false;
    bool isRayHit = false;     ///< A non-lethal hit waits for its reaction.
    bool isHit = false;        ///< Redirected to a new "end" point for 1 s: no chasing meanwhile.
    bool isAttack = false;     ///< A bite is in progress.
    bool isAttacking = false;  ///< Set when a bite starts, cleared when running.
    bool iSFootStep = true;    ///< The running sound may play.
    bool isAttackSnd = true;   ///< The bite sound may play.
    // `destination` holds the objects tagged "end"; the agent is sent to `dest` every frame.
    bool playAnim = false;
    // Kept for the scene files that set them; the behaviour does not read them.
    std::vector<std::shared_ptr<Engine::Texture>> body;
    int ishited = 0;
    int dHealth = 0;
    int random = 0;
    Engine::Vector3 targetDir{0.f};
    Engine::Vector3 newDir{0.f};
    Engine::Ref<Engine::GameObject> terrain;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Engine::Collider* other) override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

    void HealthDec();
    void GetHitEnd();
    void ShowScreen();
    void FalseCondition();
    void ActiveNav();

    Engine::Sequence GetHit();
    Engine::Sequence Attack();
    Engine::Sequence WalkSound();
    Engine::Sequence AttackSound();
    Engine::Sequence OnColliders(Engine::Ref<Engine::GameObject> obj);

    static void Describe(Engine::TypeInfo<playdeadanim>& t);

private:
    enum class Loop { None, Walk, Run, Idle };

    void Steer();
    float ClearanceFromTarget() const;
    void KeepClearOfTarget();

    float keepClear = 0.f;     ///< Nearest its origin comes to the player's, units; 0 without a body.
    bool heldForRoom = false;  ///< Halted by KeepClearOfTarget, which lets it go again.
    void SlowWalk();
    void CrossFadeLoop(Loop loop);
    void KickUpDust();

    CreatureCalls calls;
    bool hitReacting = false;  ///< From a hit reaction's start until GetHitEnd decides what follows.
};

}  // namespace Quorvane
