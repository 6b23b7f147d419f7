/*
 * Builds the player's view in code and checks how the sway zooms it, widens the spread, poses it
 * for running and lets it lag behind turns. The tests set static input and movement flags, run
 * frames, then read the zoom flags, the fields of view, the pivot's pose and the gun's dispersion.
 * Those statics outlive a test, so the fixture resets them at both ends. Where a test builds
 * several views, it destroys all objects and runs a frame before the next one.
 */
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/kit/input/GNLInputManager.h"
#include "game/kit/player/CameraHeadBob.h"
#include "game/kit/player/Crosshair.h"
#include "game/kit/player/FirstPersonController.h"
#include "game/kit/player/HudElements.h"
#include "game/kit/player/PlayerCamera.h"
#include "game/kit/weapons/FirstPersonWeaponSway.h"
#include "tests/game/kit/weapons/WeaponWorld.h"

namespace WeaponTest {
namespace {

// The player's view as the level has it: main camera, weapon camera, rack, a pistol pivot and its
// model with the sway.
class Sway : public WeaponWorld {
protected:
    Sway() {
        ResetInput();
        // Starts on the ground, because being airborne widens the spread. The links below are
        // emptied so that none still points at an object from an earlier test.
        FirstPersonController::isGrounded = true;
        PlayerCamera::m_transform.Reset();
        PlayerCamera::mainCamera.Reset();
        PlayerCamera::instance.Reset();
        FirstPersonWeaponSway::instance.Reset();
    }
    ~Sway() override {
        ResetInput();
        FirstPersonController::isGrounded = false;
        PlayerCamera::m_transform.Reset();
        PlayerCamera::mainCamera.Reset();
        PlayerCamera::instance.Reset();
        FirstPersonWeaponSway::instance.Reset();
    }
    static void ResetInput() {
        FirstPersonController::isMoving = FirstPersonController::running = false;
        FirstPersonController::isCrouched = false;
        GNLInputManager::lookHorizontal = GNLInputManager::lookVertical = 0.f;
        GNLInputManager::zoomAction = GNLInputManager::zoomActionDown = GNLInputManager::zoomActionUp = false;
        // The head bob belongs here too, since its side step turns the running pose.
        CameraHeadBob::xPos = CameraHeadBob::yPos = 0.f;
    }

    // `firearm` false builds the knife: no firearm above the model.
    FirstPersonWeaponSway* Build(float mainFov, float secondFov, bool firearm = true,
                                 void (*tune)(FirstPersonWeaponSway&) = nullptr) {
        // The objects form a chain: main camera, weapon camera, rack, pivot, body. Turning the
        // holder therefore carries the pivot along, except for what the sway holds back.
        holder = Object("Main Camera");
        Add<Holder>(holder, [](Holder&) {});
        mainCam = Add<Engine::Camera>(holder, [&](Engine::Camera& c) { c.fieldOfView = mainFov; });
        GameObject* weaponCam = Object("Weapon Camera", Vector3(0.f), holder);
        secondCam = Add<Engine::Camera>(weaponCam, [&](Engine::Camera& c) { c.fieldOfView = secondFov; });
        // The weapon camera must exist by now, because its pointer is handed over here.
        Add<PlayerCamera>(holder, [&](PlayerCamera& p) { p.m_secondCamera = secondCam; });
        GameObject* rack = Object("Weapons", Vector3(0.f), weaponCam);
        pivot = Object(firearm ? "Pistol1" : "Crowbar0", Vector3(0.f), rack);
        // The dispersion of 20 is the base that the spread test multiplies by its factors.
        if (firearm)
            gun = Add<Firearms>(pivot, [](Firearms& f) { f.dispersion = 20.f; });
        GameObject* body = Object("Body", Vector3(0.f), pivot);
        return Add<FirstPersonWeaponSway>(body, [&](FirstPersonWeaponSway& s) {
            s.zoomPos = Vector3(-0.14f, 0.08f, 0.f);
            // Runs after the default aiming position is set, so a test can replace that value as
            // well.
            if (tune)
                tune(s);
        });
    }
    void PressZoom() {
        // The flag is up for one frame, like a real key press. Left up, it could count as a new
        // press on the next frame.
        GNLInputManager::zoomActionDown = true;
        Frames(1);
        GNLInputManager::zoomActionDown = false;
    }
    // Frames of `dt` until the zoom in or out ends; the count, or -1 when it never does.
    int RunZoom(float dt) {
        // The frame runs before the check, so 0 means the zoom was over after the first frame, or
        // that none was going on. Callers ask for at least 1 where the motion must take time, and
        // accept 0 where it may have ended already.
        for (int i = 0; i < 2000; ++i) {
            runtime.Frame(dt);
            if (!SwayState::ironsightZooming)
                return i;
        }
        return -1;
    }
    float YawFromCamera() const {
        // The angle about the up axis from the camera's forward to the pivot's. It is near 0 while
        // the pivot keeps up with the camera.
        return Engine::Vec::SignedAngle(holder->transform()->forward(), pivot->transform()->forward(),
                                        Vector3(0.f, 1.f, 0.f));
    }

