/*
 * These tests cover what the camera does each step: casting the aim ray, recolouring the
 * crosshair, shaking, and bobbing with the walk. The first fixture uses a full player and HUD, and
 * the second drives a lone bob component by moving its object by hand. Results are read mostly
 * from static fields, which the base fixture resets between tests.
 */
#include <cmath>

#include "game/kit/player/Health.h"
#include "tests/game/kit/player/PlayerFixture.h"

using namespace Gunline;
using Engine::Vector3;

namespace {

class PlayerCameraTest : public PlayerTest::PlayerFixture {
protected:
    void SetUp() override {
        Box("Floor", Vector3(0, -0.5f, 0), Vector3(40, 1, 40));
        MakePlayer(Vector3(0, 0.1f, 0));
        MakeHud();
        Frames(5);
    }
    // A living target straight ahead of the camera.
    Health* Target() {
        // The box is 2 m deep around z = 8, so its near face, where the ray should land, is at z =
        // 7.
        Engine::BoxCollider* box = Box("Raptor", Vector3(0, 3.f, 8.f), Vector3(2, 2, 2));
        Health* h = box->gameObject()->AddComponent<Health>();
        h->currentHealth = 50;
        return h;
    }
};

TEST_F(PlayerCameraTest, TheAimRayRecordsItsHitEveryStep) {
    Frames(2);
    EXPECT_FALSE(PlayerCamera::isHitted);
    Health* target = Target();
    Frames(2);
    ASSERT_TRUE(PlayerCamera::isHitted);
    EXPECT_EQ(PlayerCamera::hitInfo().collider->gameObject(), target->gameObject());
    EXPECT_NEAR(PlayerCamera::hitInfo().point.z, 7.f, 0.05f);
}

TEST_F(PlayerCameraTest, TheCrosshairRecoloursOnceWhileTheRayRestsOnOneTarget) {
    Target();
    Frames(2);
    EXPECT_EQ(Crosshair::currentColorType, ECrosshairColor::Damager);
    EXPECT_EQ(hud->crosshair.pointImg->color, hud->crosshair.damagerColor);
    // The colour is overwritten by hand while the ray stays on the same target. It must stay
    // Normal for 20 frames, which shows that the colour is set when the target changes and not on
    // each step.
    Crosshair::SetColor(ECrosshairColor::Normal);
    Frames(20);
    EXPECT_EQ(Crosshair::currentColorType, ECrosshairColor::Normal);
}

TEST_F(PlayerCameraTest, WithIndicationOffTheCrosshairNeverChanges) {
    // Set before the target exists, so the ray never meets it with indication on.
    GameSettings::instance().damageIndication = EDamageIndication::OFF;
    Target();
    Frames(20);
    EXPECT_EQ(Crosshair::currentColorType, ECrosshairColor::Normal);
    EXPECT_EQ(hud->crosshair.upImg->color, hud->crosshair.normalColor);
}

TEST_F(PlayerCameraTest, ALongShakeDuringAnotherIsDropped) {
    PlayerCamera::Shake(0.5f, 0.2f);
    EXPECT_TRUE(PlayerCamera::isShaking);
    Seconds(0.3f);
    PlayerCamera::Shake(0.5f, 0.2f);
    // This is 0.56 s after the first shake began, past its 0.5 s. Had the second call been
    // accepted at 0.3 s, it would still be running until 0.8 s.
    Seconds(0.26f);
    EXPECT_FALSE(PlayerCamera::isShaking);
    EXPECT_FALSE(ShakeRunning());
}

TEST_F(PlayerCameraTest, AOneShotShakeReplacesALongOneAndItsEndFreesTheNextLongShake) {
    PlayerCamera::Shake(2.f, 0.2f);
    PlayerCamera::ShakeOneShot(1.f);
    EXPECT_TRUE(PlayerCamera::isShaking);
    Seconds(0.2f);
    EXPECT_FALSE(ShakeRunning());
    // The one-shot cut off a 2 s shake that would have cleared the flag itself. Unless the
    // one-shot's end clears it, the long shake below would be dropped as in the test above.
    EXPECT_FALSE(PlayerCamera::isShaking);
    PlayerCamera::Shake(0.5f, 0.2f);
    EXPECT_TRUE(ShakeRunning());
}

// A camera bob alone on an object moved by hand, at physics steps of 0.02 s.
class HeadBobTest : public PlayerTest::PlayerFixture {
protected:
    void SetUp() override {
        Engine::GameObject* go = Engine::GameObject::Create("Eyes");
        bob = go->AddComponent<CameraHeadBob>();
        // No controller runs in this fixture, so the grounded flag is set by hand.
        FirstPersonController::isGrounded = true;
    }
    void Step(Vector3 delta) {
        // The object moves before the frame, so the bob sees delta as one step of travel: 0.1 m in
        // 0.02 s is 5 m/s.
        bob->transform()->SetPosition(bob->transform()->position() + delta);
        Frames(1);
    }
    CameraHeadBob* bob = nullptr;
};

TEST_F(HeadBobTest, StandingStillTheBobFadesAndTheSpringSettlesToExactlyZero) {
    for (int i = 0; i < 50; ++i)
        Step(Vector3(0, 0, 0.1f));
    EXPECT_GT(bob->headBobFade, 0.5f);
    Step(Vector3(0, -0.3f, 0));  // a landing dip
    EXPECT_NE(bob->springPos, 0.f);
    float fade = bob->headBobFade;
    for (int i = 0; i < 5; ++i) {
        Step(Vector3(0, 0, 0));
        // Each still step takes 2% of what is left, for example 0.5 to 0.49. After some 300 steps
        // even a full fade of 1 would be near 0.002, well under the 0.05 checked below.
        EXPECT_NEAR(bob->headBobFade, fade - fade * kStep, 1e-6f);
        fade = bob->headBobFade;
    }
    for (int i = 0; i < 300; ++i)
        Step(Vector3(0, 0, 0));
    // An exact comparison on purpose: the spring must come to rest at zero, not just keep getting
    // closer.
    EXPECT_EQ(bob->springPos, 0.f);
    EXPECT_EQ(bob->springVelocity, 0.f);
    EXPECT_LT(bob->headBobFade, 0.05f);
    EXPECT_LT(std::abs(CameraHeadBob::xPos), 0.01f);
}

TEST_F(HeadBobTest, AHardLandingKeepsTheSpringWithinItsLimits) {
    for (const float drop : {-3.f, 3.f}) {
        // The spring starts from rest for each direction, so the second drop does not inherit the
        // first one's motion.
        bob->springPos = bob->springVelocity = 0.f;
        Step(Vector3(0, drop, 0));
        Step(Vector3(0, 0, 0));
        EXPECT_LE(std::abs(bob->springPos), 0.32f);
        // A 3 m jump in one step is enough to reach the limit, up or down, so the clamp itself is
        // tested.
        EXPECT_EQ(std::abs(bob->springPos), 0.32f) << drop;
        EXPECT_LE(std::abs(CameraHeadBob::xTilt), 11.2f + 1e-4f);
        EXPECT_LE(std::abs(CameraHeadBob::yPos), 0.64f + 0.35f * 2.f);
    }
}

TEST_F(HeadBobTest, TheBobFollowsTheBodyItRidesOnNotItsOwnOffset) {
    // As in the level: the camera is a child of the body, and the controller adds the bob to it.
    Engine::GameObject* body = Engine::GameObject::Create("Body");
    bob->transform()->SetParent(body->transform(), false);
    float highest = 0.f;
    for (int i = 0; i < 300; ++i) {
        body->transform()->SetPosition(body->transform()->position() + Vector3(0, 0, 0.1f));
        Frames(1);
        // The offset is written after the frame, so the next step could mistake it for body
        // movement. That would push the spring, which the check for exactly zero would catch.
        bob->transform()->SetLocalPosition(Vector3(0.f, 1.6f + CameraHeadBob::yPos * 0.65f, 0.f));
        highest = std::max(highest, std::abs(CameraHeadBob::yPos));
    }
    EXPECT_EQ(bob->springPos, 0.f) << "walking on the flat never springs";
    EXPECT_GT(highest, 0.1f) << "but it bobs";
    // The bound works out to 0.35 * 2.75 = 0.9625.
    EXPECT_LE(highest, 0.35f * (1.f + 5.f * 0.35f) + 1e-4f);
}

}  // namespace
