/*
 * Drives a CharacterController with Move against boxes, slopes, a ceiling and a sinking body, and
 * checks where it ends up, what its flags say and which touches it reports. The walking tests use
 * Walk, which follows each Move with one physics step and adds a downward push, so that the
 * controller keeps contact with the ground. Expected positions follow from the geometry, such as a
 * wall's face less the radius and the skin width.
 */
#include <cmath>

#include "tests/engine/physics/PhysicsTestWorld.h"

using namespace Engine;

namespace {

class ControllerTest : public PhysicsTest::PhysicsTestBase {
protected:
    // A 2 m controller whose transform sits at its feet.
    CharacterController* Controller(Vector3 feet) {
        return Add<CharacterController>(Object("Player", feet), [](CharacterController& cc) {
            cc.center = Vector3(0, 1, 0);
            cc.radius = 0.5f;
            cc.height = 2.f;
        });
    }
    // `n` physics steps of the player's usual move: `speed` m/s along `direction`, pressed down at 10 m/s.
    int Walk(CharacterController* cc, Vector3 direction, float speed, int n) {
        // Ends up with the flags of the last Move alone, so a touch on an earlier step does not
        // show; n = 0 gives 0.
        int flags = 0;
        for (int i = 0; i < n; ++i) {
            // At 4 m/s one step asks for 4 * 0.02 = 0.08 m forward and 0.2 m down.
            flags = cc->Move(Vec::Normalized(direction) * speed * kStep + Vector3(0, -10.f * kStep, 0));
            Steps(1);
        }
        return flags;
    }
};

TEST_F(ControllerTest, ClimbsAStepLowerThanItsStepOffsetAndStopsAtAHigherOne) {
    struct Case {
        float stepHeight;
        bool climbs;
    };
    // No step offset is set, so these heights bracket the default between 0.25 and 0.45; changing
    // that default can turn a case round.
    for (const Case c : {Case{0.1f, true}, Case{0.25f, true}, Case{0.45f, false}, Case{0.8f, false}}) {
        BoxCollider* floor = Box("Floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
        BoxCollider* step = Box("Step", Vector3(0, c.stepHeight * 0.5f, 3), Vector3(4, c.stepHeight, 2));
        CharacterController* cc = Controller(Vector3(0, 0.2f, 0));
        // 50 steps of 0.08 m ask for 4 m along z. The step's front face is at 3 - 1 = 2, so a
        // climbing controller ends well onto it and a blocked one stops a radius and a skin width
        // short.
        Walk(cc, Vector3(0, 0, 1), 4.f, 50);
        const Vector3 feet = cc->transform()->position();
        EXPECT_TRUE(cc->isGrounded()) << c.stepHeight;
        if (c.climbs) {
            EXPECT_GT(feet.z, 2.5f) << "on top of the " << c.stepHeight << " m step";
            EXPECT_NEAR(feet.y, c.stepHeight + cc->skinWidth, 0.03f);
        } else {
            EXPECT_NEAR(feet.z, 2.f - cc->radius - cc->skinWidth, 0.03f)
                << "in front of the " << c.stepHeight << " m step";
            EXPECT_NEAR(feet.y, cc->skinWidth, 0.03f);
            EXPECT_TRUE(cc->collisionFlags() & kCollisionSides);
        }
        DestroyImmediate(floor->gameObject());
        DestroyImmediate(step->gameObject());
        DestroyImmediate(cc->gameObject());
    }
}

TEST_F(ControllerTest, StopsAtAWallSlidesAlongItAndReportsEachTouch) {
    Box("Floor", Vector3(0, -0.5f, 0), Vector3(40, 1, 40));
    BoxCollider* wall = Box("Wall", Vector3(2, 1.5f, 0), Vector3(1, 3, 40));
    CharacterController* cc = Controller(Vector3(0, 0.1f, 0));
    auto* log = cc->gameObject()->AddComponent<PhysicsTest::ContactLog>();
    // The direction is normalised, so 5 m/s splits into 3.54 along x and 3.54 along z. The wall's
    // face at 2 - 0.5 = 1.5 stops the x part, while z goes on for the whole second and reaches
    // about 3.5.
    const int flags = Walk(cc, Vector3(1, 0, 1), 5.f, 50);
    const Vector3 feet = cc->transform()->position();
    EXPECT_NEAR(feet.x, 1.5f - cc->radius - cc->skinWidth, 0.02f) << "held off the wall by its skin";
    EXPECT_GT(feet.z, 3.f) << "the blocked part of the move turned into sliding";
    EXPECT_EQ(flags, kCollisionSides | kCollisionBelow);
    EXPECT_NEAR(glm::length(cc->velocity()), 5.f * std::sqrt(0.5f), 0.05f)
        << "only the sliding part moves it";
    bool touchedWall = false;
    for (const ControllerColliderHit& hit : log->controllerHits) {
        // The controller also touches the floor, whose normal and point would fail the checks
        // below.
        if (hit.collider != wall)
            continue;
        touchedWall = true;
        EXPECT_NEAR(hit.normal.x, -1.f, 1e-3f);
        EXPECT_NEAR(hit.point.x, 1.5f, 1e-3f);
        EXPECT_EQ(hit.controller, cc);
        EXPECT_NEAR(glm::length(hit.moveDirection), 1.f, 1e-4f);
    }
    EXPECT_TRUE(touchedWall);
}

TEST_F(ControllerTest, IsGroundedOnGentleTerrainAndSlidesOffSlopesSteeperThanItsLimit) {
    struct Case {
        float degrees;
        bool grounded;
    };
    // The slope limit is left at its default too, which has to lie between 40 and 55 degrees for
    // these cases.
    for (const Case c :
         {Case{0.f, true}, Case{20.f, true}, Case{40.f, true}, Case{55.f, false}, Case{70.f, false}}) {
        const float rise = std::tan(c.degrees * Mathf::Deg2Rad);
        // The highest sample is 0.5 + 32 * rise, so an extent of 32 * rise + 1 keeps every stored
        // fraction below 1 at any of these angles.
        auto data =
            MakeTerrain(33, Vector3(32, 32 * rise + 1, 32), [&](float x, float) { return 0.5f + x * rise; });
        TerrainCollider* terrain = Terrain(data, Vector3(-16, 0, -16));
        // The corner at x = -16 puts world x = 0 at terrain x = 16.
        const float groundY = 0.5f + 16.f * rise;
        CharacterController* cc = Controller(Vector3(0, groundY + 0.3f, 0));
        for (int i = 0; i < 30; ++i) {
            cc->Move(Vector3(0, -10.f * kStep, 0));
            Steps(1);
        }
        const Vector3 feet = cc->transform()->position();
        EXPECT_EQ(cc->isGrounded(), c.grounded) << c.degrees << " degrees";
        if (c.grounded) {
            EXPECT_NEAR(feet.x, 0.f, 0.05f) << "stands still on " << c.degrees << " degrees";
        } else {
            // The ground rises along +x, so downhill is -x.
            EXPECT_LT(feet.x, -0.5f) << "slides down " << c.degrees << " degrees";
            EXPECT_TRUE(cc->collisionFlags() & kCollisionSides);
        }
        DestroyImmediate(terrain->gameObject());
        DestroyImmediate(cc->gameObject());
    }
}

TEST_F(ControllerTest, HitsCeilingsAndItsCapsuleChangesAtRunTime) {
    Box("Floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
    Box("Ceiling", Vector3(0, 3.f, 0), Vector3(20, 1, 20));
    CharacterController* cc = Controller(Vector3(0, 0.1f, 0));
    // No physics step runs in this test, so moves and shape changes must show in the raycasts
    // without one. The ceiling's underside is at 3 - 0.5 = 2.5, which leaves the feet of a 2 m
    // capsule at 0.5 less the skin.
    EXPECT_EQ(cc->Move(Vector3(0, 1, 0)), kCollisionAbove);
    EXPECT_NEAR(cc->transform()->position().y, 0.5f - cc->skinWidth, 1e-3f);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(3, 1.f, 0), Vector3(-1, 0, 0), hit));
    EXPECT_EQ(hit.collider, cc) << "rays hit the controller";
    cc->height = 1.f;  // Crouched: half as tall, centre lowered with it.
    cc->center = Vector3(0, 0.5f, 0);
    EXPECT_EQ(cc->Move(Vector3(0, -1, 0)), kCollisionBelow);
    // The crouched capsule now ends about 1 m above the floor, so this ray passes over it; at its
    // old height of 2 m it would be hit.
    EXPECT_FALSE(Physics::Raycast(Vector3(3, 1.2f, 0), Vector3(-1, 0, 0), hit));
    const float middle = cc->transform()->position().y + 0.5f;
    ASSERT_TRUE(Physics::Raycast(Vector3(3, middle, 0), Vector3(-1, 0, 0), hit));
    // A height of 1 with a radius of 0.5 makes the capsule a sphere. The ray through its centre
    // meets it at x = 0.5, hence 3 - 0.5.
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
}

}  // namespace

