#include "app/AutoplayBot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "game/kit/player/Pickup.h"
#include "game/kit/player/PlayerCamera.h"
#include "game/kit/player/PlayerCharacter.h"
#include "game/kit/weapons/AmmoBackpack.h"
#include "game/kit/weapons/Firearms.h"
#include "game/kit/weapons/WeaponsManager.h"

namespace Quorvane {

namespace {
constexpr float kFireRange = 45.f;     ///< Shoots from here in.
constexpr float kCloseRange = 9.f;     ///< Backs off nearer than this.
constexpr float kAimDegrees = 2.5f;    ///< On target within this many degrees.
constexpr float kLookGain = 0.04f;     ///< Look axis per degree off target.
constexpr float kLookLimit = 2.5f;     ///< Strongest look input.
constexpr float kSwitchAfter = 18.f;   ///< Seconds of firing without a kill before the next gun.
constexpr float kKnifeRange = 1.6f;    ///< How close the bot walks in to strike with the knife.
constexpr float kSafeToSwitch = 25.f;  ///< Changes gun after a kill only with no creature nearer.
constexpr int kPressAgainEvery = 10;   ///< Frames between presses of a key a busy gun may not take.
constexpr int kPickupScanEvery = 30;   ///< Frames between looks round for a pickup it needs.
constexpr float kPickupRange = 110.f;  ///< Walks this far for a pickup: within its patience at a walk.
constexpr float kPickupCalm = 18.f;    ///< Only with no creature nearer than this.
constexpr int kLowHealth = 80;         ///< Hurt: goes for a first-aid case.
constexpr int kPickupPatience = 1800;  ///< Frames it tries for one pickup before passing it over.
constexpr float kLowReserve = 0.5f;    ///< Short of rounds: the reserve below this share of its room.
constexpr float kDefendRange = 12.f;   ///< A creature this close in sight comes before a raider.
constexpr float kGoAroundAfter = 3.f;  ///< Seconds a target stays hidden before the bot steps sideways.
}  // namespace

AutoplayBot::AutoplayBot(Engine::InputSystem& in) : input(in) {}

// True when a ray from the eye meets the creature before the ground or anything else.
bool InSight(const Engine::Vector3& eye, Engine::GameObject* creature) {
    const Engine::Vector3 to = creature->transform()->position() + Engine::Vector3(0, 1.f, 0) - eye;
    const float distance = Engine::Vec::Magnitude(to);
    Engine::RaycastHit hit;
    // Skips the player's own layer and the ray-ignored one.
    const int mask = ~((1 << 2) | (1 << 8));
    if (!Engine::Physics::Raycast(eye, to / distance, hit, distance + 2.f, mask,
                                  Engine::QueryTriggerInteraction::Ignore)) {
        return true;
    }
    return hit.transform && hit.transform->IsChildOf(*creature->transform());
}

Engine::GameObject* AutoplayBot::NearestEnemy(const Engine::Vector3& from, int& count, bool& inSight,
                                              bool& raiderFirst) const {
    // The nearest creature in sight, else the nearest at all (to walk towards).
    Engine::GameObject* nearest = nullptr;
    Engine::GameObject* visible = nullptr;
    Engine::GameObject* raider = nullptr;
    float nearestDistance = Engine::Mathf::Infinity, visibleDistance = Engine::Mathf::Infinity;
    float raiderDistance = Engine::Mathf::Infinity;
    count = 0;
    raiderFirst = false;
    Engine::Runtime::Current()->ForEachObject([&](Engine::GameObject* go) {
        if (!go->activeInHierarchy() || go->tag != "Enemy")
            return;
        ++count;
        const float d = Engine::Vec::Distance(go->transform()->position(), from);
        if (go->name == "Raider") {
            raider = go;
            raiderDistance = d;
        }
        if (d < nearestDistance) {
            nearestDistance = d;
            nearest = go;
        }
        if (d < visibleDistance && d < kFireRange && InSight(from, go)) {
            visibleDistance = d;
            visible = go;
        }
    });
    // A raider on its way to an end point loses the level: it is hunted first, unless something bites.
    if (raider && !(visible && visibleDistance < kDefendRange)) {
        inSight = raiderDistance < kFireRange && InSight(from, raider);
        raiderFirst = true;
        return raider;
    }
    inSight = visible != nullptr;
    return visible ? visible : nearest;
}

void AutoplayBot::PollInput() {
    ++frame;
    // A stopped game (a result panel, the pause) leaves the trigger to the menu's presses.
    if (Engine::Time::timeScale <= 0.f)
        return;
    if (!eyes) {
        eyes = Engine::GameObject::FindWithTag("MainCamera");
        // A new scene: nothing of the last level's fight carries over.
        enemiesSeen = 0;
        firingSinceKill = 0.f;
        switchingFrom = drySlot = kNoSwitch;
        rotateDue = false;
        dryGuns = 0;
    }
    if (lookX < 0) {
        lookX = input.AxisIndex("Mouse X");
        lookY = input.AxisIndex("Mouse Y");
    }
    Engine::ScriptedInput& script = input.script();
    if (!eyes || lookX < 0 || lookY < 0)
        return;

    Engine::Transform* view = eyes->transform();
    const Engine::Vector3 eye = view->position();
    int enemies = 0;
    bool targetInSight = false;
    bool raiderFirst = false;
    Engine::GameObject* target = NearestEnemy(eye, enemies, targetInSight, raiderFirst);
    const int inHand = Gunline::WeaponsManager::weaponIndex;
    // What the ammunition counter shows: a gun with nothing in the magazine or the reserve is dry.
    const Gunline::Firearms* gun = Gunline::WeaponsManager::m_Firearm.Get();
    const bool magazineEmpty = gun && gun->isEmpty();
    const bool gunDry = magazineEmpty && Gunline::AmmoBackpack::IsEmpty(gun->currentSlot().ammoIndex);
    if (gun)
        lastAmmoIndex = gun->currentSlot().ammoIndex;
    if (gun && !gunDry) {
        dryGuns = 0;
        drySlot = kNoSwitch;
    }
    // The knife cannot reach a dinosaur before it bites: past it while a gun may still shoot.
    const bool knifeOnly = dryGuns >= std::max(1, Gunline::WeaponsManager::weaponsCount - 1);
    const float nearest =
        target ? Engine::Vec::Distance(target->transform()->position(), eye) : Engine::Mathf::Infinity;
    if (enemies < enemiesSeen) {
        firingSinceKill = 0.f;
        // A kill: on to the next gun, so every gun the shop sold gets its turn.
        rotateDue = true;
    }
    if (rotateDue && nearest > kSafeToSwitch) {
        // Not with a creature close by: a change leaves the player unarmed for a moment.
        switchingFrom = inHand;
        rotateDue = false;
    } else if (gunDry && drySlot != inHand) {
        // A dry gun is clicked until the rack changes it by itself; the bot only keeps count.
        ++dryGuns;
        drySlot = inHand;
    } else if (knifeOnly && gun) {
        // Every gun is dry, and with nothing left to change to the rack keeps the last: on to the knife.
        switchingFrom = inHand;
    } else if (!knifeOnly && Gunline::WeaponsManager::weaponGo && Gunline::WeaponsManager::isMelee()) {
        switchingFrom = inHand;
    }
    enemiesSeen = enemies;
    // A gun between shots or reloading ignores the key: hold fire and press again until it takes.
    const bool switching = switchingFrom != kNoSwitch && switchingFrom == inHand;
    if (switching && frame % kPressAgainEvery == 0)
        script.TapKey(Engine::KeyCode::Q);
    if (!switching)
        switchingFrom = kNoSwitch;
    // A raider is not left to reach its end point for a pickup while the gun in hand still shoots.
    const bool raiderComesFirst = raiderFirst && gun && !gunDry;
    if (!switching && !raiderComesFirst && SeekPickup(view, nearest))
        return;
    if (!target)
        return;
    const Engine::Vector3 aimAt = target->transform()->position() + Engine::Vector3(0, 1.f, 0);
    const Engine::Vector3 to = aimAt - eye;
    const float distance = Engine::Vec::Magnitude(to);

    // Degrees to turn right and down to face the target.
    const Engine::Vector3 forward = view->forward();
    const float yawNow = std::atan2(forward.x, forward.z) * Engine::Mathf::Rad2Deg;
    const float yawWanted = std::atan2(to.x, to.z) * Engine::Mathf::Rad2Deg;
    const float pitchNow = -std::asin(std::clamp(forward.y, -1.f, 1.f)) * Engine::Mathf::Rad2Deg;
    const float pitchWanted =
        -std::asin(std::clamp(to.y / std::max(distance, 0.001f), -1.f, 1.f)) * Engine::Mathf::Rad2Deg;
    const float yawError = Engine::Mathf::DeltaAngle(yawNow, yawWanted);
    const float pitchError = pitchWanted - pitchNow;
    script.SetAxis(lookX, std::clamp(yawError * kLookGain, -kLookLimit, kLookLimit));
    script.SetAxis(lookY, std::clamp(-pitchError * kLookGain, -kLookLimit, kLookLimit));

    // With every gun empty the knife is all that is left: walk in and strike.
    if (knifeOnly) {
        if (distance > kKnifeRange)
            script.HoldKey(Engine::KeyCode::W);
    } else {
        // A creature behind a hill or a tree is walked towards, and after a while around, until it shows.
        outOfSight = targetInSight ? 0.f : outOfSight + Engine::Time::unscaledDeltaTime;
        if (distance > kFireRange * 0.8f || (!targetInSight && distance > kCloseRange))
            script.HoldKey(Engine::KeyCode::W);
        if (outOfSight > kGoAroundAfter)
            script.HoldKey(std::fmod(outOfSight, 2.f * kGoAroundAfter) < kGoAroundAfter ? Engine::KeyCode::D
                                                                                        : Engine::KeyCode::A);
        if (distance < kCloseRange && targetInSight)
            script.HoldKey(Engine::KeyCode::S);
    }
    // Short presses: single-shot guns need the trigger let go between shots.
    const bool onTarget = std::abs(yawError) < kAimDegrees && std::abs(pitchError) < kAimDegrees * 2.f;
    if (gunDry && !switching && frame % 2 == 0)
        script.HoldKey(Engine::KeyCode::Mouse0);
    // Sights up on a creature in range, as a player does: the gun scatters half as wide.
    if (!knifeOnly && targetInSight && distance < kFireRange && !switching && !gunDry)
        script.HoldKey(Engine::KeyCode::Mouse1);
    // Rounds are not spent on a creature behind a tree or a hill.
    if (!onTarget || distance >= kFireRange || switching || !targetInSight)
        return;
    if (frame % 2 == 0)
        script.HoldKey(Engine::KeyCode::Mouse0);
    // An empty magazine with rounds in reserve: reload (the gun may be busy, so ask again).
    if (magazineEmpty && !gunDry && frame % kPressAgainEvery == 0)
        script.TapKey(Engine::KeyCode::R);
    // A gun whose shots stop killing (an arrow that keeps missing) makes way for the next.
    firingSinceKill += Engine::Time::unscaledDeltaTime;
    if (firingSinceKill >= kSwitchAfter && !knifeOnly) {
        switchingFrom = inHand;
        firingSinceKill = 0.f;
    }
}

Engine::GameObject* AutoplayBot::NeededPickup(const Engine::Vector3& from) const {
    const Gunline::ICharacter* player = Gunline::PlayerCharacter::Instance();
    const bool hurt = player && player->CurrentHealth() < kLowHealth;
    // With the knife out the guns are dry: the last one's rounds are wanted.
    const int ammoIndex = lastAmmoIndex;
    const bool shortOfRounds =
        ammoIndex >= 0 &&
        Gunline::AmmoBackpack::GetCurrentAmmo(ammoIndex) <
            static_cast<int>(kLowReserve * static_cast<float>(Gunline::AmmoBackpack::GetMaxAmmo(ammoIndex)));
    if (!hurt && !shortOfRounds)
        return nullptr;
    Engine::GameObject* best = nullptr;
    float bestDistance = kPickupRange;
    Engine::Runtime::Current()->ForEachObject([&](Engine::GameObject* go) {
        if (!go->activeInHierarchy() || go->tag != "GNL/Pickup")
            return;
        const Gunline::Pickup* p = go->GetComponent<Gunline::Pickup>();
        if (!p || !p->enabled() || go == passedOver.Get())
            return;
        const bool helps =
            (hurt && p->pickupType == Gunline::EPickupType::Health) ||
            (shortOfRounds && p->pickupType == Gunline::EPickupType::Ammo && p->ammoIndex == ammoIndex);
        const float d = Engine::Vec::Distance(go->transform()->position(), from);
        if (helps && d < bestDistance) {
            bestDistance = d;
            best = go;
        }
    });
    return best;
}

bool AutoplayBot::SeekPickup(Engine::Transform* view, float nearestEnemy) {
    if (nearestEnemy < kPickupCalm) {
        pickupTarget = nullptr;
        return false;
    }
    const Engine::Vector3 eye = view->position();
    if (frame % kPickupScanEvery == 0 || (pickupTarget && !pickupTarget->activeInHierarchy())) {
        Engine::GameObject* next = NeededPickup(eye);
        if (next != pickupTarget.Get())
            pickupSince = frame;
        pickupTarget = next;
    }
    Engine::GameObject* goal = pickupTarget.Get();
    if (!goal)
        return false;
    // A pickup it cannot reach or take in time is passed over, as a player would give up on it.
    if (frame - pickupSince > kPickupPatience) {
        passedOver = goal;
        pickupTarget = nullptr;
        return false;
    }
    Engine::ScriptedInput& script = input.script();
    const Engine::Vector3 to = goal->transform()->position() + Engine::Vector3(0, 0.2f, 0) - eye;
    const float distance = Engine::Vec::Magnitude(to);
    const Engine::Vector3 forward = view->forward();
    const float yawError =
        Engine::Mathf::DeltaAngle(std::atan2(forward.x, forward.z) * Engine::Mathf::Rad2Deg,
                                  std::atan2(to.x, to.z) * Engine::Mathf::Rad2Deg);
    const float pitchError =
        -std::asin(std::clamp(to.y / std::max(distance, 0.001f), -1.f, 1.f)) * Engine::Mathf::Rad2Deg +
        std::asin(std::clamp(forward.y, -1.f, 1.f)) * Engine::Mathf::Rad2Deg;
    script.SetAxis(lookX, std::clamp(yawError * kLookGain, -kLookLimit, kLookLimit));
    script.SetAxis(lookY, std::clamp(-pitchError * kLookGain, -kLookLimit, kLookLimit));
    const float flat = std::hypot(to.x, to.z);
    if (flat > 1.2f && std::abs(yawError) < 30.f)
        script.HoldKey(Engine::KeyCode::W);
    // Like a player, it presses USE once the crosshair shows the pickup can be taken.
    if (Gunline::PlayerCamera::UseOffered() && frame % kPressAgainEvery == 0)
        script.TapKey(Engine::KeyCode::E);
    return true;
}

}  // namespace Quorvane
