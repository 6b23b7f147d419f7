/*
 * Checks how rigid bodies move: coming to rest, force and torque modes, explosions, constraints,
 * teleports and repeatability. The BodyTest cases make bodies through the fixture's helpers,
 * advance the world with Steps and compare velocities and poses with values worked out by hand.
 * Poses are read both from the body and from its transform, which a step has to keep in agreement.
 * The determinism test stands apart: it builds its own runtime and world twice and compares the
 * results byte by byte.
 */
#include <cmath>
#include <cstring>

#include "tests/engine/physics/PhysicsTestWorld.h"

using namespace Engine;

namespace {

class BodyTest : public PhysicsTest::PhysicsTestBase {};

TEST_F(BodyTest, ABoxDroppedOnTheTerrainComesToRestAndSleeps) {
    auto data = MakeTerrain(33, Vector3(32, 10, 32), [](float x, float z) {
        return 2.f + 0.4f * std::sin(x * 0.2f) + 0.3f * std::cos(z * 0.15f);
    });
    Terrain(data, Vector3(-16, -1, -16));
    Rigidbody* box = DynamicBox("Crate", Vector3(1, 6, 2), Vector3(1, 1, 1));
    // Sampling uses coordinates local to the terrain: world (1, 2) less the origin (-16, -16)
    // gives (17, 18). The origin's height of -1 is then added to get back to world space.
    const float ground = data->SampleHeight(17, 18) - 1.f;
    // 20 steps of 0.02 s are 0.4 s, in which a body falls about 0.8 m at 9.81 m/s², so the box has
    // passed 5.5 but is still well above the ground.
    Steps(20);
    EXPECT_FALSE(box->IsSleeping()) << "still falling";
    EXPECT_LT(box->transform()->position().y, 5.5f) << "the step writes the pose into the transform";
    Steps(280);
    EXPECT_TRUE(box->IsSleeping());
    EXPECT_EQ(world.awakeBodyCount(), 0);
    EXPECT_LT(glm::length(box->velocity()), 0.05f);
    // Resting: its bottom on the ground, within the terrain's slope under a 1 m box.
    EXPECT_NEAR(box->transform()->position().y, ground + 0.5f, 0.15f);
    EXPECT_NEAR(box->position().y, box->transform()->position().y, 1e-5f);
    const Vector3 rested = box->transform()->position();
    Steps(50);
    EXPECT_EQ(box->transform()->position(), rested) << "a sleeping body stays put";
}

TEST_F(BodyTest, ForceModesChangeVelocityByMassAndTime) {
    struct Case {
        ForceMode mode;
        float expectedSpeed;  // After AddForce((4, 0, 0)) on 2 kg and one 0.02 s step.
    };
    // Force gives 4 / 2 kg * 0.02 s = 0.04, Acceleration ignores mass and gives 4 * 0.02 = 0.08,
    // Impulse ignores time and gives 4 / 2 = 2, and VelocityChange ignores both and gives 4.
    for (const Case c : {Case{ForceMode::Force, 0.04f}, Case{ForceMode::Acceleration, 0.08f},
                         Case{ForceMode::Impulse, 2.f}, Case{ForceMode::VelocityChange, 4.f}}) {
        Rigidbody* rb = DynamicBox("Body", Vector3(0, 10, 0), Vector3(1, 1, 1), 2.f);
        rb->useGravity = false;
        rb->AddForce(Vector3(4, 0, 0), c.mode);
        Steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-4f) << "mode " << int(c.mode);
        EXPECT_NEAR(rb->velocity().y, 0.f, 1e-6f) << "gravity was switched off before the force";
        // No new force is added, so a speed that changed here would mean the last one was applied
        // twice.
        Steps(1);
        const float after = rb->velocity().x;
        EXPECT_NEAR(after, c.expectedSpeed, 1e-4f) << "forces last one step only";
        // Each case puts its body in the same place, so the old one has to go first.
        DestroyImmediate(rb->gameObject());
    }
    Rigidbody* kinematic = DynamicBox("Kinematic", Vector3(0, 10, 0), Vector3(1, 1, 1));
    kinematic->isKinematic = true;
    kinematic->AddForce(Vector3(4, 0, 0), ForceMode::VelocityChange);
    Steps(5);
    EXPECT_EQ(kinematic->transform()->position(), Vector3(0, 10, 0))
        << "kinematic bodies ignore forces and gravity";
}