// A dinosaur's body leaning over the player pushes the capsule down; the ground must hold it.
TEST_F(ControllerTest, StaysOnTheTerrainWhileABodyAboveItPressesItDown) {
    struct Case {
        float sideways;  ///< The body's offset from the player, metres.
        float overlap;   ///< How far its underside reaches down into the player's capsule.
    };
    for (const Case c : {Case{0.f, 0.6f}, Case{0.3f, 1.0f}, Case{0.6f, 1.4f}}) {
        auto data =
            MakeTerrain(17, Vector3(16, 4, 16), [](float x, float z) { return 1.f + 0.05f * (x + z); });
        TerrainCollider* terrain = Terrain(data, Vector3(-8, 0, -8));
        // World (0, 0) is terrain (8, 8), so the ground there is 1 + 0.05 * 16 = 1.8.
        const float groundY = 1.f + 0.05f * 16.f;
        CharacterController* cc = Controller(Vector3(0, groundY + 0.08f, 0));
        // The body lies on its side, its underside one radius (0.8) below its centre. That puts
        // the underside at groundY + 2 - overlap, so an overlap of 0.6 leaves 1.4 m of room for a
        // 2 m controller.
        GameObject* body = Object("Dinosaur", Vector3(c.sideways, groundY + 2.f + 0.8f - c.overlap, 0));
        Add<CapsuleCollider>(body, [](CapsuleCollider& capsule) {
            capsule.radius = 0.8f;
            capsule.height = 4.f;
            capsule.direction = 2;
        });
        Add<Rigidbody>(body, [](Rigidbody& rb) { rb.isKinematic = true; });
        Steps(1);
        // The body sinks 0.6 m in all. With an overlap of 1.4 its underside goes from 0.6 m above
        // groundY down to groundY itself.
        for (int i = 0; i < 60; ++i) {
            // Pressing on: the body sinks a little further onto the player every step.
            body->transform()->SetPosition(body->transform()->position() - Vector3(0, 0.01f, 0));
            Walk(cc, Vector3(1, 0, 0), 0.5f, 1);
        }
        const Vector3 feet = cc->transform()->position();
        // Worked out again under the feet, which have moved by now; adding 8 turns world into
        // terrain coordinates. The bounds below reject both sinking into the ground and being
        // thrown up high.
        const float ground = 1.f + 0.05f * (feet.x + 8.f + feet.z + 8.f);
        EXPECT_GT(feet.y, ground - 0.05f) << "sideways " << c.sideways << ", overlap " << c.overlap;
        EXPECT_LT(feet.y, ground + 1.5f) << "sideways " << c.sideways << ", overlap " << c.overlap;
        DestroyImmediate(terrain->gameObject());
        DestroyImmediate(cc->gameObject());
        DestroyImmediate(body);
    }
}
