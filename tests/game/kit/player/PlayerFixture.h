/*
 * Builds the small world that the player tests share: a runtime with physics, a player with a
 * camera rig, and a wired HUD. The constructor resets time, the random seed and the kit's static
 * state and registers the component types, so a test's set-up can then lay boxes and call
 * MakePlayer and MakeHud. After that, Frames and Seconds move everything forward in fixed steps.
 * The static state is reset again at the end, because it would otherwise reach the next test in
 * the same process.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/kit/input/GNLInputManager.h"
#include "game/kit/input/GameSettings.h"
#include "game/kit/input/KitLinks.h"
#include "game/kit/player/CameraHeadBob.h"
#include "game/kit/player/FirstPersonController.h"
#include "game/kit/player/HudElements.h"
#include "game/kit/player/KitPlayerComponents.h"
#include "game/kit/player/PlayerCamera.h"
#include "game/kit/player/PlayerCharacter.h"
#include "game/kit/utils/KitUtilsComponents.h"
#include "game/level/GameManager.h"

namespace PlayerTest {

// Stands in for the weapons manager: counts the HUD refreshes it is asked for.
class WeaponsProbe : public Engine::Behaviour, public virtual Gunline::IWeaponsManager {
public:
    int fullRefreshes = 0;
    void WeaponFire() override {}
    void WeaponReset() override {}
    void SelectWeaponByIndex(int) override {}
    void ReloadWeapon() override {}
    void SwitchFiremode() override {}
    void SwitchAmmotype() override {}
    void SwitchToSubWeapon() override {}
    void DropCurrentWeapon() override {}
    void SelectPreviousWeapon() override {}
    void SelectNextWeapon() override {}
    // Only full refreshes are counted; a call with false leaves the counter alone.
    void UpdateHud(bool all) override { fullRefreshes += all ? 1 : 0; }
    static void Describe(Engine::TypeInfo<WeaponsProbe>&) {}
};

// A weapon's sway as the death sees it: only its registered name matters.
class SwayProbe : public Engine::Behaviour {
public:
    static void Describe(Engine::TypeInfo<SwayProbe>&) {}
};

// A player on a floor with its camera rig and a HUD, all at 0.02 s frames (one physics step each).
class PlayerFixture : public ::testing::Test {
protected:
    // Frames passes this to the runtime, and tests use it to work out expected values per step.
    static constexpr float kStep = 0.02f;

    PlayerFixture() {
        Engine::Time::Reset();
        // A fixed seed gives each test the same random sequence on every run.
        Engine::Random::Seed(5);
        Engine::Physics::ResetSettings();
        // Types are registered here, before a derived SetUp adds components of them.
        auto& r = Engine::Registry::Global();
        Engine::RegisterPhysicsComponents(r);
        Gunline::RegisterKitPlayerComponents(r);
        Gunline::RegisterKitUtilsComponents(r);
        r.Register<WeaponsProbe>("WeaponsProbe");
        // Registered under the name of the real sway component, so that a lookup by that name
        // finds the probe and the death test can see it switched off.
        r.Register<SwayProbe>("FirstPersonWeaponSway");
        runtime.AddModule(&world);
        ResetStatics();
    }
    // Runs after the test's TearDown and before the runtime and world members are destroyed.
    ~PlayerFixture() override { ResetStatics(); }

    static void ResetStatics() {
        using namespace Gunline;
        // Undoes settings a test has changed, such as damage indication being off.
        GameSettings::Reset();
        GNLInputManager::moveHorizontal = GNLInputManager::moveVertical = 0.f;
        GNLInputManager::lookHorizontal = GNLInputManager::lookVertical = 0.f;
        GNLInputManager::runAction = false;
        FirstPersonController::isGrounded = FirstPersonController::isClimbing = false;
        FirstPersonController::isMoving = FirstPersonController::running = false;
        FirstPersonController::isCrouched = FirstPersonController::isJumping = false;
        FirstPersonController::isFalling = false;
        PlayerCamera::isShaking = PlayerCamera::isHitted = PlayerCamera::dirtHair = false;
        CameraHeadBob::headBobCycle = CameraHeadBob::xPos = CameraHeadBob::yPos = 0.f;
        CameraHeadBob::xTilt = CameraHeadBob::yTilt = 0.f;
        Crosshair::currentColorType = ECrosshairColor::Normal;
        // Each test builds its own HUD, so no instance from an earlier one may be left here.
        HealthBar::m_Instance = nullptr;
        Crosshair::m_Instance = nullptr;
        WeaponInformer::m_Instance = nullptr;
        Quorvane::GameManager::level_failed = false;
        Quorvane::GameManager::Enemy_count = 0;
        // Death leaves the time scale at 0, and a test that follows needs time to run.
        Engine::Time::timeScale = 1.f;
    }

    static Engine::BoxCollider* Box(const std::string& name, Engine::Vector3 center, Engine::Vector3 size,
                                    bool trigger = false) {
        Engine::GameObject* go = Engine::GameObject::Create(name);
        // Size and trigger are set while the object is off, so the collider does not become active
        // with default values. Callers that need the object itself reach it through the returned
        // collider.
        go->SetActive(false);
        go->transform()->SetPosition(center);
        auto* box = go->AddComponent<Engine::BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        go->SetActive(true);
        return box;
    }

    // The player at `feet`: capsule, character, controller, and a camera rig with a weapon camera.
    void MakePlayer(Engine::Vector3 feet) {
        player = Engine::GameObject::Create("Player");
        player->tag = "Player";
        // Kept off until the whole player is assembled; the last line of this method switches it
        // on.
        player->SetActive(false);
        player->transform()->SetPosition(feet);
        auto* cc = player->AddComponent<Engine::CharacterController>();
        // The death test compares against these sizes to see the capsule fold.
        cc->radius = 0.4f;
        cc->height = 2.f;
        player->AddComponent<Engine::AudioSource>()->playOnAwake = false;
        character = player->AddComponent<Gunline::PlayerCharacter>();
        character->maxHealth = 100;
        // Starts at the maximum, so a health pickup is refused unless a test lowers this first.
        character->currentHealth = 100;
        controller = player->AddComponent<Gunline::FirstPersonController>();

        Engine::GameObject* rig = Engine::GameObject::Create("CameraRig");
        rig->transform()->SetParent(player->transform(), false);
        rig->SetActive(false);
        rig->AddComponent<Engine::Camera>();
        camera = rig->AddComponent<Gunline::PlayerCamera>();
        headBob = rig->AddComponent<Gunline::CameraHeadBob>();
        Engine::GameObject* weaponCam = Engine::GameObject::Create("WeaponCamera");
        weaponCam->transform()->SetParent(rig->transform(), false);
        // Linked before the rig is switched on, so the camera has its second camera from the
        // start.
        camera->m_secondCamera = weaponCam->AddComponent<Engine::Camera>();
        sway = Engine::GameObject::Create("Weapon");
        sway->transform()->SetParent(weaponCam->transform(), false);
        sway->AddComponent<SwayProbe>();
        // The rig is switched on while the player is still off. The player's own switch comes
        // last, when all parts and links are in place.
        rig->SetActive(true);
        player->SetActive(true);
    }

    Engine::RectTransform* UiPart(const std::string& name, Engine::Transform* parent) {
        Engine::GameObject* go = Engine::GameObject::Create(name);
        go->transform()->SetParent(parent, false);
        return go->AddComponent<Engine::RectTransform>();
    }
    // The image shares its object with a RectTransform, which is why MakeHud can ask that object
    // for one when it wires the crosshair.
    Engine::Image* UiImage(const std::string& name, Engine::Transform* parent) {
        return UiPart(name, parent)->gameObject()->AddComponent<Engine::Image>();
    }

    // A HUD with every part wired, woken as the input step does.
    void MakeHud() {
        Engine::GameObject* go = Engine::GameObject::Create("HUD");
        hud = go->AddComponent<Gunline::HudElements>();
        Engine::Transform* root = go->transform();
        Engine::RectTransform* panel = UiPart("HealthPanel", root);
        // The width for full health; tests derive the expected bar from it, such as 196 at 98 of
        // 100.
        panel->sizeDelta = Engine::Vector2(200.f, 20.f);
        hud->healthBar.healthPanel = panel;
        hud->healthBar.healthText = UiPart("HealthText", root)->gameObject()->AddComponent<Engine::Text>();
        hud->healthBar.painScreen = UiImage("PainScreen", root);
        hud->healthBar.painPointer = UiImage("PainPointer", root);
        Gunline::Crosshair& c = hud->crosshair;
        c.pointRT = UiImage("Point", root)->gameObject()->GetComponent<Engine::RectTransform>();
        c.upRT = UiImage("Up", root)->gameObject()->GetComponent<Engine::RectTransform>();
        c.downRT = UiImage("Down", root)->gameObject()->GetComponent<Engine::RectTransform>();
        c.leftRT = UiImage("Left", root)->gameObject()->GetComponent<Engine::RectTransform>();
        c.rightRT = UiImage("Right", root)->gameObject()->GetComponent<Engine::RectTransform>();
        c.damageIndicator = UiImage("HitMarker", root);
        // The two icons differ in size and colour, so they can be told apart.
        c.pointIcon = Engine::Sprite::Solid(2, 2, Engine::Color(1, 1, 1, 1));
        c.healthIcon = Engine::Sprite::Solid(4, 4, Engine::Color(1, 0, 0, 1));
        Gunline::WeaponInformer& w = hud->weaponInformer;
        w.shootingModeIcon = UiImage("ModeIcon", root);
        w.SMAutomatic = Engine::Sprite::Solid(1, 1, Engine::Color(1, 1, 1, 1));
        w.SMSingle = Engine::Sprite::Solid(1, 1, Engine::Color(0, 1, 1, 1));
        w.SMDouble = Engine::Sprite::Solid(1, 1, Engine::Color(1, 0, 1, 1));
        w.SMTriple = Engine::Sprite::Solid(1, 1, Engine::Color(1, 1, 0, 1));
        // Called after all parts are wired, since the HUD is woken by this call and not by being
        // created. Only then is it published through KitLinks for the rest of the kit.
        hud->AwakeHUD();
        Gunline::KitLinks::hud = hud;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            runtime.Frame(kStep);
    }
    // Adding 0.5 before the cast rounds to the nearest frame. 0.3 s is 15 frames, but the float
    // division may land just under 15, and a bare cast would then drop one.
    void Seconds(float s) { Frames(static_cast<int>(s / kStep + 0.5f)); }

    // This and PainRunning read the HUD, so MakeHud must have run; ShakeRunning needs the camera
    // from MakePlayer.
    float PainAlpha() const { return hud->healthBar.painScreen->color.a; }
    bool PainRunning() const { return hud->IsSequenceRunning("ClearPainScreen"); }
    bool ShakeRunning() const { return camera->IsSequenceRunning("StartShake"); }

    // Declared before world, so it is built first and destroyed last. The constructor body hands
    // it a pointer to world once both exist.
    Engine::Runtime runtime;
    Engine::PhysicsWorld world;
    // These stay null until MakePlayer and MakeHud fill them. A fixture that calls neither, such
    // as the head bob one, must not use the helpers that read them.
    Engine::GameObject* player = nullptr;
    Engine::GameObject* sway = nullptr;
    Gunline::PlayerCharacter* character = nullptr;
    Gunline::FirstPersonController* controller = nullptr;
    Gunline::PlayerCamera* camera = nullptr;
    Gunline::CameraHeadBob* headBob = nullptr;
    Gunline::HudElements* hud = nullptr;
};

}  // namespace PlayerTest
