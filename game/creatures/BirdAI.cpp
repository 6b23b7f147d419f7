/*
 * Runs a bird as a small set of flags shared by the per-frame code, the timed sequences and the
 * delayed calls. Each Update reads health first, then faces and steers, then takes one step
 * towards dest. Start and the "end" trigger point dest at a random destination, while Steer and
 * GetHitEnd point it at the player. A drop in health becomes either a flinch, which suspends
 * steering until GetHitEnd, or death, after which Update does nothing.
 */
#include "game/creatures/BirdAI.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/math/Quat.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/RenderAssets.h"
#include "game/kit/player/IHealth.h"
#include "game/shared/ProgressKeys.h"

namespace Quorvane {

namespace {
constexpr float kNoticeRange = 30.f;
constexpr float kFlyStep = 0.07f;  // Per frame, not per second: the bird flies faster at higher frame rates.
constexpr float kBiteInterval = 1.8f;
constexpr int kBiteDamage = 2;
constexpr float kBiteAfterHitRange = 10.f;
constexpr float kRemoveDelay = 3.f;
constexpr float kGroundClearance = 2.f;  // A bird dropped into a hill comes out this far above it.
}  // namespace

void BirdAI::Start() {
    target = Engine::GameObject::FindWithTag("Player");
    if (target)
        targetHealth = Engine::Ref<Gunline::IHealth>(target->GetComponent<Gunline::IHealth>());
    anim = GetComponent<Engine::Animation>();
    health = Engine::Ref<Gunline::IHealth>(GetComponent<Gunline::IHealth>());
    body = GetComponent<Engine::Rigidbody>();
    // Health on the object overrides the birdHealth field before the first Update. Otherwise a
    // bird with 50 points and the default field of 100 would appear to lose 50 and flinch at once.
    if (health)
        birdHealth = health->CurrentHealth();
    if (!anim)
        Engine::Log::Warning("BirdAI finds no Animation on its object. Error in: " + name());
    // Must come before dest is taken from the position below, or a bird without destinations would
    // hover at its old, unlifted height.
    LiftClearOfGround();

    CrossFadeLoop(Loop::Fly);
    destination.clear();
    for (Engine::GameObject* point : Engine::GameObject::FindGameObjectsWithTag("BirdDest"))
        destination.emplace_back(point);
    // Also the fallback RandomDestination returns when the object it picks is gone, so it needs a
    // usable value before that call.
    dest = transform()->position();
    if (destination.empty())
        Engine::Log::Warning("BirdAI finds no BirdDest point and hovers. Error in: " + name());
    else
        dest = RandomDestination();
    isStop = false;
    isHit = false;
}

void BirdAI::LiftClearOfGround() {
    // The spawner drops every creature at one fixed height, which can be inside a hill; a bird
    // would then fly out through the ground.
    const Engine::Vector3 at = transform()->position();
    Engine::RaycastHit ground;
    const int terrain = Engine::Layers::GetMask({"Terrain"});
    // The ray starts 1000 units above the bird so that it meets a hill's surface from outside, and
    // it reaches 1000 units below. With ground at 10, a bird at 5 or 11 is moved to 12, and one at
    // 40 stays.
    if (Engine::Physics::Raycast(Engine::Vector3(at.x, at.y + 1000.f, at.z), Engine::Vector3(0.f, -1.f, 0.f),
                                 ground, 2000.f, terrain, Engine::QueryTriggerInteraction::Ignore) &&
        at.y < ground.point.y + kGroundClearance) {
        transform()->SetPosition(Engine::Vector3(at.x, ground.point.y + kGroundClearance, at.z));
    }
}

void BirdAI::Update() {
    // Once shot down the body is the physics' to drop.
    if (isdead)
        return;
    // This can call Die, hence the second isdead check: without it a bird killed this frame would
    // still turn and steer.
    FollowHealth();
    if (isdead)
        return;
    if (target) {
        transform()->LookAt(dest);
        // The flinch holds until GetHitEnd, so the chase does not fade it out the next frame.
        if (!hitReacting)
            Steer();
    }
    // Runs without a player too, so the bird still flies to the point picked in Start. At 60
    // frames a second the step comes to 4.2 units a second.
    if (!isStop)
        transform()->SetPosition(Engine::Vec::MoveTowards(transform()->position(), dest, kFlyStep));
}

void BirdAI::Steer() {
    const bool alive = !isdead;
    const float bite = static_cast<float>(attackDist);
    // A waiting hit keeps the bird out of this branch even beside the player, so that the flinch
    // below gets its turn.
    if (DistanceToTarget() < kNoticeRange && !isRayHit && alive) {
        // dest still holds the point chosen by OnTriggerEnter; writing the player's position now
        // would undo the redirect.
        if (isHit) {
            CrossFadeLoop(Loop::Fly);
            return;
        }
        dest = TargetPosition();
        isHit = false;
        // While isAttack is set and the player stays in range, neither branch runs, so no loop is
        // faded over the bite clip.
        if (DistanceToTarget() <= bite && !isAttack) {
            TurnTowardsTarget();
            // No sequence is made just to end at once.
            if (birdHealth > 0)
                StartSequence("Attack", Attack());
            isStop = true;
        } else if (DistanceToTarget() > bite) {
            CrossFadeLoop(Loop::Fly);
        }
        return;
    }
    if (isHit && alive)
        CrossFadeLoop(Loop::Fly);
    // Reached when the player is out of range or a hit is waiting. During a redirect the flinch is
    // held back until isHit clears.
    if (!isHit && isRayHit && birdHealth > 0) {
        StartSequence("GetHit", GetHit());
        Invoke("GetHitEnd", 1.f);
    }
}

void BirdAI::FollowHealth() {
    if (!health)
        return;
    // Damage is detected by comparing with the last value seen, so whatever lowered the health
    // counts. Going from 100 to 98 asks for a flinch, 98 to 0 kills, and a rise is only recorded.
    const int before = birdHealth;
    birdHealth = health->CurrentHealth();
    if (birdHealth >= before)
        return;
    if (birdHealth > 0)
        isRayHit = true;
    else
        Die();
}

void BirdAI::Die() {
    isdead = true;
    isStop = true;
    isRayHit = false;
    CrossFadeRandom(deathAnim);
    PlaySound(deathSnd);
    if (body) {
        // A kinematic body ignores gravity, so both settings are needed for the fall.
        body->isKinematic = false;
        body->useGravity = true;
    }
    // Birds never count towards the level's kills; the "Enemy" tag holds the next wave until it is gone.
    Engine::Destroy(gameObject(), kRemoveDelay);
}

void BirdAI::TurnTowardsTarget() {
    const Engine::Vector3 toTarget = TargetPosition() - transform()->position();
    // There is no direction to look along when the two positions coincide, which is also what
    // TargetPosition gives without a player. The limit is on the squared length, so it means 0.001
    // units.
    if (Engine::Vec::SqrMagnitude(toTarget) < 1e-6f)
        return;
    const Engine::Quaternion look = Engine::Quat::LookRotation(toTarget);
    transform()->SetRotation(Engine::Quat::RotateTowards(transform()->rotation(), look,
                                                         2.f * static_cast<float>(Engine::Time::time)));
}

Engine::Sequence BirdAI::Attack() {
    // A GetHitEnd still pending when the bird dies can start this with no health left; a dead bird
    // must not bite or replace its death clip.
    if (birdHealth <= 0)
        co_return;
    isAttack = true;
    if (isAttackSnd && !attackSnd.empty()) {
        PlayRandomSound(attackSnd);
        StartSequence("AttackSound", AttackSound());
    }
    CrossFadeRandom(attackAnim);
    // Damage lands as the bite starts, so a player who moves away during the wait is still hurt.
    if (targetHealth)
        targetHealth->DecrementHealth(kBiteDamage);
    // A bird's bite leaves the player's view alone: no pain screen, no shake.
    co_await Engine::WaitForSeconds(kBiteInterval);
    isAttack = false;
}

Engine::Sequence BirdAI::GetHit() {
    if (!isRayHit)
        co_return;
    // Cleared as the flinch begins, so that one hit does not start a second one.
    isRayHit = false;
    hitReacting = true;
    CrossFadeRandom(hitAnim);
    co_await Engine::WaitForSeconds(1.8f);
}

// Called by name one second after Steer starts the flinch; it lets steering resume and picks the
// next move.
void BirdAI::GetHitEnd() {
    hitReacting = false;
    if (target) {
        if (DistanceToTarget() > static_cast<float>(attackDist) && birdHealth > 0) {
            dest = TargetPosition();
            CrossFadeLoop(Loop::Run);
        } else if (DistanceToTarget() <= kBiteAfterHitRange) {
            StartSequence("Attack", Attack());
        }
    }
    // Hits taken during the flinch have already lowered birdHealth; clearing the flag keeps them
    // from queuing another flinch.
    isRayHit = false;
}

void BirdAI::FalseCondition() {
    isHit = false;
}

Engine::Sequence BirdAI::AttackSound() {
    // Mutes further bite sounds for a second, less than the 1.8 s a bite lasts.
    isAttackSnd = false;
    co_await Engine::WaitForSeconds(1.f);
    isAttackSnd = true;
}

void BirdAI::OnTriggerEnter(Engine::Collider* other) {
    // A falling body is not sent anywhere.
    if (!other || isdead || !other->CompareTag("end"))
        return;
    dest = RandomDestination();
    transform()->SetPosition(Engine::Vec::MoveTowards(transform()->position(), dest, kFlyStep));
    // Ends the redirect after a second, when Steer may aim at the player again.
    Invoke("FalseCondition", 1.f);
    isHit = true;
}

void BirdAI::CrossFadeLoop(Loop loop) {
    // Loop::None is 0, the number Creature keeps for no loop, so real loops must stay non-zero.
    FadeToLoop(static_cast<int>(loop), loop == Loop::Fly ? "Fly" : "Run");
}

// The two message names match the strings passed to Invoke and must change together with them.
void BirdAI::Describe(Engine::TypeInfo<BirdAI>& t) {
    t.Field("attackSnd", &BirdAI::attackSnd)
        .Field("attackAnim", &BirdAI::attackAnim)
        .Field("hitAnim", &BirdAI::hitAnim)
        .Field("attackDist", &BirdAI::attackDist)
        .Field("birdHealth", &BirdAI::birdHealth)
        .Field("deathAnim", &BirdAI::deathAnim)
        .Field("deathSnd", &BirdAI::deathSnd)
        .Message("GetHitEnd", &BirdAI::GetHitEnd)
        .Message("FalseCondition", &BirdAI::FalseCondition);
}

}  // namespace Quorvane