TEST_F(BodyTest, TorquesTurnAboutTheRightAxesWithinTheSpeedLimit) {
    Rigidbody* rb = DynamicBox("Spinner", Vector3(0, 10, 0), Vector3(1, 1, 1));
    rb->useGravity = false;
    rb->angularDrag = 0.f;
    rb->transform()->SetEulerAngles(Vector3(0, 90, 0));  // Its own +X now points along world -Z.
    // Lets the body take over the rotation set on the transform before a torque is given in its
    // own axes.
    Steps(1);
    rb->AddRelativeTorque(Vector3(2, 0, 0), ForceMode::VelocityChange);
    // Read without a step in between: a VelocityChange shows up in the angular velocity at once.
    // The 2 about the body's own X comes out as -2 about world Z.
    EXPECT_NEAR(rb->angularVelocity().x, 0.f, 1e-5f);
    EXPECT_NEAR(rb->angularVelocity().z, -2.f, 1e-5f);
    // Asks for far more spin than the limit is meant to allow; the length is checked after the
    // step.
    rb->AddTorque(Vector3(0, 100, 0), ForceMode::VelocityChange);
    Steps(1);
    EXPECT_LE(glm::length(rb->angularVelocity()), rb->maxAngularVelocity + 1e-4f);
    // Clears the spin so that the next value comes from the impulse alone.
    rb->SetAngularVelocity(Vector3(0, 0, 0));
    rb->AddTorque(Vector3(0, 1, 0), ForceMode::Impulse);
    EXPECT_NEAR(rb->angularVelocity().y, 1.f / rb->inertiaTensor().y, 1e-4f)
        << "an impulse divides by inertia";
}

TEST_F(BodyTest, AnExplosionPushesBodiesAwayWithLiftAndLeavesThoseOutsideItsRadius) {
    struct Case {
        const char* name;
        Vector3 position;
        bool pushed;
    };
    const Case cases[] = {
        {"East", Vector3(3, 0, 0), true},
        {"North", Vector3(0, 0, -2), true},
        {"Far", Vector3(8, 0, 0), false},
        {"Edge", Vector3(0, 0, 5.6f), false},  // Its nearest face at 5.1, just beyond the radius.
    };
    std::vector<Rigidbody*> bodies;
    for (const Case& c : cases) {
        Rigidbody* rb = DynamicBox(c.name, c.position, Vector3(1, 1, 1));
        rb->useGravity = false;
        bodies.push_back(rb);
    }
    Steps(1);
    // Strength 10, centre at the origin, radius 5 and a lift of 1, which acts as if the centre lay
    // 1 m lower.
    for (Rigidbody* rb : bodies)
        rb->AddExplosionForce(10.f, Vector3(0, 0, 0), 5.f, 1.f, ForceMode::Impulse);
    for (size_t i = 0; i < bodies.size(); ++i) {
        const Vector3 v = bodies[i]->velocity();
        const Vector3 away = Vec::Normalized(cases[i].position);
        if (!cases[i].pushed) {
            // Exact equality is meant: a body out of range gets no push at all, and gravity is
            // off.
            EXPECT_EQ(v, Vector3(0, 0, 0)) << cases[i].name;
            continue;
        }
        EXPECT_GT(glm::dot(v, away), 0.5f) << cases[i].name << " moves away";
        EXPECT_GT(v.y, 0.1f) << cases[i].name << " is lifted";
    }
    // East: nearest point (2.5, 0, 0), half the force, along (2.5, 1, 0) from the lowered centre.
    const Vector3 expected = Vec::Normalized(Vector3(2.5f, 1.f, 0.f)) * 5.f;
    // The strength falls off linearly, 10 * (1 - 2.5 / 5) = 5. The direction (2.5, 1, 0) has
    // length 2.69, so the expected velocity is about (4.64, 1.86, 0).
    EXPECT_NEAR(bodies[0]->velocity().x, expected.x, 1e-3f);
    EXPECT_NEAR(bodies[0]->velocity().y, expected.y, 1e-3f);
}

