/*
 * Moves a player through built scenes of boxes, a ladder or a terrain and checks the controller's
 * stance, speed, damage and position. Input does not come from keys: tests write the static look
 * and move values of GNLInputManager, and these stay in force until changed. The controller's
 * state flags are static as well, so loops that build several players destroy each scene at once
 * and call ResetStatics before the next case.
 */
#include <cmath>

#include "engine/core/Log.h"
#include "engine/geometry/TerrainData.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Terrain.h"
#include "game/kit/player/ILadder.h"
#include "tests/game/kit/player/PlayerFixture.h"

using namespace Gunline;
using Engine::Vector3;

namespace {

// A ladder whose up axis is world up; it counts the climber's steps.
class TestLadder : public Engine::Behaviour, public virtual ILadder {
public:
    // Above zero once the controller has asked for a footstep while climbing.
    int steps = 0;
    Engine::Transform* m_Transform() const override { return transform(); }
    void AssignAudioSource(Engine::AudioSource*) override {}
    void PlayLadderFootstepSound() override { ++steps; }
    static void Describe(Engine::TypeInfo<TestLadder>&) {}
};

class FirstPersonControllerTest : public PlayerTest::PlayerFixture {
protected:
    void SetUp() override { Engine::Registry::Global().Register<TestLadder>("TestLadder"); }
    void OnFloor() {
        // One unit thick and centred at -0.5, so the walking surface lies at height 0. The player
        // starts 0.1 above it and gets ten frames to settle.
        Box("Floor", Vector3(0, -0.5f, 0), Vector3(40, 1, 40));
        MakePlayer(Vector3(0, 0.1f, 0));
        MakeHud();
        Frames(10);
        ASSERT_TRUE(FirstPersonController::isGrounded);
    }
    void FinishCrouch() {
        // Crouching and standing up take several frames. The limit of 200 turns a change that
        // never ends into a failure instead of an endless loop.
        for (int i = 0; i < 200 && controller->crouching; ++i)
            Frames(1);
        ASSERT_FALSE(controller->crouching);
    }
};

TEST_F(FirstPersonControllerTest, LookingUpStopsAtTheLimit) {
    OnFloor();
    GNLInputManager::lookVertical = 1.f;
    // Far more frames than the limit needs, so the angle would run on if it were not clamped.
    Frames(200);
    EXPECT_FLOAT_EQ(controller->rotationY, 60.f);
    // Looking up is a negative pitch, and -60 degrees reads back as 300.
    EXPECT_NEAR(player->transform()->localEulerAngles().x, 300.f, 1e-3f);
    // The eye stays over the feet at the top of the capsule plus its offset: the pitch turns it,
    // it does not swing it forward and down.
    const Engine::Vector3 eye = camera->transform()->position() - player->transform()->position();
    EXPECT_NEAR(eye.y, 3.f, 0.3f);
    EXPECT_NEAR(eye.x, 0.f, 0.05f);
    EXPECT_NEAR(eye.z, 0.f, 0.05f);
}

TEST_F(FirstPersonControllerTest, JumpWhileCrouchedStandsUp) {
    OnFloor();
    controller->Crouch();
    FinishCrouch();
    ASSERT_TRUE(FirstPersonController::isCrouched);
    EXPECT_FLOAT_EQ(controller->m_Controller()->height, 1.25f);
    // The centre sits at half the height, 0.625 of 1.25, which keeps the bottom of the capsule at
    // the feet while it shrinks.
    EXPECT_EQ(controller->m_Controller()->center, Vector3(0, 0.625f, 0));
    controller->Jump();
    // The jump request is spent on standing up and is not kept for later.
    EXPECT_FALSE(controller->jump);
    // The flag changes at once, while the height grows back over the next frames; hence the wait
    // before the height is checked.
    EXPECT_FALSE(FirstPersonController::isCrouched);
    FinishCrouch();
    EXPECT_FLOAT_EQ(controller->m_Controller()->height, 2.f);
    EXPECT_FALSE(FirstPersonController::isJumping);
}

TEST_F(FirstPersonControllerTest, CrouchingUnderALowCeilingStaysCrouched) {
    OnFloor();
    controller->Crouch();
    FinishCrouch();
    // The underside is at 1.5: above the crouched height of 1.25, below the standing height of 2.
    // It is added after crouching, as it would cut into a standing player.
    Box("Ceiling", Vector3(0, 2.f, 0), Vector3(6, 1, 6));
    Frames(2);
    controller->Crouch();
    EXPECT_TRUE(FirstPersonController::isCrouched);
    // The request is refused outright: no change of height has begun.
    EXPECT_FALSE(controller->crouching);
    EXPECT_FLOAT_EQ(controller->m_Controller()->height, 1.25f);
}

TEST_F(FirstPersonControllerTest, AJumpLeavesTheGroundAndLandsAgain) {
    OnFloor();
    controller->Jump();
    // Five frames catch the player on the way up; the hundred that follow are enough to come down.
    Frames(5);
    EXPECT_FALSE(FirstPersonController::isGrounded);
    EXPECT_TRUE(FirstPersonController::isJumping);
    EXPECT_GT(player->transform()->position().y, 0.2f);
    Frames(100);
    EXPECT_TRUE(FirstPersonController::isGrounded);
    EXPECT_FALSE(FirstPersonController::isJumping);
}

TEST_F(FirstPersonControllerTest, WalkingOffALedgeStartsTheFallAtVerticalSpeedZero) {
    // Reaches from z -9 to z 1, so a player starting at 0 and walking forward soon leaves the
    // edge.
    Box("Ledge", Vector3(0, -0.5f, -4.f), Vector3(10, 1, 10));
    MakePlayer(Vector3(0, 0.1f, 0));
    Frames(10);
    ASSERT_TRUE(FirstPersonController::isGrounded);
    GNLInputManager::moveVertical = 1.f;
    int i = 0;
    // Ends on the first frame in the air, which lets the next checks look at the very start of the
    // fall.
    for (; i < 200 && FirstPersonController::isGrounded; ++i)
        Frames(1);
    ASSERT_FALSE(FirstPersonController::isGrounded);
    EXPECT_FLOAT_EQ(controller->moveDirection.y, 0.f);
    EXPECT_TRUE(FirstPersonController::isFalling);
    Frames(1);
    // One further step adds one step of gravity, 9.81 doubled, to a speed that began at 0.
    EXPECT_NEAR(controller->moveDirection.y, -9.81f * 2.f * kStep, 1e-4f);
}

TEST_F(FirstPersonControllerTest, AHardLandingHurtsByTheFallHeight) {
    struct Case {
        float height;
        bool hurts;
    };
    for (const Case c : {Case{2.f, false}, Case{6.f, true}}) {
        Engine::BoxCollider* floor = Box("Floor", Vector3(0, -0.5f, 0), Vector3(40, 1, 40));
        MakePlayer(Vector3(0, c.height, 0));
        MakeHud();
        // A value other than zero, so that the reset caused by damage can be told from no change.
        hud->healthBar.damageTargetPosition = Vector3(5, 0, 5);
        Frames(2);
        float fallen = 0.f;
        for (int i = 0; i < 300 && !FirstPersonController::isGrounded; ++i) {
            // Read before each step because landing sets the distance back to 0; the last value
            // read is the one just before touching down.
            fallen = controller->fallingDist;
            Frames(1);
        }
        ASSERT_TRUE(FirstPersonController::isGrounded);
        // Each unit fallen costs 3.5 health, rounded: 6 units would cost 21 and leave 79. The
        // tolerance of one covers the distance of the final step, which is not read.
        const int expected = c.hurts ? 100 - static_cast<int>(std::nearbyint(fallen * 3.5f)) : 100;
        EXPECT_NEAR(static_cast<float>(character->currentHealth), static_cast<float>(expected), 1.f)
            << c.height;
        EXPECT_EQ(hud->healthBar.damageTargetPosition == Vector3(0, 0, 0), c.hurts);
        EXPECT_EQ(controller->fallingDist, 0.f);
        Engine::DestroyImmediate(player);
        Engine::DestroyImmediate(hud->gameObject());
        Engine::DestroyImmediate(floor->gameObject());
        // Without this the next player would begin with the grounded flag and the input of the
        // last one.
        ResetStatics();
    }
}

TEST_F(FirstPersonControllerTest, OnALadderLookingDownClimbsDownAndLookingUpClimbsUp) {
    struct Case {
        float pitchInput;
        float direction;
    };
    for (const Case c : {Case{-40.f, -1.f}, Case{20.f, 1.f}}) {
        // Spans heights 0 to 20, and the player is placed inside it at 8, with room to climb
        // either way.
        Engine::BoxCollider* ladder = Box("Ladder", Vector3(0, 10, 0), Vector3(4, 20, 4), true);
        TestLadder* rungs = ladder->gameObject()->AddComponent<TestLadder>();
        MakePlayer(Vector3(0, 8.f, 0));
        Frames(3);
        ASSERT_TRUE(FirstPersonController::isClimbing);
        // One frame of look input sets the pitch; it is then zeroed so the view holds still while
        // climbing.
        GNLInputManager::lookVertical = c.pitchInput;
        Frames(1);
        GNLInputManager::lookVertical = 0.f;
        // Forward in both cases, so the pitch alone decides between up and down.
        GNLInputManager::moveVertical = 1.f;
        const float y0 = player->transform()->position().y;
        Frames(50);
        const float dy = player->transform()->position().y - y0;
        // Multiplying by the expected direction turns both cases into the same test for at least
        // half a unit.
        EXPECT_GT(dy * c.direction, 0.5f) << c.pitchInput;
        EXPECT_GT(rungs->steps, 0);
        Engine::DestroyImmediate(player);
        Engine::DestroyImmediate(ladder->gameObject());
        ResetStatics();
    }
}

TEST_F(FirstPersonControllerTest, WalkingIntoALooseBodyPushesItAndAKinematicOneStays) {
    for (const bool kinematic : {false, true}) {
        Engine::BoxCollider* floor = Box("Floor", Vector3(0, -0.5f, 0), Vector3(40, 1, 40));
        Engine::BoxCollider* crate = Box("Crate", Vector3(0, 0.5f, 2.f), Vector3(1, 1, 1));
        // Mass and the kinematic flag are set while inactive, before the body takes part in the
        // simulation.
        crate->gameObject()->SetActive(false);
        Engine::Rigidbody* body = crate->gameObject()->AddComponent<Engine::Rigidbody>();
        body->mass = 2.f;
        body->isKinematic = kinematic;
        crate->gameObject()->SetActive(true);
        MakePlayer(Vector3(0, 0.1f, 0));
        Frames(5);
        GNLInputManager::moveVertical = 1.f;
        Frames(40);
        // The crate starts at z 2 with its near face at 1.5; beyond 2.2 it has clearly been
        // pushed.
        EXPECT_EQ(crate->transform()->position().z > 2.2f, !kinematic)
            << kinematic << " crate " << crate->transform()->position().z << " player "
            << player->transform()->position().z;
        Engine::DestroyImmediate(player);
        Engine::DestroyImmediate(crate->gameObject());
        Engine::DestroyImmediate(floor->gameObject());
        ResetStatics();
    }
}

}  // namespace

