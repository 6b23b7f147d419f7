/*
 * Checks which trigger and collision callbacks reach each side of a contact, in what order and
 * with what data. One test loads its scene from a file; the others build objects by hand and
 * attach a ContactLog before stepping. After a fixed number of steps they compare the log's
 * strings or stored collisions exactly. A test keeps one world throughout, so the loops destroy
 * what they made before the next case.
 */
#include "engine/io/AssetPaths.h"
#include "engine/io/SceneLoader.h"
#include "tests/engine/physics/PhysicsTestWorld.h"

using namespace Engine;
using PhysicsTest::ContactLog;

namespace {

// Moves its controller by `motion` every fixed step, as the player's controller does.
class Walker : public Behaviour {
public:
    Vector3 motion{0, 0, 0};
    int moves = 0;
    void FixedUpdate() override {
        GetComponent<CharacterController>()->Move(motion);
        ++moves;
    }
    static void Describe(TypeInfo<Walker>& t) { t.Field("motion", &Walker::motion); }
};

class ContactTest : public PhysicsTest::PhysicsTestBase {
protected:
    // Has to run before LoadSceneFileNow, so that a scene can refer to Walker by name; the base
    // constructor has already registered ContactLog.
    ContactTest() { Registry::Global().Register<Walker>("Walker"); }