TEST_F(BodyTest, ConstraintsTeleportsAndCollidersAddedLaterShapeTheBody) {
    Box("Floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
    Rigidbody* rb = Add<Rigidbody>(Object("Late", Vector3(0, 3, 0)),
                                   [](Rigidbody& r) { r.constraints = kFreezePositionX | kFreezeRotation; });
    // Pushes along the frozen axis, so that the X check below has something to hold back.
    rb->SetVelocity(Vector3(5, 0, 0));
    Steps(5);
    EXPECT_NEAR(rb->transform()->position().x, 0.f, 1e-5f) << "frozen along X";
    EXPECT_LT(rb->transform()->position().y, 3.f) << "a body without colliders still falls";

    Add<BoxCollider>(rb->gameObject(), [](BoxCollider& b) { b.size = Vector3(1, 1, 1); });
    Steps(100);
    // The floor is 1 m thick around y = -0.5, so its top is at 0 and the 1 m box rests with its
    // centre at 0.5.
    EXPECT_NEAR(rb->transform()->position().y, 0.5f, 0.02f)
        << "the collider added later rests it on the floor";

    rb->transform()->SetPosition(Vector3(0, 5, 4));  // A teleport through the transform.
    // The step must take in the new pose and not write the old one over it. One step from rest
    // drops the body only a few millimetres, so y stays above 4.9.
    Steps(1);
    EXPECT_NEAR(rb->position().z, 4.f, 1e-4f);
    EXPECT_GT(rb->position().y, 4.9f);
}

// Runs a small pile of tumbling boxes and returns every pose, bit for bit.
std::vector<float> RunPile() {
    std::vector<float> poses;
    // Runtime and world are local, so each run starts from an empty scene of its own.
    Runtime runtime;
    PhysicsWorld world;
    runtime.AddModule(&world);
    GameObject* floor = GameObject::Create("Floor");
    floor->transform()->SetPosition(Vector3(0, -0.5f, 0));
    floor->AddComponent<BoxCollider>()->size = Vector3(20, 1, 20);
    std::vector<Rigidbody*> bodies;
    // Offsets and tilts follow from the index alone, with no random numbers, so both runs begin
    // alike. The boxes start 1.1 m apart in height and tumble as they land.
    for (int i = 0; i < 8; ++i) {
        GameObject* go = GameObject::Create("Box");
        go->transform()->SetPosition(
            Vector3(0.3f * float(i % 3), 1.f + 1.1f * float(i), 0.2f * float(i % 2)));
        go->transform()->SetEulerAngles(Vector3(10.f * float(i), 7.f * float(i), 0));
        go->AddComponent<BoxCollider>();
        bodies.push_back(go->AddComponent<Rigidbody>());
    }
    for (int f = 0; f < 150; ++f)
        runtime.Frame(0.02f);
    for (Rigidbody* rb : bodies) {
        const Vector3 p = rb->transform()->position();
        const Quaternion q = rb->transform()->rotation();
        // Seven floats for each body, 56 for the pile, in the order in which the bodies were
        // created.
        poses.insert(poses.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
    }
    return poses;
}

TEST(BodyDeterminism, TwoRunsOfTheSamePileEndBitForBitEqual) {
    // This test has no fixture, so it resets the shared physics settings itself; values left by an
    // earlier test would otherwise enter the runs.
    Physics::ResetSettings();
    const std::vector<float> first = RunPile();
    const std::vector<float> second = RunPile();
    // Fatal on purpose: memcmp takes its length from `first` and would read past the end of a
    // shorter `second`.
    ASSERT_EQ(first.size(), second.size());
    // Compares bits, not values: 0 and -0 count as different here, though == calls them equal.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}

}  // namespace