namespace {

// Whatever let the player through, a player found under the ground is put back on it and it is logged.
TEST_F(FirstPersonControllerTest, APlayerBelowTheTerrainIsPutBackOnItAndItIsLogged) {
    auto data = std::make_shared<Engine::TerrainData>();
    // Heights are fractions of the 10 units given here, so 0.3 puts the ground at 3 across an area
    // of 32 by 32.
    data->SetResolution(9, Vector3(32, 10, 32));
    for (int z = 0; z < 9; ++z) {
        for (int x = 0; x < 9; ++x)
            data->SetHeight(x, z, 0.3f);
    }
    Engine::GameObject* ground = Engine::GameObject::Create("Terrain");
    // Shifts the terrain by half its size, so it runs from -16 to 16 on both axes.
    ground->transform()->SetPosition(Vector3(-16, 0, -16));
    ground->SetActive(false);
    ground->AddComponent<Engine::Terrain>()->terrainData = data;
    ground->SetActive(true);
    // No collider under the player: it falls straight through the picture of the ground.
    MakePlayer(Vector3(4, 4, 0));
    Engine::Log::Capture log;
    for (int i = 0; i < 200 && !log.Contains(Engine::LogLevel::Warning, "fell below the terrain"); ++i)
        Frames(1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Player fell below the terrain at (4.00, "));
    const Vector3 feet = player->transform()->position();
    EXPECT_NEAR(feet.y, 3.f, 0.2f) << "back on the ground at its height";
    EXPECT_NEAR(feet.x, 4.f, 1e-3f);
    // Exactly one warning: after being put back the player stays up and is not caught again.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1);

    // The terrain's edge holds like a wall: a player past it is back inside by the next step.
    player->transform()->SetPosition(Vector3(25, 3.2f, -30));
    Frames(1);
    const Vector3 kept = player->transform()->position();
    const float radius = controller->m_Controller()->radius;
    // The edge stops the side of the capsule, not its centre, so the player ends one radius inside
    // the border on both axes.
    EXPECT_NEAR(kept.x, 16.f - radius, 1e-3f);
    EXPECT_NEAR(kept.z, -16.f + radius, 1e-3f);
}

}  // namespace
