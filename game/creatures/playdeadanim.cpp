/*
 * Runs a ground creature as a per-frame state machine over flags. Update answers a pending hit
 * first, then lets Steer choose between chasing, biting, slow walking and roaming, sends the agent
 * to `dest`, and finally updates dust and clearance. Timed work lives in sequences and Invoke
 * calls, which report back through flags such as isAttack, hitReacting and isHit. HealthDec only
 * records a non-lethal hit, leaving the flinch to the next Update, but handles death on the spot.
 * Several methods write nav->isStopped, so a change to one of them has to be checked against the
 * others.
 */
#include "game/creatures/playdeadanim.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/RefField.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/math/Quat.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderAssets.h"
#include "engine/ui/FloatingText.h"
#include "game/kit/player/IHealth.h"
#include "game/kit/player/Pickup.h"
#include "game/kit/player/PlayerScreenEffects.h"
#include "game/shared/LevelFlags.h"
#include "game/shared/ProgressKeys.h"

namespace Quorvane {

namespace {
// Measured with DistanceToTarget, and inclusive: at exactly 20 units Steer still chases.
constexpr float kNoticeRange = 20.f;
constexpr float kChaseSpeed = 8.f;
constexpr float kSlowSpeed = 2.f;
constexpr float kBiteInterval = 1.8f;
constexpr int kBiteDamage = 2;
// An "end" trigger redirects the creature only while the player is farther off than this.
constexpr float kRedirectNear = 8.f;
constexpr float kEarlyObstacleSeconds = 5.f;
// Beyond this the player is forgotten, so walking along the notice range does not call again and again.
// Ground speed, squared, above which the feet kick up dust: a run, not a walk.
constexpr float kDustSpeed2 = 5.f * 5.f;
// The gap above kNoticeRange matters: at 25 units the chase is over but Forget has not been
// called; that takes more than 30.
constexpr float kForgetRange = 30.f;
}  // namespace

void playdeadanim::Start() {
    isdead = false;
    isAttack = false;
    target = Engine::GameObject::FindWithTag("Player");
    destination.clear();
    for (Engine::GameObject* end : Engine::GameObject::FindGameObjectsWithTag("end"))
        destination.emplace_back(end);
    // The creature's own position is the fallback, so in a level without "end" objects the agent
    // is sent to where it already stands.
    dest = transform()->position();
    if (!destination.empty())
        dest = RandomDestination();
    if (target)
        targetHealth = Engine::Ref<Gunline::IHealth>(target->GetComponent<Gunline::IHealth>());
    // Has to follow the player lookup, because the player's controller radius is part of the sum.
    // It is measured once, so later changes to either capsule do not count.
    keepClear = ClearanceFromTarget();
    if (!nav)
        nav = GetComponent<Engine::NavMeshAgent>();
    if (transform()->childCount() > 0)
        anim = transform()->GetChild(0)->gameObject()->GetComponent<Engine::Animation>();
    if (!nav)
        Engine::Log::Error("playdeadanim has no NavMeshAgent. Error in: " + name());
    if (!anim)
        Engine::Log::Warning("playdeadanim finds no Animation on its first child. Error in: " + name());

    CrossFadeLoop(Loop::Walk);
    if (nav)
        nav->isStopped = false;

    iSFootStep = true;
    isAttackSnd = true;
    isFired = false;
    isAttacking = false;
    // Health set on the object before Start is overwritten here.
    dinoHealth = 300.f;
    playAnim = false;
    isRayHit = false;
    isHit = false;
    // Seeded by the object, so the calls leave the shared generator's draws, and so each level's run, as they
    // were.
    calls.Begin(0x9E3779B97F4A7C15ull * static_cast<uint64_t>(GetInstanceID() + 1));
}

void playdeadanim::Update() {
    // Everything below, including the hit reaction, needs the agent, so without one the creature
    // does nothing per frame.
    if (!nav)
        return;
    if (target) {
        // 1. A non-lethal hit waiting for its reaction.
        if (isRayHit && dinoHealth > 0.f) {
            // isRayHit is a flag, not a count, so several hits landing before this check share one
            // flinch. GetHit begins the hold and GetHitEnd, one second later, ends it.
            StartSequence("GetHit", GetHit());
            Invoke("GetHitEnd", 1.f);
        }
        // The reaction holds the dinosaur until GetHitEnd, so chasing does not cancel the flinch at once.
        if (!hitReacting)
            Steer();
    }
    // Runs without a player and during a flinch too, so other methods redirect the creature just
    // by changing `dest`.
    nav->SetDestination(dest);
    KickUpDust();
    KeepClearOfTarget();
}

void playdeadanim::KickUpDust() {
    if (!runDust)
        return;
    // Vertical speed is left out, so dropping or climbing does not count as running. At the
    // default moveSpeed of 3 the square is 9, below the limit of 25; at the chase speed of 8 it is
    // 64, above it.
    const Engine::Vector3 v = nav->velocity();
    const bool running = !isdead && v.x * v.x + v.z * v.z > kDustSpeed2;
    if (running && !runDust->isEmitting())
        runDust->Play();
    else if (!running && runDust->isEmitting())
        runDust->Stop();
}

float playdeadanim::ClearanceFromTarget() const {
    // The body's reach from the origin, whichever way it faces, plus the player's own room.
    constexpr float kMargin = 0.1f;  // A bite's lunge reaches a little past the body.
    const auto* body = GetComponent<Engine::CapsuleCollider>();
    const auto* player = target ? target->GetComponent<Engine::CharacterController>() : nullptr;
    if (!body || !player)
        return 0.f;
    // Direction 1 is an upright capsule, which reaches sideways by its radius; a lying one reaches
    // half its height. With a centre offset of 0.5, height 4, radius 0.6 and a player radius of
    // 0.4, the clearance is 0.5 + 2 + 0.4 + 0.1 = 3 units.
    const float along = body->direction == 1 ? body->radius : std::max(body->height * 0.5f, body->radius);
    return std::hypot(body->center.x, body->center.z) + along + player->radius + kMargin;
}

void playdeadanim::KeepClearOfTarget() {
    // Halts short of the player instead of walking its body into the player's view; the player's own
    // capsule then stops at the dinosaur's.
    if (!nav || !target || keepClear <= 0.f || isdead)
        return;
    Engine::Vector3 away = transform()->position() - TargetPosition();
    away.y = 0.f;
    // Only where it can bite: a player above it on a slope is still within reach of a step closer.
    const bool tooClose =
        glm::dot(away, away) < keepClear * keepClear && DistanceToTarget() <= static_cast<float>(attackDist);
    // Acts only when the answer changes. Writing isStopped every frame would release the stops
    // that Attack and GetHit make for their own reasons.
    if (tooClose == heldForRoom)
        return;
    heldForRoom = tooClose;
    nav->isStopped = tooClose;
}

void playdeadanim::Steer() {
    // Within notice range there are two modes: isHit keeps the slow walk to the redirected point,
    // otherwise `dest` follows the player. During a bite with the player still in reach, neither
    // inner branch runs, so the creature stays as Attack left it.
    const bool alive = !isdead;
    if (DistanceToTarget() <= kNoticeRange && !isRayHit && alive) {
        if (isHit) {
            SlowWalk();
        } else {
            dest = TargetPosition();
            isHit = false;
            calls.Notice(noticeSnd, transform()->position());
            if (DistanceToTarget() <= static_cast<float>(attackDist) && !isAttack) {
                nav->updateRotation = false;
                // The larger value wins, so the agent does not aim closer than the bodies allow: a
                // stopDistance of 2 with a clearance of 3 gives 3.
                nav->stoppingDistance = std::max(static_cast<float>(stopDistance), keepClear);
                // With the player straight above or below, the flattened vector is almost zero and
                // gives no heading; the length test then leaves the rotation alone.
                Engine::Vector3 toTarget = TargetPosition() - transform()->position();
                toTarget.y = 0.f;  // Turn on the spot; a player higher up does not tilt the body.
                // Not while it stands too close: its long body would swing through the player.
                if (!heldForRoom && glm::dot(toTarget, toTarget) > 1e-6f) {
                    const Engine::Quaternion look = Engine::Quat::LookRotation(toTarget);
                    transform()->SetRotation(Engine::Quat::RotateTowards(
                        transform()->rotation(), look, 2.f * static_cast<float>(Engine::Time::time)));
                }
                // A paused game starts no bite; checked here so no sequence is made just to end.
                if (dinoHealth > 0.f && !LevelFlags::isPause)
                    StartSequence("Attack", Attack());
                isAttacking = true;
            } else if (DistanceToTarget() > static_cast<float>(attackDist)) {
                nav->stoppingDistance = 0.f;
                // Hands turning back to the agent, which the bite branch took over to face the
                // player itself.
                nav->updateRotation = true;
                nav->speed = kChaseSpeed;
                CrossFadeLoop(Loop::Run);
                // Attack stops the agent and does not restart it, so the chase must. If the player
                // slips away mid-bite the run resumes at once, but isAttack still blocks the next
                // bite until its interval ends.
                nav->isStopped = false;
                isAttacking = false;
                if (iSFootStep) {
                    PlaySound(walkSnd);
                    StartSequence("WalkSound", WalkSound());
                }
            }
        }
    } else {
        // A dead creature, or one with an unanswered hit, also lands in this branch at close
        // range, so distance is tested again before roaming.
        const bool far = DistanceToTarget() > kNoticeRange;
        if (DistanceToTarget() > kForgetRange)
            calls.Forget();
        if (far && alive)
            calls.Roam(Engine::Time::deltaTime, callSnd, transform()->position());
        if (isHit) {
            if (alive)
                SlowWalk();
        } else if (far && alive && !isRayHit) {
            const Engine::Vector3 v = nav->velocity();
            // The limit of 1 is the same squared or not: a velocity of (0.6, 0, 0.6) gives 0.72
            // and idles, while (1, 0, 1) gives 2 and walks.
            const float speed2 = glm::dot(v, v);
            if (speed2 < 1.f) {
                CrossFadeLoop(Loop::Idle);
            } else if (speed2 > 1.f) {
                CrossFadeLoop(Loop::Walk);
                nav->speed = static_cast<float>(moveSpeed);
            }
        }
    }
}

void playdeadanim::SlowWalk() {
    nav->isStopped = false;
    nav->speed = kSlowSpeed;
    CrossFadeLoop(Loop::Walk);
}

// Tests health and pause itself because GetHitEnd starts it without checking either. The damage
// lands as the bite begins, the pain screen follows at 0.8 s, and isAttack blocks another bite
// from Steer for 1.8 s.
Engine::Sequence playdeadanim::Attack() {
    if (dinoHealth <= 0.f || LevelFlags::isPause)
        co_return;
    isAttack = true;
    if (isAttackSnd) {
        PlayRandomSound(attackSnd);
        StartSequence("AttackSound", AttackSound());
    }
    CrossFadeRandom(attackAnim);
    if (nav)
        nav->isStopped = true;
    if (targetHealth)
        targetHealth->DecrementHealth(kBiteDamage);
    Invoke("ShowScreen", 0.8f);
    co_await Engine::WaitForSeconds(kBiteInterval);
    isAttack = false;
}

void playdeadanim::ShowScreen() {
    Gunline::PlayerScreenEffects::ShowPainScreen();
    PlayRandomSound(getHitSnd);
    Gunline::PlayerScreenEffects::Shake(0.2f, 0.2f);
}

void playdeadanim::HealthDec() {
    // A dead dinosaur counts once; the weapons test dinoHealth first, this keeps a careless caller honest.
    if (isdead)
        return;
    // Reaching exactly zero is death: from 300, hits of 100 leave 200 and 100 with a flinch each,
    // and the third kills.
    dinoHealth -= static_cast<float>(damage);
    if (dinoHealth > 0.f) {
        isRayHit = true;
        return;
    }
    if (nav)
        nav->isStopped = true;
    CrossFadeRandom(deathAnim);
    PlaySound(deathSnd);
    ++LevelFlags::dinoKilled;
    Engine::FloatingText::Show("+200");
    // From here KeepClearOfTarget returns early, so it cannot release the stopped agent while the
    // death clip plays.
    isdead = true;
    for (const Engine::Ref<Engine::GameObject>& drop : deathDrops)
        Gunline::Pickup::Drop(drop.Get(), transform()->position());
    Engine::Destroy(gameObject(), 3.f);
    Invoke("ActiveNav", 3.f);
}

Engine::Sequence playdeadanim::GetHit() {
    if (!isRayHit)
        co_return;
    isRayHit = false;
    hitReacting = true;
    if (nav)
        nav->isStopped = true;
    CrossFadeRandom(hitAnim);
    co_await Engine::WaitForSeconds(1.8f);
}

void playdeadanim::GetHitEnd() {
    // Cleared before the early return; otherwise a missing player or agent would leave the hold
    // set.
    hitReacting = false;
    if (!target || !nav)
        return;
    // The creature may have died during the flinch, so health is tested before the agent moves
    // again. The bite branch leaves that test to Attack.
    if (DistanceToTarget() > static_cast<float>(attackDist) && dinoHealth > 0.f) {
        nav->isStopped = false;
        dest = TargetPosition();
        nav->speed = kChaseSpeed;
        nav->SetDestination(dest);
        CrossFadeLoop(Loop::Run);
    } else if (DistanceToTarget() <= static_cast<float>(attackDist)) {
        StartSequence("Attack", Attack());
    }
}

void playdeadanim::FalseCondition() {
    isHit = false;
}

void playdeadanim::ActiveNav() {
    if (nav)
        nav->isStopped = false;
}

// Closes the gate for 0.3 s, so Steer, running each frame, repeats the running sound at that pace
// instead of restarting it constantly.
Engine::Sequence playdeadanim::WalkSound() {
    iSFootStep = false;
    co_await Engine::WaitForSeconds(0.3f);
    iSFootStep = true;
}

Engine::Sequence playdeadanim::AttackSound() {
    isAttackSnd = false;
    co_await Engine::WaitForSeconds(1.f);
    isAttackSnd = true;
}

// Gives the obstacle its tag back after two seconds. The object may be destroyed in the meantime,
// hence the check after the wait.
Engine::Sequence playdeadanim::OnColliders(Engine::Ref<Engine::GameObject> obj) {
    co_await Engine::WaitForSeconds(2.f);
    if (obj)
        obj->tag = "STOP";
}

void playdeadanim::OnTriggerEnter(Engine::Collider* other) {
    if (!other || !nav)
        return;
    // No player counts as infinitely far, so "end" triggers still redirect a creature that has
    // nobody to chase.
    const float d = target ? DistanceToTarget() : std::numeric_limits<float>::infinity();
    if (other->CompareTag("end") && d > kRedirectNear) {
        dest = RandomDestination();
        Invoke("FalseCondition", 1.f);
        // Keeps Steer from pointing `dest` back at the player until FalseCondition clears it a
        // second later.
        isHit = true;
        nav->SetDestination(dest);
    } else if (target) {
        dest = TargetPosition();
        nav->SetDestination(dest);
    }
}

void playdeadanim::OnCollisionEnter(const Engine::Collision& collision) {
    Engine::GameObject* other = collision.gameObject;
    if (!other || !other->CompareTag("STOP") || Engine::Time::timeSinceLevelLoad >= kEarlyObstacleSeconds)
        return;
    dest = RandomDestination();
    transform()->SetPosition(dest);
    if (nav)
        nav->SetDestination(dest);
    // Without the tag, further contacts with the same obstacle do not move the creature again
    // until OnColliders restores it.
    other->tag = "Untagged";
    Invoke("FalseCondition", 1.f);
    StartSequence("OnColliders", OnColliders(Engine::Ref<Engine::GameObject>(other)));
    isHit = true;
}

void playdeadanim::CrossFadeLoop(Loop loop) {
    // Indexed by Loop, so the names must stay in the enum's order; None maps to the empty name.
    static constexpr std::string_view kNames[] = {"", "Walk", "Run", "Idle"};
    FadeToLoop(static_cast<int>(loop), kNames[static_cast<int>(loop)]);
}

// The methods that Invoke names as strings are registered as messages here, so renaming one means
// changing both places.
void playdeadanim::Describe(Engine::TypeInfo<playdeadanim>& t) {
    t.Field("attackDist", &playdeadanim::attackDist)
        .Field("moveSpeed", &playdeadanim::moveSpeed)
        .Field("stopDistance", &playdeadanim::stopDistance)
        .Field("attackAnim", &playdeadanim::attackAnim)
        .Field("deathAnim", &playdeadanim::deathAnim)
        .Field("hitAnim", &playdeadanim::hitAnim)
        .Field("deathSnd", &playdeadanim::deathSnd)
        .Field("deathDrops", &playdeadanim::deathDrops)
        .Field("runDust", &playdeadanim::runDust)
        .Field("walkSnd", &playdeadanim::walkSnd)
        .Field("getHitSnd", &playdeadanim::getHitSnd)
        .Field("attackSnd", &playdeadanim::attackSnd)
        .Field("callSnd", &playdeadanim::callSnd)
        .Field("noticeSnd", &playdeadanim::noticeSnd)
        .Field("nav", &playdeadanim::nav)
        .Field("body", &playdeadanim::body)
        .Field("terrain", &playdeadanim::terrain)
        .Message("HealthDec", &playdeadanim::HealthDec)
        .Message("GetHitEnd", &playdeadanim::GetHitEnd)
        .Message("ShowScreen", &playdeadanim::ShowScreen)
        .Message("FalseCondition", &playdeadanim::FalseCondition)
        .Message("ActiveNav", &playdeadanim::ActiveNav);
}

}  // namespace Quorvane