    GameObject* holder = nullptr;
    GameObject* pivot = nullptr;
    Firearms* gun = nullptr;
    Engine::Camera* mainCam = nullptr;
    Engine::Camera* secondCam = nullptr;
};

// A gun put away halfway into the sights (the rack changing a dry gun) leaves no zoom behind that
// the rack would wait for: it could then never fire or change guns again.
TEST_F(Sway, AGunPutAwayMidZoomLeavesTheRackFreeAndTheCamerasAsTheyWere) {
    Build(60.f, 55.f);
    Frames(3);
    PressZoom();
    Frames(2);
    // Without a zoom under way here, the checks below would pass without proving anything.
    ASSERT_TRUE(SwayState::ironsightZooming);
    // The body with the sway hangs below the pivot and goes inactive with it, so no later update
    // can finish the zoom. Flags and cameras have to be put back all the same.
    pivot->SetActive(false);
    Frames(1);
    EXPECT_FALSE(SwayState::ironsightZooming);
    EXPECT_FALSE(SwayState::ironsightZoomed);
    EXPECT_FALSE(SwayState::zoom_game);
    EXPECT_FLOAT_EQ(mainCam->fieldOfView, 60.f);
    EXPECT_FLOAT_EQ(secondCam->fieldOfView, 55.f);
}

TEST_F(Sway, TheZoomNarrowsBothCamerasAndComesBackExactlyAtAnyFrameRate) {
    struct Case {
        float mainFov, secondFov, zoomFOV, dt;
    };
    // The second case repeats the first at 15 frames a second instead of 60. The third changes the
    // angles and runs at 144.
    for (const Case c : {Case{60.f, 55.f, 20.f, 1.f / 60.f}, Case{60.f, 55.f, 20.f, 1.f / 15.f},
                         Case{75.f, 40.f, 12.5f, 1.f / 144.f}}) {
        SCOPED_TRACE(testing::Message() << c.mainFov << " " << c.secondFov << " dt " << c.dt);
        // Build takes a plain function pointer, and a lambda that captures does not convert to
        // one. A lambda without captures can still read a static.
        static float zoom;
        zoom = c.zoomFOV;
        FirstPersonWeaponSway* sway = Build(c.mainFov, c.secondFov, true, [](FirstPersonWeaponSway& s) {
            s.zoomFOV = zoom;
            s.fpMoveSpeed = 0.9f;
            s.ironsightMoveSpeed = 0.5f;
        });
        Frames(3);

        PressZoom();
        EXPECT_TRUE(SwayState::ironsightZooming);
        EXPECT_TRUE(SwayState::zoom_game);
        ASSERT_GE(RunZoom(c.dt), 1);
        EXPECT_TRUE(SwayState::ironsightZoomed);
        // 60 - 20 gives 40 and 55 - 20 gives 35. The fields of view must land on the end value at
        // any step size, while the position may be off by 0.005.
        EXPECT_FLOAT_EQ(mainCam->fieldOfView, c.mainFov - c.zoomFOV);
        EXPECT_FLOAT_EQ(secondCam->fieldOfView, c.secondFov - c.zoomFOV);
        EXPECT_NEAR(pivot->transform()->localPosition().x, -0.14f, 0.005f);
        EXPECT_NEAR(pivot->transform()->localPosition().y, 0.08f, 0.005f);
        // Aiming divides the border of 25 by 2.75, about 9.09, which keeps the model closer to the
        // view.
        EXPECT_FLOAT_EQ(sway->borderSize, 25.f / 2.75f);
        // The normal speed times the aiming factor: 0.9 * 0.5 = 0.45.
        EXPECT_FLOAT_EQ(SwayState::moveSpeed, 0.45f);

        // A second press turns the aim off. zoom_game changes with the press itself, while
        // ironsightZoomed is read once the motion has ended.
        PressZoom();
        EXPECT_FALSE(SwayState::zoom_game);
        ASSERT_GE(RunZoom(c.dt), 1);
        EXPECT_FALSE(SwayState::ironsightZoomed);
        EXPECT_FLOAT_EQ(mainCam->fieldOfView, c.mainFov);
        EXPECT_FLOAT_EQ(secondCam->fieldOfView, c.secondFov);
        EXPECT_NEAR(glm::length(pivot->transform()->localPosition()), 0.f, 0.005f);
        EXPECT_FLOAT_EQ(sway->borderSize, 25.f);
        EXPECT_FLOAT_EQ(SwayState::moveSpeed, 0.9f);
        // The next case builds a whole new view, so the old one must be gone before new objects
        // take over the static links.
        runtime.DestroyAllObjects();
        Frames(1);
    }
}

TEST_F(Sway, TheKnifeNeverAimsAndRunningLeavesTheView) {
    Build(60.f, 55.f, false);
    Frames(3);
    PressZoom();
    // Long enough for a zoom to show in the flags or the field of view if the press had started
    // one.
    Frames(30);
    EXPECT_FALSE(SwayState::zoom_game);
    EXPECT_FALSE(SwayState::ironsightZooming || SwayState::ironsightZoomed);
    EXPECT_FLOAT_EQ(mainCam->fieldOfView, 60.f);
    runtime.DestroyAllObjects();
    Frames(1);

    Build(60.f, 55.f);
    Frames(3);
    PressZoom();
    ASSERT_GE(RunZoom(kStep), 1);
    ASSERT_TRUE(SwayState::ironsightZoomed);
    // Set while fully aimed. The view is left by the same gradual motion as on a press, so
    // ironsightZooming comes on first and the camera is back at 60 only when it ends.
    FirstPersonController::running = true;
    Frames(1);
    EXPECT_TRUE(SwayState::ironsightZooming);
    ASSERT_GE(RunZoom(kStep), 0);
    EXPECT_FALSE(SwayState::ironsightZoomed);
    EXPECT_FLOAT_EQ(mainCam->fieldOfView, 60.f);
    PressZoom();  // no aiming on the run
    EXPECT_FALSE(SwayState::ironsightZooming || SwayState::ironsightZoomed);
}

TEST_F(Sway, AQuickClickKeepsTheViewAndALongPressEndsItOnRelease) {
    struct Case {
        int heldFrames;
        bool viewOnAfterRelease;
    };
    for (const Case c : {Case{2, true}, Case{200, false}}) {
        SCOPED_TRACE(c.heldFrames);
        Build(60.f, 55.f);
        Frames(3);
        // The three flags act out one button: down for the first frame, held in between, up for
        // the last.
        GNLInputManager::zoomAction = true;
        PressZoom();
        // PressZoom has already run one of the held frames.
        Frames(c.heldFrames - 1);
        GNLInputManager::zoomAction = false;
        GNLInputManager::zoomActionUp = true;
        Frames(1);
        GNLInputManager::zoomActionUp = false;
        ASSERT_GE(RunZoom(kStep), 0);
        EXPECT_EQ(SwayState::ironsightZoomed, c.viewOnAfterRelease);
        // No tuning is passed here, so the default zoom of 20 degrees applies: 60 - 20 = 40 while
        // the view stays on.
        EXPECT_FLOAT_EQ(mainCam->fieldOfView, c.viewOnAfterRelease ? 40.f : 60.f);
        runtime.DestroyAllObjects();
        Frames(1);
    }
}

TEST_F(Sway, SpreadFollowsHowThePlayerMoves) {
    struct Case {
        const char* what;
        bool moving, looking, running, grounded, crouched, zoomed;
        float factor;
    };
    // The factors fit a sum that is then scaled. To a base of 1, walking adds 0.85, turning 0.4
    // and being airborne 1.15; aiming halves the total and crouching takes 0.55 of it. Turning in
    // the air while aiming gives (1 + 1.15 + 0.4) / 2 = 1.275, and crouch-walking 1.85 * 0.55 =
    // 1.0175.
    const Case cases[] = {
        {"standing", false, false, false, true, false, false, 1.f},
        {"walking", true, false, false, true, false, false, 1.85f},
        {"walking and turning", true, true, false, true, false, false, 2.25f},
        {"running", true, false, true, true, false, false, 3.f},
        {"crouch-walking", true, false, false, true, true, false, 1.0175f},
        {"airborne", false, false, false, false, false, false, 2.15f},
        {"walking, aiming", true, false, false, true, false, true, 0.925f},
        {"turning in the air, aiming", false, true, false, false, false, true, 1.275f},
    };
    Build(60.f, 55.f);
    // The HUD's crosshair shows the spread: its upper bar stands half of it above the centre.
    Crosshair crosshair;
    crosshair.upRT = GameObject::Create("Up")->AddComponent<Engine::RectTransform>();
    // The static link points at a local object, so it has to be cleared again before this test
    // returns.
    Crosshair::m_Instance = &crosshair;
    HudElements::SetHudActive(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FirstPersonController::isMoving = c.moving;
        FirstPersonController::running = c.running;
        FirstPersonController::isGrounded = c.grounded;
        FirstPersonController::isCrouched = c.crouched;
        GNLInputManager::lookVertical = c.looking ? 0.3f : 0.f;
        // Set directly, without a zoom, since the spread depends on the flag and not on the
        // camera's motion.
        SwayState::ironsightZoomed = c.zoomed;
        // One view serves all the cases, so the spread starts from the previous case's value and
        // needs time to settle within 0.01 of the new one.
        Seconds(4.f);
        EXPECT_NEAR(gun->dispersion, 20.f * c.factor, 0.01f);
        EXPECT_FLOAT_EQ(crosshair.upRT->anchoredPosition.y * 2.f, gun->dispersion);
    }
    Crosshair::m_Instance = nullptr;
    HudElements::SetHudActive(false);
}

TEST_F(Sway, RunningTurnsThePivotByTheRunOffset) {
    struct Case {
        Vector3 runOffset;
        float bobX;
    };
    // The pose scales with the offset and the head bob's side step swings it further.
    float yaw[3] = {};
    // The second case doubles the offset of the first, and the third keeps that offset but adds a
    // side step. The last two checks compare the yaws on that basis.
    const Case cases[] = {{Vector3(-6.f, -10.f, 4.f), 0.f},
                          {Vector3(-12.f, -20.f, 8.f), 0.f},
                          {Vector3(-12.f, -20.f, 8.f), 0.05f}};
    for (int i = 0; i < 3; ++i) {
        static Vector3 offset;
        offset = cases[i].runOffset;
        Build(60.f, 55.f, true, [](FirstPersonWeaponSway& s) { s.runOffset = offset; });
        FirstPersonController::running = true;
        CameraHeadBob::xPos = cases[i].bobX;
        Seconds(2.f);
        const Vector3 e = pivot->transform()->localEulerAngles();
        // Euler angles can come back as 0 to 360, where a small negative turn reads as 354.
        // DeltaAngle makes that -6, so the sign checks below mean something.
        const float pitch = Engine::Mathf::DeltaAngle(0.f, e.x);
        yaw[i] = Engine::Mathf::DeltaAngle(0.f, e.y);
        const float roll = Engine::Mathf::DeltaAngle(0.f, e.z);
        // Pitch and yaw come out with the opposite sign to the offset, roll with the same sign.
        EXPECT_GT(pitch, 0.f) << i;
        EXPECT_GT(yaw[i], 0.f) << i;
        EXPECT_GT(roll, 0.f) << i;
        // Both offsets keep the proportion 10 to 6, which equals 20 / 12 or about 1.67, so one
        // ratio serves all three cases.
        EXPECT_NEAR(yaw[i] / pitch, 20.f / 12.f, 0.1f) << i;

        FirstPersonController::running = false;
        CameraHeadBob::xPos = 0.f;
        Seconds(2.f);
        // The total angle away from no rotation, which covers pitch, yaw and roll in one number.
        EXPECT_LT(Engine::Quat::Angle(pivot->transform()->localRotation(), Engine::Quat::Euler(Vector3(0.f))),
                  0.5f)
            << i;
        runtime.DestroyAllObjects();
        Frames(1);
    }
    // Twice the offset must give twice the yaw within 5 percent, and the side step must add more
    // than one degree.
    EXPECT_NEAR(yaw[1], 2.f * yaw[0], 0.05f * yaw[1]);
    EXPECT_GT(yaw[2], yaw[1] + 1.f);
}

TEST_F(Sway, TurningLagsTheModelAwayFromTheTurnInsideTheBorder) {
    // The free lag first, then the same turns held by the border and by the aiming border.
    float free[2] = {};
    for (const float turn : {20.f, -20.f}) {
        // The order matters: 180 comes first and records the free lag for this direction, which
        // the two tighter borders are then measured against.
        for (const float border : {180.f, 25.f, 25.f / 2.75f}) {
            SCOPED_TRACE(testing::Message() << "border " << border << " turn " << turn);
            static float size;
            size = border;
            Build(60.f, 55.f, true, [](FirstPersonWeaponSway& s) { s.borderSize = size; });
            Frames(3);
            GNLInputManager::lookHorizontal = turn > 0.f ? 1.f : -1.f;
            float yaw = 0.f;
            // 60 frames of 20 degrees make 1200 degrees, more than three full turns, so the lag is
            // measured during a long steady turn.
            for (int i = 0; i < 60; ++i) {
                yaw += turn;
                holder->transform()->SetLocalEulerAngles(Vector3(0.f, yaw, 0.f));
                Frames(1);
            }
            const float lag = YawFromCamera();
            EXPECT_LT(lag * turn, 0.f);  // turning right leaves the model on the left
            // Slot 0 holds the free lag for right turns, slot 1 for left turns.
            float& unbounded = free[turn > 0.f ? 0 : 1];
            if (border > 90.f) {
                unbounded = std::fabs(lag);
                // The free lag must exceed 25, or the border of 25 would have nothing to hold
                // back.
                EXPECT_GT(unbounded, 25.f);
            } else {
                // The border is not a hard stop: the lag may pass it, but by less than half of the
                // free excess. With a free lag of 40 and a border of 25 it must stay under 38 and
                // under 25 + 0.5 * 15 = 32.5.
                EXPECT_LT(std::fabs(lag), unbounded - 2.f);
                EXPECT_LT(std::fabs(lag), border + 0.5f * (unbounded - border));
            }
            runtime.DestroyAllObjects();
            Frames(1);
        }
    }
}

}  // namespace
}  // namespace WeaponTest