    static ContactLog* Log(const char* name) { return GameObject::Find(name)->GetComponent<ContactLog>(); }
};

using Calls = std::vector<std::string>;

TEST_F(ContactTest, WalkingAControllerThroughATriggerGivesOneEnterAndOneExit) {
    AssetPaths::SetRoots({QUORVANE_TEST_FIXTURES});
    SceneLoader loader(runtime);
    ASSERT_TRUE(loader.LoadSceneFileNow("physics/trigger_walk.json"));
    // 100 steps are 2 s of simulated time. The exact comparison below also shows that no second
    // Enter comes while the controller stays inside.
    Steps(100);
    auto* cc = GameObject::Find("Player")->GetComponent<CharacterController>();
    EXPECT_GT(cc->transform()->position().z, 9.f) << "it walked past the gate";
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_EQ(Log("Player")->calls, (Calls{"Player:Enter:Gate", "Player:Exit:Gate"}));
    EXPECT_EQ(Log("Gate")->calls, (Calls{"Gate:Enter:Player", "Gate:Exit:Player"}));
}

TEST_F(ContactTest, ACollisionReportsItsRelativeSpeedOncePerSide) {
    struct Case {
        const char* name;
        Vector3 startA, velocityA;
        bool bIsBody;
        Vector3 startB, velocityB;
        bool gravity;
        float speed, tolerance;
    };
    // The expected speed is the length of the velocity difference: 3 - (-4) = 7 head on. In the
    // drop, A's underside starts at 1.75 - 0.5 = 1.25 and B's top is at 0, so A lands at about
    // sqrt(2 * 9.81 * 1.25) = 4.95 m/s. One step of gravity changes that by about 0.2, hence the
    // wide tolerance.
    const Case cases[] = {
        {"into a wall", {0, 5, 0}, {0, 0, 10}, false, {0, 5, 3}, {}, false, 10.f, 1e-3f},
        {"head on", {0, 5, 0}, {0, 0, 3}, true, {0, 5, 3}, {0, 0, -4}, false, 7.f, 1e-3f},
        {"dropped 1.25 m", {0, 1.75f, 0}, {}, false, {0, -0.5f, 0}, {}, true, 4.95f, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rigidbody* a = DynamicBox("A", c.startA, Vector3(1, 1, 1));
        a->useGravity = c.gravity;
        a->SetVelocity(c.velocityA);
        GameObject* b = c.bIsBody ? DynamicBox("B", c.startB, Vector3(1, 1, 1))->gameObject()
                                  : Box("B", c.startB, Vector3(c.gravity ? 20.f : 4.f, 1, 1))->gameObject();
        if (c.bIsBody) {
            // B must float as A does here; falling on its own would add vertical speed to the
            // expected 7.
            b->GetComponent<Rigidbody>()->useGravity = false;
            b->GetComponent<Rigidbody>()->SetVelocity(c.velocityB);
        }
        auto* logA = a->gameObject()->AddComponent<ContactLog>();
        auto* logB = b->AddComponent<ContactLog>();
        Steps(40);
        ASSERT_EQ(logA->collisions.size(), 1u);
        ASSERT_EQ(logB->collisions.size(), 1u);
        const Collision& seenByA = logA->collisions[0];
        EXPECT_EQ(seenByA.gameObject, b);
        EXPECT_NEAR(glm::length(seenByA.relativeVelocity), c.speed, c.tolerance);
        EXPECT_NEAR(glm::length(logB->collisions[0].relativeVelocity), c.speed, c.tolerance);
        ASSERT_GT(seenByA.contactCount, 0);
        // Taken from the start positions, since A may have bounced by now: the drop gives (0,
        // 2.25, 0), so straight up.
        const Vector3 towardA = Vec::Normalized(c.startA - c.startB);
        EXPECT_GT(glm::dot(seenByA.contacts()[0].normal, towardA), 0.9f) << "A's normal points from B to A";
        DestroyImmediate(a->gameObject());
        DestroyImmediate(b);
        Steps(1);
    }
}

TEST_F(ContactTest, AColliderDisabledDeactivatedOrDestroyedEndsItsOverlapWithAnExit) {
    enum class End { DisableCollider, DeactivateZone, DestroyVisitor };
    struct Case {
        End end;
        Calls visitor, zone;
    };
    // The two sides can differ. A deactivated zone gets no Exit of its own, while the visitor
    // still does; once the visitor is destroyed, the zone's Exit carries a null collider. The
    // empty visitor list in the last row is not compared.
    const Case cases[] = {
        {End::DisableCollider,
         {"Visitor:Enter:Zone", "Visitor:Exit:Zone"},
         {"Zone:Enter:Visitor", "Zone:Exit:Visitor"}},
        {End::DeactivateZone, {"Visitor:Enter:Zone", "Visitor:Exit:Zone"}, {"Zone:Enter:Visitor"}},
        {End::DestroyVisitor, {}, {"Zone:Enter:Visitor", "Zone:Exit:null"}},
    };
    for (const Case& c : cases) {
        BoxCollider* zone = Box("Zone", Vector3(0, 0, 0), Vector3(4, 4, 4), 0, true);
        auto* zoneLog = zone->gameObject()->AddComponent<ContactLog>();
        Rigidbody* visitor = DynamicBox("Visitor", Vector3(0, 0, 0), Vector3(1, 1, 1));
        visitor->isKinematic = true;
        auto* visitorLog = visitor->gameObject()->AddComponent<ContactLog>();
        Steps(2);
        switch (c.end) {
            case End::DisableCollider:
                zone->SetEnabled(false);
                break;
            case End::DeactivateZone:
                zone->gameObject()->SetActive(false);
                break;
            case End::DestroyVisitor:
                Destroy(visitor->gameObject());
                break;
        }
        Steps(5);
        EXPECT_EQ(zoneLog->calls, c.zone) << int(c.end);
        // The visitor's log went away with its object, so the pointer must not be read in that
        // case.
        if (c.end != End::DestroyVisitor) {
            EXPECT_EQ(visitorLog->calls, c.visitor) << int(c.end);
        }
        DestroyImmediate(zone->gameObject());
        if (c.end != End::DestroyVisitor)
            DestroyImmediate(visitor->gameObject());
    }
}

TEST_F(ContactTest, TriggersNeedAMoverAndLayersThatCollide) {
    BoxCollider* zone = Box("Zone", Vector3(0, 0, 0), Vector3(2, 2, 2), 0, true);
    auto* zoneLog = zone->gameObject()->AddComponent<ContactLog>();
    BoxCollider* statue = Box("Statue", Vector3(-5, 0, 0), Vector3(1, 1, 1));
    Rigidbody* cart = DynamicBox("Cart", Vector3(-5, 0, 3), Vector3(1, 1, 1));
    cart->isKinematic = true;
    // Both boxes go from x = -5 to 5 in strides of 0.5 m. Half widths of 1 and 0.5 overlap while
    // |x| < 1.5, so from i = 8 to i = 12. The statue has no Rigidbody and must stay out of the
    // log; the cart, though kinematic, counts as a mover.
    for (int i = 0; i <= 20; ++i) {
        statue->transform()->SetPosition(Vector3(-5.f + 0.5f * float(i), 0, 0));
        cart->MovePosition(Vector3(-5.f + 0.5f * float(i), 0, 0.5f));
        Steps(1);
    }
    EXPECT_EQ(zoneLog->calls, (Calls{"Zone:Enter:Cart", "Zone:Exit:Cart"}))
        << "two static colliders raise nothing";

    struct Case {
        bool ignored;
        bool restsOnFloor;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        Physics::IgnoreLayerCollision(8, 9, c.ignored);
        // Set as (8, 9) but read as (9, 8): the order of the pair must not matter.
        EXPECT_EQ(Physics::GetIgnoreLayerCollision(9, 8), c.ignored);
        BoxCollider* floor = Box("Floor", Vector3(0, -10.5f, 0), Vector3(10, 1, 10), 9);
        Rigidbody* rb = DynamicBox("Faller", Vector3(0, -8, 0), Vector3(1, 1, 1));
        rb->gameObject()->layer = 8;
        // The floor's top is at -10, so a resting faller has its centre near -9.5. Without the
        // floor it drops about 7 m in these 1.2 s, far past the -10.5 limit.
        Steps(60);
        EXPECT_EQ(rb->transform()->position().y > -10.5f, c.restsOnFloor) << "ignored " << c.ignored;
        DestroyImmediate(floor->gameObject());
        DestroyImmediate(rb->gameObject());
    }
}

}  // namespace
