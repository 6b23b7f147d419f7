#include "app/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/kit/player/Pickup.h"
#include "game/kit/player/PlayerCamera.h"
#include "game/kit/player/PlayerCharacter.h"
#include "game/kit/weapons/AmmoBackpack.h"
#include "game/kit/weapons/Firearms.h"
#include "game/kit/weapons/WeaponsManager.h"

namespace Quorvane {

namespace {
constexpr float kFireRange = 45.f;           ///< Shoots from here in.
constexpr float kCloseRange = 9.f;           ///< Backs off nearer than this.
constexpr float kAimDegrees = 2.5f;          ///< On target within this many degrees.
constexpr float kLookGain = 0.04f;           ///< Look axis per degree off target.
constexpr float kLookLimit = 2.5f;           ///< Strongest look input.
constexpr float kSwitchAfter = 18.f;         ///< Seconds of firing without a kill before the next gun.
constexpr float kDangerRange = 16.f;         ///< A creature this close, or two within twice it, is danger.
constexpr float kOverhead = 3.f;             ///< A target this far above the eye flies: no walking in to it.
constexpr float kShotgunReach = 22.f;        ///< Beyond this the shotgun makes way for a gun that reaches.
constexpr float kRunBeyond = 40.f;           ///< Runs to a target or a pickup farther than this.
constexpr float kKnifeRange = 1.6f;          ///< How close the bot walks in to strike with the knife.
constexpr float kSafeToSwitch = 25.f;        ///< Changes gun after a kill only with no creature nearer.
constexpr int kPressAgainEvery = 10;         ///< Frames between presses of a key a busy gun may not take.
constexpr int kChangeStalledAfter = 120;     ///< Frames a gun change may take before it is pressed again.
constexpr int kPickupScanEvery = 30;         ///< Frames between looks round for a pickup it needs.
constexpr float kPickupRange = 110.f;        ///< Walks this far for a pickup: within its patience at a walk.
constexpr float kUrgentPickupRange = 500.f;  ///< How far it runs for rounds with every gun dry.
constexpr float kPickupCalm = 18.f;          ///< Only with no creature nearer than this.
constexpr int kLowHealth = 80;               ///< Hurt: goes for a first-aid case.
constexpr int kPickupPatience = 1800;        ///< Frames it tries for one pickup before passing it over.
constexpr float kLowReserve = 0.5f;          ///< Short of rounds: the reserve below this share of its room.
constexpr float kDefendRange = 12.f;         ///< A creature this close in sight comes before a raider.
constexpr float kGoAroundAfter = 3.f;        ///< Seconds a target stays hidden before the bot steps sideways.
constexpr float kKeepTurningBeyond = 120.f;  ///< Degrees off beyond which a turn keeps its way.
constexpr float kMinAimDegrees = 0.6f;       ///< The tightest on-target window, for far creatures.
}  // namespace

AutoplayBot::AutoplayBot(Engine::InputSystem& in) : input(in) {}

// True when a ray from the eye meets the creature before the ground or anything else.
bool InSight(const Engine::Vector3& eye, Engine::GameObject* creature) {
    // The middle of the body where it has one on its root (a bird's hangs below where a head would be).
    const Engine::Collider* body = creature->GetComponent<Engine::Collider>();
    const Engine::Vector3 middle = body && body->enabled()
                                       ? body->bounds().center
                                       : creature->transform()->position() + Engine::Vector3(0, 1.f, 0);
    const Engine::Vector3 to = middle - eye;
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

Engine::GameObject* AutoplayBot::NearestEnemy(const Engine::Vector3& from, int& count, int& close,
                                              bool& inSight, bool& raiderFirst) const {
    // The nearest creature in sight, else the nearest at all (to walk towards).
    Engine::GameObject* nearest = nullptr;
    Engine::GameObject* visible = nullptr;
    Engine::GameObject* raider = nullptr;
    float nearestDistance = Engine::Mathf::Infinity, visibleDistance = Engine::Mathf::Infinity;
    float raiderDistance = Engine::Mathf::Infinity;
    count = close = 0;
    raiderFirst = false;
    Engine::Runtime::Current()->ForEachObject([&](Engine::GameObject* go) {
        if (!go->activeInHierarchy() || go->tag != "Enemy")
            return;
        ++count;
        const float d = Engine::Vec::Distance(go->transform()->position(), from);
        if (d < 2.f * kDangerRange)
            ++close;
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

void AutoplayBot::ReadRack() {
    const Gunline::WeaponsManager* manager = Gunline::WeaponsManager::instance.Get();
    rackSize = manager ? std::min(manager->size(), kSlots) : 0;
    // The gun's name says what it is, read once here and not each frame.
    constexpr std::pair<std::string_view, Kind> kKinds[] = {
        {"Crowbar", Kind::Melee},      {"Knife", Kind::Melee},     {"Pistol", Kind::Pistol},
        {"AssaultRifle", Kind::Rifle}, {"Shotgun", Kind::Shotgun}, {"Corossbow", Kind::Crossbow},
    };
    for (int i = 0; i < kSlots; ++i) {
        rack[i] = RackSlot{};
        if (i >= rackSize)
            continue;
        const Gunline::WeaponBase* weapon = manager->weapons[static_cast<size_t>(i)].weapon.Get();
        if (!weapon)
            continue;
        const std::string_view name = weapon->gameObject()->name;
        for (const auto& [prefix, kind] : kKinds) {
            if (name.substr(0, prefix.size()) == prefix)
                rack[i].kind = kind;
        }
        rack[i].weapon = manager->weapons[static_cast<size_t>(i)].weapon;
        rack[i].firearm = weapon->gameObject()->GetComponent<Gunline::Firearms>();
    }
}

bool AutoplayBot::RackChanged() const {
    const Gunline::WeaponsManager* manager = Gunline::WeaponsManager::instance.Get();
    if (!manager)
        return false;
    if (std::min(manager->size(), kSlots) != rackSize)
        return true;
    // The store's purchases reorder the rack on the first frame: compare what each slot holds.
    for (int i = 0; i < rackSize; ++i) {
        if (manager->weapons[static_cast<size_t>(i)].weapon.Get() != rack[i].weapon.Get())
            return true;
    }
    return false;
}

bool AutoplayBot::Loaded(int slot) const {
    const Gunline::WeaponsManager* manager = Gunline::WeaponsManager::instance.Get();
    if (!manager || slot < 0 || slot >= rackSize || rack[slot].kind == Kind::None ||
        !manager->weapons[static_cast<size_t>(slot)].available)
        return false;
    const Gunline::Firearms* gun = rack[slot].firearm.Get();
    if (!gun)
        return rack[slot].kind == Kind::Melee;
    return !gun->isEmpty() || !Gunline::AmmoBackpack::IsEmpty(gun->currentSlot().ammoIndex);
}

int AutoplayBot::BestSlot(bool atRange) const {
    // One shell kills; the rifle stops a charge with its rate; the crossbow's one bolt is the last resort.
    // Far off the shells scatter past the body, so there the rifle and the pistol come first.
    constexpr Kind kClose[] = {Kind::Shotgun, Kind::Rifle, Kind::Pistol, Kind::Crossbow, Kind::Melee};
    constexpr Kind kFar[] = {Kind::Rifle, Kind::Pistol, Kind::Shotgun, Kind::Crossbow, Kind::Melee};
    for (Kind kind : atRange ? kFar : kClose) {
        for (int i = 0; i < rackSize; ++i) {
            if (rack[i].kind == kind && Loaded(i))
                return i;
        }
    }
    return kNoSwitch;
}

int AutoplayBot::NextLoadedSlot(int from) const {
    for (int n = 1; n <= rackSize; ++n) {
        const int i = (from + n) % std::max(rackSize, 1);
        if (rack[i].kind != Kind::Melee && Loaded(i))
            return i;
    }
    return from;
}

bool AutoplayBot::AllDry() const {
    for (int i = 0; i < rackSize; ++i) {
        if (rack[i].kind != Kind::Melee && rack[i].kind != Kind::None && Loaded(i))
            return false;
    }
    return true;
}

float AutoplayBot::YawInput(float yawError) {
    // Nearly behind, the shorter way round flips from one frame to the next as the view swings past
    // it, and the view would shake on the spot: keep turning the way it started.
    if (std::abs(yawError) > kKeepTurningBeyond && lastYawInput != 0.f)
        yawError = std::copysign(std::abs(yawError), lastYawInput);
    lastYawInput = std::clamp(yawError * kLookGain, -kLookLimit, kLookLimit);
    return lastYawInput;
}

Engine::Vector3 AutoplayBot::AimPoint(Engine::GameObject* target, float& radius) {
    if (aimedAt.Get() != target) {
        aimedAt = target;
        aimedBody = target->GetComponentInChildren<Engine::Collider>();
    }
    const Engine::Collider* body = aimedBody.Get();
    if (!body || !body->enabled()) {
        radius = 0.5f;
        return target->transform()->position() + Engine::Vector3(0, 1.f, 0);
    }
    const Engine::Bounds b = body->bounds();
    // The box round a turned body is wider than the body: aim for its middle, within its narrowest side.
    radius = std::clamp(0.7f * std::min({b.extents.x, b.extents.y, b.extents.z}), 0.25f, 2.f);
    return b.center;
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
        wantedSlot = kNoSwitch;
        rotateDue = false;
        rackSize = -1;
        aimedAt = nullptr;
    }
    if (lookX < 0) {
        lookX = input.AxisIndex("Mouse X");
        lookY = input.AxisIndex("Mouse Y");
    }
    Engine::ScriptedInput& script = input.script();
    if (!eyes || lookX < 0 || lookY < 0)
        return;
    if (RackChanged())
        ReadRack();

    Engine::Transform* view = eyes->transform();
    const Engine::Vector3 eye = view->position();
    int enemies = 0;
    int close = 0;
    bool targetInSight = false;
    bool raiderFirst = false;
    Engine::GameObject* target = NearestEnemy(eye, enemies, close, targetInSight, raiderFirst);
    const int inHand = Gunline::WeaponsManager::weaponIndex;
    // The rack names the chosen slot at once; the gun itself comes out once the change has played.
    const bool changing =
        inHand < 0 || inHand >= rackSize || !Gunline::WeaponsManager::instance ||
        Gunline::WeaponsManager::instance->weapons[static_cast<size_t>(inHand)].weapon.Get() !=
            Gunline::WeaponsManager::m_Weapon.Get();
    // What the ammunition counter shows: a gun with nothing in the magazine or the reserve is dry.
    const Gunline::Firearms* gun = Gunline::WeaponsManager::m_Firearm.Get();
    const bool magazineEmpty = gun && gun->isEmpty();
    const bool gunDry = magazineEmpty && Gunline::AmmoBackpack::IsEmpty(gun->currentSlot().ammoIndex);
    const bool allDry = AllDry();
    const float nearest =
        target ? Engine::Vec::Distance(target->transform()->position(), eye) : Engine::Mathf::Infinity;
    const Gunline::ICharacter* player = Gunline::PlayerCharacter::Instance();
    const bool hurt = player && player->CurrentHealth() < kLowHealth / 2;
    const bool danger = (targetInSight && nearest < kDangerRange) || close >= 2 || hurt;
    if (enemies < enemiesSeen) {
        firingSinceKill = 0.f;
        // A kill: on to the next gun, so every gun the shop sold gets its turn.
        rotateDue = true;
    }
    enemiesSeen = enemies;

    // Which gun it wants in hand: a dry or melee one is put away for the best loaded gun, and with a
    // creature close the best one is taken; when calm after a kill, the next loaded gun.
    const bool atRange = nearest > kShotgunReach;
    const int best = BestSlot(atRange);
    int wanted = inHand;
    const bool bladeInHand = !gun && Gunline::WeaponsManager::weaponGo;
    const bool shotgunInHand = inHand >= 0 && inHand < rackSize && rack[inHand].kind == Kind::Shotgun;
    // Calm, a player walks in to shotgun range; in danger, after a raider or at a bird overhead, a gun
    // that reaches is taken.
    const bool overhead = target && target->transform()->position().y - eye.y > kOverhead;
    const bool shotgunTooFar =
        atRange && targetInSight && !changing && shotgunInHand && (danger || raiderFirst || overhead);
    if (gunDry || shotgunTooFar || (bladeInHand && !allDry) ||
        (danger && best != kNoSwitch && rack[best].kind != Kind::Melee && inHand >= 0 && inHand < rackSize &&
         rack[inHand].kind != rack[best].kind)) {
        wanted = best;
    } else if (rotateDue && nearest > kSafeToSwitch) {
        // Not with a creature close by: a change leaves the player unarmed for a moment.
        wanted = NextLoadedSlot(inHand);
        rotateDue = false;
    }
    if (wanted != kNoSwitch && wanted != inHand)
        wantedSlot = wanted;
    if (wantedSlot == inHand || wantedSlot == kNoSwitch || !Loaded(wantedSlot))
        wantedSlot = kNoSwitch;
    // A gun between shots or reloading ignores the key: hold fire and press again until it takes.
    const bool switching = wantedSlot != kNoSwitch || changing;
    // A change the rack dropped half way leaves a slot named that never comes out: the next-gun
    // key starts a fresh one.
    changingFrames = changing ? changingFrames + 1 : 0;
    if (changingFrames > kChangeStalledAfter && frame % kPressAgainEvery == 0)
        script.TapKey(Engine::KeyCode::Q);
    if (wantedSlot != kNoSwitch && !changing && frame % kPressAgainEvery == 0)
        script.TapKey(static_cast<Engine::KeyCode>(static_cast<int>(Engine::KeyCode::Alpha1) + wantedSlot));
    const bool knifeOnly = allDry;

    // A raider is not left to reach its end point for a pickup while a gun still shoots.
    const bool raiderComesFirst = raiderFirst && !allDry;
    if (!raiderComesFirst && SeekPickup(view, nearest, allDry))
        return;
    if (!target)
        return;
    float radius = 0.5f;
    const Engine::Vector3 aimAt = AimPoint(target, radius);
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
    script.SetAxis(lookX, YawInput(yawError));
    script.SetAxis(lookY, std::clamp(-pitchError * kLookGain, -kLookLimit, kLookLimit));

    // How near it must be to shoot: the shotgun's pellets spread too wide past their reach.
    const float reach = shotgunInHand ? kShotgunReach : kFireRange;
    // With every gun empty and no crate out the knife is all that is left: walk in and strike.
    if (knifeOnly) {
        if (distance > kKnifeRange)
            script.HoldKey(Engine::KeyCode::W);
    } else {
        // A creature behind a hill or a tree is walked towards, and after a while around, until it shows.
        outOfSight = targetInSight ? 0.f : outOfSight + Engine::Time::unscaledDeltaTime;
        // A creature close by but hidden (a bird come down behind a ridge) is drawn out by backing off.
        const bool drawOut = !targetInSight && distance < kDangerRange && outOfSight > kGoAroundAfter;
        if (drawOut)
            script.HoldKey(Engine::KeyCode::S);
        else if (distance > reach * 0.8f || (!targetInSight && distance > kCloseRange))
            script.HoldKey(Engine::KeyCode::W);
        // Far from anything that bites, it runs: a raider or a wandering creature outpaces a walk.
        if (distance > kRunBeyond && close == 0)
            script.HoldKey(Engine::KeyCode::LeftShift);
        if (outOfSight > kGoAroundAfter)
            script.HoldKey(std::fmod(outOfSight, 2.f * kGoAroundAfter) < kGoAroundAfter ? Engine::KeyCode::D
                                                                                        : Engine::KeyCode::A);
        // Backs off from a creature in reach, and from a pack sooner, so they come one at a time.
        if (targetInSight && (distance < kCloseRange || (close >= 2 && distance < kDangerRange)))
            script.HoldKey(Engine::KeyCode::S);
    }
    // On target when the crosshair is within the body, as far as the gun's scatter allows.
    const float aimDegrees =
        std::clamp(std::atan2(radius, distance) * Engine::Mathf::Rad2Deg, kMinAimDegrees, kAimDegrees);
    const bool onTarget = std::abs(yawError) < aimDegrees && std::abs(pitchError) < aimDegrees * 1.5f;
    // Short presses: single-shot guns need the trigger let go between shots.
    if (gunDry && !switching && frame % 2 == 0)
        script.HoldKey(Engine::KeyCode::Mouse0);
    // Sights up on a creature in range, as a player does: the gun scatters half as wide.
    if (!knifeOnly && targetInSight && distance < reach && !switching && !gunDry)
        script.HoldKey(Engine::KeyCode::Mouse1);
    // Rounds are not spent on a creature behind a tree or a hill.
    if (!onTarget || distance >= reach || switching || !targetInSight)
        return;
    if (frame % 2 == 0)
        script.HoldKey(Engine::KeyCode::Mouse0);
    // An empty magazine with rounds in reserve: reload (the gun may be busy, so ask again).
    if (magazineEmpty && !gunDry && frame % kPressAgainEvery == 0)
        script.TapKey(Engine::KeyCode::R);
    // A gun whose shots stop killing (an arrow that keeps missing) makes way for the next, when calm.
    firingSinceKill += Engine::Time::unscaledDeltaTime;
    if (firingSinceKill >= kSwitchAfter && !knifeOnly && !danger) {
        wantedSlot = NextLoadedSlot(inHand);
        firingSinceKill = 0.f;
    }
}

Engine::GameObject* AutoplayBot::NeededPickup(const Engine::Vector3& from, float range) const {
    const Gunline::ICharacter* player = Gunline::PlayerCharacter::Instance();
    const bool hurt = player && player->CurrentHealth() < kLowHealth;
    // The ammunition of every owned gun whose reserve runs low is wanted.
    unsigned wantedAmmo = 0;
    const Gunline::WeaponsManager* manager = Gunline::WeaponsManager::instance.Get();
    for (int i = 0; i < rackSize && manager; ++i) {
        const Gunline::Firearms* owned = rack[i].firearm.Get();
        if (!owned || !manager->weapons[static_cast<size_t>(i)].available)
            continue;
        const int ammoIndex = owned->currentSlot().ammoIndex;
        if (ammoIndex >= 0 && ammoIndex < 32 &&
            Gunline::AmmoBackpack::GetCurrentAmmo(ammoIndex) <
                static_cast<int>(kLowReserve *
                                 static_cast<float>(Gunline::AmmoBackpack::GetMaxAmmo(ammoIndex))))
            wantedAmmo |= 1u << ammoIndex;
    }
    if (!hurt && wantedAmmo == 0)
        return nullptr;
    Engine::GameObject* best = nullptr;
    float bestDistance = range;
    Engine::Runtime::Current()->ForEachObject([&](Engine::GameObject* go) {
        if (!go->activeInHierarchy() || go->tag != "GNL/Pickup")
            return;
        const Gunline::Pickup* p = go->GetComponent<Gunline::Pickup>();
        if (!p || !p->enabled() || go == passedOver.Get())
            return;
        const bool helps = (hurt && p->pickupType == Gunline::EPickupType::Health) ||
                           (p->pickupType == Gunline::EPickupType::Ammo && p->ammoIndex >= 0 &&
                            p->ammoIndex < 32 && (wantedAmmo & (1u << p->ammoIndex)) != 0);
        const float d = Engine::Vec::Distance(go->transform()->position(), from);
        if (helps && d < bestDistance) {
            bestDistance = d;
            best = go;
        }
    });
    return best;
}

bool AutoplayBot::SeekPickup(Engine::Transform* view, float nearestEnemy, bool urgent) {
    if (nearestEnemy < kPickupCalm && !urgent) {
        pickupTarget = nullptr;
        return false;
    }
    const Engine::Vector3 eye = view->position();
    if (frame % kPickupScanEvery == 0 || (pickupTarget && !pickupTarget->activeInHierarchy())) {
        // With every gun dry a crate anywhere is worth the run.
        Engine::GameObject* next = NeededPickup(eye, urgent ? kUrgentPickupRange : kPickupRange);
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
    script.SetAxis(lookX, YawInput(yawError));
    script.SetAxis(lookY, std::clamp(-pitchError * kLookGain, -kLookLimit, kLookLimit));
    const float flat = std::hypot(to.x, to.z);
    if (flat > 1.2f && std::abs(yawError) < 30.f)
        script.HoldKey(Engine::KeyCode::W);
    if (flat > kRunBeyond * 0.5f && std::abs(yawError) < 15.f)
        script.HoldKey(Engine::KeyCode::LeftShift);
    // Like a player, it presses USE once the crosshair shows the pickup can be taken.
    if (Gunline::PlayerCamera::UseOffered() && frame % kPressAgainEvery == 0)
        script.TapKey(Engine::KeyCode::E);
    return true;
}

}  // namespace Quorvane
