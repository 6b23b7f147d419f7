/*
 * Supplies the world the weapon tests run in: an engine runtime with physics, stepped by hand in
 * fixed frames, and helpers that put players, boxes, dinosaurs and weapons into it. WeaponWorld
 * resets global state before a test and again after it, since much of what the game code keeps is
 * static. Results are read through HitLog for damage dealt, CountingWeapon for shots, and Screen
 * for the HUD counts and camera shakes. Screen is static too and is fed from Frames, so a test
 * that advances the runtime in another way has to count the shakes itself.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/Text.h"
#include "game/creatures/playdeadanim.h"
#include "game/kit/input/GameSettings.h"
#include "game/kit/input/SwayState.h"
#include "game/kit/player/ICharacter.h"
#include "game/kit/player/PlayerCamera.h"
#include "game/kit/player/WeaponInformer.h"
#include "game/kit/utils/LevelCache.h"
#include "game/kit/weapons/AmmoBackpack.h"
#include "game/kit/weapons/Firearms.h"
#include "game/kit/weapons/KitWeaponsComponents.h"
#include "game/kit/weapons/Melee.h"
#include "game/kit/weapons/Projectile.h"
#include "game/kit/weapons/Shell.h"
#include "game/kit/weapons/WeaponsManager.h"
#include "game/shared/LevelFlags.h"
#include "tests/game/StandInHealth.h"

namespace WeaponTest {

using Engine::GameObject;
using Engine::Vector3;
using namespace Gunline;

constexpr float kStep = 0.02f;  ///< One frame, one physics step.

// Whoever holds the weapons: the player unless told otherwise.
using Holder = GameTest::StandInHealth;

// A wall or crate that adds up the damage it is dealt.
class HitLog : public Engine::Behaviour, public virtual IDamageHandler {
public:
    float total = 0.f;
    int hits = 0;
    EDamageType lastType = EDamageType::Unknown;
    EArmorType ArmorType() const override { return EArmorType::None; }
    void SetArmorType(EArmorType) override {}
    bool isAlive() const override { return true; }
    bool isPlayer() const override { return false; }
    bool isNPC() const override { return false; }
    int SurfaceIndex() const override { return 0; }
    std::shared_ptr<DamageInfo> lastDamage() const override { return nullptr; }
    void TakeDamage(std::shared_ptr<DamageInfo> info) override {
        // Adds the damage as it arrives, with no reduction for armour; `info` must not be null.
        total += info->damage;
        ++hits;
        lastType = info->type;
    }
    static void Describe(Engine::TypeInfo<HitLog>&) {}
};

// Counts final stages, the effect of each shot.
class CountingWeapon : public WeaponBase {
public:
    int shots = 0;
    std::vector<double> shotTimes;
    void FinalStageShooting() override {
        // Counted before the base stage runs, which then gives the shot its usual effects. The
        // time is game time, so it stands still at time scale 0.
        ++shots;
        shotTimes.push_back(Engine::Time::time);
        WeaponBase::FinalStageShooting();
    }
    static void Describe(Engine::TypeInfo<CountingWeapon>& t) { t.Base<WeaponBase>(); }
};

// What the player sees of the weapons: the HUD's magazine and reserve counts and the camera's
// shakes, read back from the real HUD panel and player camera.
struct Screen {
    static inline WeaponInformer informer;
    static inline int shakes = 0;
    static inline Engine::Ref<PlayerCamera> camera;

    // The HUD's weapon panel with its two counters, empty until a weapon reports.
    static void ShowPanel() {
        // A new panel replaces the texts of the last test, and m_Instance then points at this
        // static object.
        informer = WeaponInformer{};
        informer.currentAmmoText = GameObject::Create("CurrentAmmo")->AddComponent<Engine::Text>();
        informer.allAmmoText = GameObject::Create("AllAmmo")->AddComponent<Engine::Text>();
        WeaponInformer::m_Instance = &informer;
    }
    static int Shown(const Engine::Ref<Engine::Text>& text) {
        // -1 stands for a counter that is missing or still empty, which keeps it apart from a
        // shown 0. Text that doesn't begin with a number makes stoi throw.
        return text && !text->text.empty() ? std::stoi(text->text) : -1;
    }
    static int magazineShown() { return Shown(informer.currentAmmoText); }
    static int reserveShown() { return Shown(informer.allAmmoText); }

    // A player camera at `at` looking along +z; each shake it starts is counted once.
    static PlayerCamera* Camera(Vector3 at = Vector3(0.f)) {
        GameObject* go = GameObject::Create("PlayerCamera");
        go->transform()->SetPosition(at);
        camera = go->AddComponent<PlayerCamera>();
        return camera.Get();
    }
    static int Shakes() {
        CountShakes();
        return shakes;
    }
    static void CountShakes() {
        PlayerCamera* cam = camera.Get();
        // This polls a running sequence, so stopping it is what keeps one shake from being counted
        // again on the next frame. Two shakes begun between polls would add just one.
        if (cam && cam->IsSequenceRunning("StartShake")) {
            ++shakes;
            cam->StopSequence("StartShake");
        }
    }
};

class WeaponWorld : public ::testing::Test {
protected:
    WeaponWorld() {
        Engine::Time::Reset();
        Engine::Random::Seed(11);
        Engine::Physics::ResetSettings();
        auto& r = Engine::Registry::Global();
        Engine::RegisterPhysicsComponents(r);
        RegisterKitWeaponComponents(r);
        r.Register<Holder>("TestHolder");
        r.Register<HitLog>("TestHitLog");
        r.Register<CountingWeapon>("TestCountingWeapon");
        runtime.AddModule(&world);
        Engine::Prefs::Close();
        Engine::Prefs::DeleteAll();
        LevelCache::cache.Reset();
        GameSettings::Reset();
        SwayState::Reset();
        WeaponsManager::ResetStatics();
        AmmoBackpack::instance.Reset();
        // The amount a hit takes from a dinosaur in these tests: 300 falls to 250.
        Quorvane::playdeadanim::damage = 50;
        Quorvane::playdeadanim::isFired = false;
        Quorvane::LevelFlags::crowSelected = false;
        Quorvane::LevelFlags::level_clear = Quorvane::LevelFlags::level_failed = false;
        PlayerCamera::isHitted = false;
        Screen::shakes = 0;
        Screen::ShowPanel();
    }
    ~WeaponWorld() override {
        // Objects go first, while the physics world and the templates still exist: members are
        // destroyed after this body.
        runtime.DestroyAllObjects();
        WeaponInformer::m_Instance = nullptr;
        SwayState::Reset();
        WeaponsManager::ResetStatics();
        AmmoBackpack::instance.Reset();
        Engine::Time::Reset();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            runtime.Frame(kStep);
            Screen::CountShakes();
        }
    }
    // Adding 0.5 rounds to the nearest frame, so a quotient just below a whole number doesn't lose
    // one: 0.5 s gives 25 frames.
    void Seconds(float s) { Frames(static_cast<int>(s / kStep + 0.5f)); }

    static GameObject* Object(const std::string& name, Vector3 position = Vector3(0.f),
                              GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name);
        if (parent)
            go->transform()->SetParent(parent->transform(), false);
        go->transform()->SetPosition(position);
        return go;
    }
    // Adds a component set up before it wakes, as a scene load does.
    template <class T, class F>
    static T* Add(GameObject* go, F setup) {
        // The object's former state is restored, so one that was inactive stays so. Switching it
        // off and on also touches components it already had.
        const bool active = go->activeSelf();
        go->SetActive(false);
        T* c = go->AddComponent<T>();
        setup(*c);
        go->SetActive(active);
        return c;
    }
    static Engine::BoxCollider* Box(const std::string& name, Vector3 position, Vector3 size,
                                    bool trigger = false, const std::string& tag = "Untagged") {
        GameObject* go = Object(name, position);
        go->tag = tag;
        return Add<Engine::BoxCollider>(go, [&](Engine::BoxCollider& b) {
            b.size = size;
            b.isTrigger = trigger;
        });
    }
    // A dinosaur that only takes hits: its behaviour never starts, so it stands still.
    static Quorvane::playdeadanim* Dino(const std::string& name, Vector3 position, float health = 300.f) {
        Engine::BoxCollider* body = Box(name, position, Vector3(2.f), false, "Enemy");
        return Add<Quorvane::playdeadanim>(body->gameObject(), [&](Quorvane::playdeadanim& d) {
            d.dinoHealth = health;
            // Disabled while the object is inactive, before its behaviour has a chance to start.
            d.SetEnabled(false);
        });
    }

    Holder* Player(Vector3 position = Vector3(0.f)) {
        holder = Add<Holder>(Object("Player", position), [](Holder&) {});
        return holder;
    }
    // A template of a bullet (or other kind) with a spent case.
    Projectile* BulletTemplate(const std::string& name = "Bullet", bool withShell = true) {
        auto bullet = Engine::Runtime::CreateDetached(name);
        Projectile* p = bullet->AddComponent<Projectile>();
        if (withShell) {
            auto shell = Engine::Runtime::CreateDetached("Case");
            shell->AddComponent<Engine::BoxCollider>()->size = Vector3(0.02f);
            shell->AddComponent<Engine::Rigidbody>()->mass = 0.01f;
            // The pointer stays good after the move below, since moving a unique_ptr leaves the
            // object where it is. `templates` owns both objects until the fixture goes.
            p->shellObject = shell->AddComponent<Shell>();
            templates.push_back(std::move(shell));
        }
        templates.push_back(std::move(bullet));
        return p;
    }
    // A player's firearm named `name` with its muzzle and shell exit along +z.
    Firearms* Gun(const std::string& name, int magazine, int reserve, Projectile* projectile = nullptr,
                  GameObject* parent = nullptr) {
        if (!holder)
            Player();
        // The backpack is made once, so `reserve` has no effect on later calls in the same test.
        if (!backpack)
            backpack = Add<AmmoBackpack>(Object("Backpack"), [&](AmmoBackpack& b) {
                b.ammunition.push_back({reserve, 100, nullptr});
            });
        GameObject* go = Object(name, Vector3(0.f), parent ? parent : holder->gameObject());
        GameObject* muzzle = Object("Muzzle", Vector3(0.f, 0.f, 0.5f), go);
        GameObject* exit = Object("ShellExit", Vector3(0.1f, 0.f, 0.2f), go);
        return Add<Firearms>(go, [&](Firearms& f) {
            f.projectileOuter = muzzle->transform();
            f.shellOuter = exit->transform();
            f.dispersion = 0.f;
            f.projectiles[0].currentAmmo = magazine;
            f.projectiles[0].projectileObject = projectile;
        });
    }
    // The default rate of 250 gives a wait of 60 / 250 = 0.24 s between shots.
    CountingWeapon* Counter(std::vector<EFiringMode> modes, float rate = 250.f) {
        if (!holder)
            Player();
        GameObject* go = Object("Counter", Vector3(0.f), holder->gameObject());
        GameObject* muzzle = Object("Muzzle", Vector3(0.f, 0.f, 0.5f), go);
        return Add<CountingWeapon>(go, [&](CountingWeapon& w) {
            w.projectileOuter = muzzle->transform();
            w.firingModes = std::move(modes);
            w.rateOfFire = rate;
        });
    }
    int Count(const std::string& name) const {
        int n = 0;
        // Matches the whole name, so "Bullet(Clone)" counts fired bullets and not the template
        // "Bullet".
        runtime.ForEachObject([&](GameObject* go) { n += go->name == name ? 1 : 0; });
        return n;
    }

    Engine::Runtime runtime;
    Engine::PhysicsWorld world;
    // A test that destroys the objects itself has to null this, or Gun and Counter would go on
    // using a dead player.
    Holder* holder = nullptr;
    AmmoBackpack* backpack = nullptr;
    std::vector<std::unique_ptr<GameObject>> templates;
};

}  // namespace WeaponTest
