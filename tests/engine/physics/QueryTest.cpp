/*
 * Checks raycasts, sphere casts and overlap queries against boxes, meshes and terrain: what is
 * hit, at which distance, and which layer and trigger rules filter it. Objects sit at round
 * positions along an axis, so that an expected distance is the centre less half the size. Many
 * queries run with no step after the objects are built, so a collider must be found as soon as it
 * joins the world. The terrain test instead compares two kinds of query with each other.
 */
#include <cmath>

#include "engine/math/RandomGenerator.h"
#include "tests/engine/physics/PhysicsTestWorld.h"

using namespace Engine;

namespace {

class QueryTest : public PhysicsTest::PhysicsTestBase {};

TEST_F(QueryTest, AStepping5p5UnitRayNeverPassesATenthUnitWall) {
    // Wall faces at every 0.05 offset within one step, including faces exactly on a step boundary.
    constexpr float kStepLength = 5.5f;
    // The 111 faces run from 20 to 25.5, one full ray length. Rays start at 0, 5.5, 11, 16.5, 22
    // and so on: the face at 21 is met from 16.5 at distance 4.5, while the face at 22 (i = 40)
    // lies where one ray ends and the next begins, and one of the two has to report it.
    for (int i = 0; i <= 110; ++i) {
        const float face = 20.f + 0.05f * float(i);
        BoxCollider* wall = Box("Wall", Vector3(face + 0.05f, 0, 0), Vector3(0.1f, 10, 10));
        Vector3 at(0, 0.3f, 0.2f);
        bool hitWall = false;
        for (int step = 0; step < 10 && !hitWall; ++step) {
            RaycastHit hit;
            if (Physics::Raycast(at, Vector3(1, 0, 0), hit, kStepLength)) {
                hitWall = hit.collider == wall;
                EXPECT_NEAR(hit.point.x, face, 1e-3f) << "face at " << face;
                // The distance counts from this ray's own start, not from the first one.
                EXPECT_NEAR(hit.distance, face - at.x, 1e-3f);
                EXPECT_NEAR(hit.normal.x, -1.f, 1e-4f);
            }
            at.x += kStepLength;
        }
        EXPECT_TRUE(hitWall) << "the ray passed a wall whose face is at x = " << face;
        DestroyImmediate(wall->gameObject());
    }
}

TEST_F(QueryTest, ReportsTheNearestHitWhateverTheCreationOrder) {
    Box("Far", Vector3(0, 0, 15), Vector3(1, 1, 1));
    Box("Near", Vector3(0, 0, 5), Vector3(1, 1, 1));
    Box("Middle", Vector3(0, 0, 10), Vector3(1, 1, 1));
    RaycastHit hit;
    // The direction has length 2, yet the distance is 4.5 world units, the near face at 5 - 0.5:
    // the direction's length must not scale the result.
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3(0, 0, 2), hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "Near");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_EQ(hit.transform, hit.collider->transform());
    EXPECT_EQ(hit.rigidbody, nullptr);
    // A box has no mesh triangles to name, which -1 stands for.
    EXPECT_EQ(hit.triangleIndex, -1);
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1), 4.4f)) << "max distance ends before it";
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, 0), Vector3(0, 0, -1), hit)) << "nothing behind the origin";
}

TEST_F(QueryTest, LayerMasksAndTheTriggerOptionChooseWhatIsHit) {
    Box("IgnoreRaycast", Vector3(0, 0, 3), Vector3(1, 1, 1), Layers::kIgnoreRaycast);
    Box("Trigger8", Vector3(0, 0, 5), Vector3(1, 1, 1), 8, true);
    Box("Solid9", Vector3(0, 0, 10), Vector3(1, 1, 1), 9);
    Box("Default", Vector3(0, 0, 15), Vector3(1, 1, 1), 0);
    struct Case {
        int mask;
        QueryTriggerInteraction triggers;
        bool globalHitsTriggers;
        const char* expected;  // Null: no hit.
    };
    using Q = QueryTriggerInteraction;
    // The boxes stand in line at z = 3, 5, 10 and 15, so the expected name is the nearest one that
    // passes both filters. UseGlobal follows queriesHitTriggers, while Ignore and Collide override
    // it: Collide finds Trigger8 even with the global off. The default mask passes over the box at
    // 3, which needs its own layer bit or kAllLayers. An empty mask hits nothing, whatever the
    // trigger option.
    const Case cases[] = {
        {Physics::kDefaultRaycastLayers, Q::UseGlobal, true, "Trigger8"},
        {Physics::kDefaultRaycastLayers, Q::Ignore, true, "Solid9"},
        {Physics::kDefaultRaycastLayers, Q::UseGlobal, false, "Solid9"},
        {Physics::kDefaultRaycastLayers, Q::Collide, false, "Trigger8"},
        {Physics::kAllLayers, Q::UseGlobal, true, "IgnoreRaycast"},
        {1 << 2, Q::UseGlobal, true, "IgnoreRaycast"},
        {1 << 9, Q::UseGlobal, true, "Solid9"},
        {1 << 0, Q::UseGlobal, true, "Default"},
        {1 << 8, Q::Ignore, true, nullptr},
        {0, Q::Collide, true, nullptr},
    };
    for (const Case& c : cases) {
        Physics::queriesHitTriggers = c.globalHitsTriggers;
        RaycastHit hit;
        const bool found =
            Physics::Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1), hit, 100.f, c.mask, c.triggers);
        const std::string got = found ? hit.collider->gameObject()->name : "none";
        EXPECT_EQ(got, c.expected ? c.expected : "none")
            << "mask " << c.mask << " triggers " << int(c.triggers);
    }
    // The setting is static, so the last case's value would otherwise carry over into the query
    // below.
    Physics::queriesHitTriggers = true;
    // The object's current layer counts, not the one it joined with.
    GameObject::Find("Trigger8")->layer = Layers::kIgnoreRaycast;
    RaycastHit hit;
    // Both Trigger8 and the box at 3 are now on the layer that the default mask leaves out, so
    // Solid9 at 10 is the nearest left.
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "Solid9");
}

// A closed cube of 12 triangles around `center`.
std::shared_ptr<Mesh> CubeMesh(Vector3 center, float half) {
    auto mesh = std::make_shared<Mesh>();
    // The bits of i choose the signs: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 (binary 101)
    // is center + half * (1, -1, 1).
    for (int i = 0; i < 8; ++i) {
        mesh->vertices.push_back(center +
                                 half * Vector3((i & 1) ? 1 : -1, (i & 2) ? 1 : -1, (i & 4) ? 1 : -1));
    }
    // Two triangles for each face, in the order -z, +z, -y, +y, -x, +x. Renumbering the corners
    // above would break these indices.
    mesh->SetTriangles({0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                        2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3},
                       0);
    return mesh;
}

TEST_F(QueryTest, RaycastAllGivesEachColliderOnceNearestFirst) {
    Box("C", Vector3(0, 0, 12), Vector3(1, 1, 1));
    Add<MeshCollider>(Object("Cube", Vector3(0, 0, 0)),
                      [](MeshCollider& m) { m.sharedMesh = CubeMesh(Vector3(0, 0, 8), 1.f); });
    Box("A", Vector3(0, 0, 4), Vector3(1, 1, 1), 0, true);
    Box("Skipped", Vector3(0, 0, 6), Vector3(1, 1, 1), Layers::kIgnoreRaycast);
    std::vector<RaycastHit> hits;
    // The ray crosses the cube at z = 7 and z = 9, and on both faces it runs through the diagonal
    // shared by two triangles; all of that must come back as one hit at 7. Creation order is C,
    // Cube, A, so the nearest-first order has to come from sorting.
    ASSERT_EQ(Physics::RaycastAll(Vector3(0, 0, 0), Vector3(0, 0, 1), hits), 3);
    EXPECT_EQ(hits[0].collider->gameObject()->name, "A");
    EXPECT_NEAR(hits[0].distance, 3.5f, 1e-3f);
    EXPECT_EQ(hits[1].collider->gameObject()->name, "Cube")
        << "the cube's far side does not make a second hit";
    EXPECT_NEAR(hits[1].distance, 7.f, 1e-3f);
    EXPECT_EQ(hits[2].collider->gameObject()->name, "C");
    // Ignoring triggers drops A and leaves the cube and C.
    EXPECT_EQ(Physics::RaycastAll(Vector3(0, 0, 0), Vector3(0, 0, 1), hits, 100.f,
                                  Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore),
              2);
}

TEST_F(QueryTest, AHitOnTheSecondSubMeshReportsATriangleOfThatSubMesh) {
    // Two quads side by side in the plane z = 0 of a turned, moved object: x < 0 is sub-mesh 0.
    auto mesh = std::make_shared<Mesh>();
    // Vertices 1 and 2 form the edge at x = 0 that both quads share; 0 and 3 belong to the left
    // quad, 4 and 5 to the right one.
    mesh->vertices = {{-2, -1, 0}, {0, -1, 0}, {0, 1, 0}, {-2, 1, 0}, {2, -1, 0}, {2, 1, 0}};
    mesh->SetTriangles({0, 1, 2, 0, 2, 3}, 0);
    mesh->SetTriangles({1, 4, 5, 1, 5, 2}, 1);
    GameObject* wall = Object("Wall", Vector3(5, 0, 0));
    wall->transform()->SetEulerAngles(Vector3(0, 90, 0));  // Local +X now points to world -Z.
    Add<MeshCollider>(wall, [&](MeshCollider& m) { m.sharedMesh = mesh; });
    struct Case {
        float worldZ;
        int subMesh;
    };
    // After the turn local x equals -worldZ: a ray at z = -1.9 meets local x = 1.9 in sub-mesh 1,
    // and one at 0.1 meets local x = -0.1, just inside sub-mesh 0.
    for (const Case c : {Case{-1.f, 1}, Case{1.f, 0}, Case{-1.9f, 1}, Case{0.1f, 0}}) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Vector3(0, 0.5f, c.worldZ), Vector3(1, 0, 0), hit)) << c.worldZ;
        EXPECT_NEAR(hit.distance, 5.f, 1e-3f);
        EXPECT_NEAR(hit.normal.x, -1.f, 1e-4f) << "the normal faces the ray";
        ASSERT_GE(hit.triangleIndex, 0);
        EXPECT_EQ(mesh->SubMeshOfTriangle(hit.triangleIndex), c.subMesh) << "at z " << c.worldZ;
    }
}

TEST_F(QueryTest, SphereCastAndOverlapSphereRespectTheRadius) {
    Box("Target", Vector3(0, 0, 10), Vector3(1, 1, 1));
    struct Cast {
        float offsetX, radius;
        bool hits;
        float distance;
    };
    // The distance is how far the centre travels: the face at 9.5 less a radius of 0.5 gives 9,
    // less a radius of 2 gives 7.5. Sideways the box ends at x = 0.5, so an offset of 1.1 leaves a
    // gap of 0.6, too wide for a radius of 0.5 but not for 0.7. A distance of -1 marks a hit on an
    // edge, where the distance is not checked.
    for (const Cast c : {Cast{0.f, 0.5f, true, 9.f}, Cast{0.9f, 0.5f, true, -1}, Cast{1.1f, 0.5f, false, 0},
                         Cast{1.1f, 0.7f, true, -1}, Cast{0.f, 2.f, true, 7.5f}}) {
        RaycastHit hit;
        const bool found =
            Physics::SphereCast(Vector3(c.offsetX, 0, 0), c.radius, Vector3(0, 0, 1), hit, 20.f);
        EXPECT_EQ(found, c.hits) << "offset " << c.offsetX << " radius " << c.radius;
        if (found && c.distance >= 0.f) {
            EXPECT_NEAR(hit.distance, c.distance, 2e-3f);
        }
        if (found) {
            // At the moment of contact the centre is at (offsetX, 0, distance), and the touched
            // point has to be one radius away from it. This also covers the edge hits.
            EXPECT_NEAR(glm::length(hit.point - Vector3(c.offsetX, 0, hit.distance)), c.radius, 2e-3f)
                << "the hit point lies on the swept sphere";
        }
    }
    RaycastHit hit;
    // The box spans z = 9.5 to 10.5, so a centre at 9.8 is already inside.
    EXPECT_FALSE(Physics::SphereCast(Vector3(0, 0, 9.8f), 0.5f, Vector3(0, 0, 1), hit, 20.f))
        << "a sphere that starts inside does not hit";

    Box("Far", Vector3(4, 0, 0), Vector3(1, 1, 1));
    Box("Near", Vector3(2, 0, 0), Vector3(1, 1, 1), 9, true);
    struct Overlap {
        float radius;
        int mask;
        QueryTriggerInteraction triggers;
        std::vector<std::string> expected;
    };
    // Near's closest face is at x = 1.5 and Far's at 3.5, so radii of 1.4, 1.6 and 3.6 reach none,
    // one and both. The lists are compared in order, and Far, created first, is expected first
    // although it is farther away. The last mask clears bit 9, Near's layer.
    const Overlap overlaps[] = {
        {1.4f, Physics::kDefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, {}},
        {1.6f, Physics::kDefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, {"Near"}},
        {1.6f, Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore, {}},
        {3.6f, Physics::kDefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, {"Far", "Near"}},
        {3.6f, ~(1 << 9), QueryTriggerInteraction::UseGlobal, {"Far"}},
    };
    std::vector<Collider*> found;
    for (const Overlap& o : overlaps) {
        // `found` is reused from case to case, so the call has to replace its contents: the third
        // case expects nothing right after the second has found Near.
        Physics::OverlapSphere(Vector3(0, 0, 0), o.radius, found, o.mask, o.triggers);
        std::vector<std::string> names;
        for (Collider* c : found)
            names.push_back(c->gameObject()->name);
        EXPECT_EQ(names, o.expected) << "radius " << o.radius;
    }
}

TEST_F(QueryTest, ABodylessColliderMovedByItsTransformIsHitWhereItNowIs) {
    GameObject* parent = Object("Rig", Vector3(0, 0, 0));
    BoxCollider* box = Box("Dino", Vector3(0, 0, 5), Vector3(1, 2, 1));
    box->transform()->SetParent(parent->transform());
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1), hit));

    box->transform()->SetPosition(Vector3(10, 0, 5));
    // Without a step in between, this call is what brings the moved transform into the physics
    // world before the next rays.
    Physics::SyncTransforms();
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1), hit));
    ASSERT_TRUE(Physics::Raycast(Vector3(10, 0, 0), Vector3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider, box);

    parent->transform()->SetPosition(Vector3(0, 0, 20));  // Through its parent, found by the next step.
    Steps(1);
    ASSERT_TRUE(Physics::Raycast(Vector3(10, 0, 0), Vector3(0, 0, 1), hit));
    // The parent's move of 20 along z takes the box from z = 5 to 25, and its front face to 24.5.
    EXPECT_NEAR(hit.distance, 24.5f, 1e-3f);
    EXPECT_NEAR(box->bounds().center.z, 25.f, 1e-4f);
}

TEST_F(QueryTest, ARayFromInsideAColliderSkipsItAndBodyPartsReportTheirOwnCollider) {
    Box("Around", Vector3(0, 0, 0), Vector3(2, 2, 2));
    GameObject* body = Object("Body", Vector3(0, 0, 6));
    GameObject* left = Object("Left", Vector3(-1, 0, 6));
    GameObject* right = Object("Right", Vector3(1, 0, 6), 9);
    left->transform()->SetParent(body->transform());
    right->transform()->SetParent(body->transform());
    left->AddComponent<BoxCollider>();
    BoxCollider* rightBox = right->AddComponent<BoxCollider>();
    // The body is added after both child colliders have joined, so they have to become its parts
    // at that point; attachedRigidbody below checks it.
    Rigidbody* rb = Add<Rigidbody>(body, [](Rigidbody& r) { r.useGravity = false; });

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(1, 0, 0), Vector3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider, rightBox);
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_EQ(hit.transform, body->transform()) << "the hit transform is the body's";
    // The part has the default box size, and its front face is at 6 - 0.5 = 5.5.
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f) << "the box around the origin is not hit from inside";
    EXPECT_EQ(rightBox->attachedRigidbody(), rb);
    // The part's own layer 9 decides here, not layer 0 of the object that carries the body.
    EXPECT_FALSE(Physics::Raycast(Vector3(1, 0, 0), Vector3(0, 0, 1), hit, 100.f, ~(1 << 9)))
        << "a part on a masked layer is passed";
}

}  // namespace

namespace {

class TerrainQueryTest : public PhysicsTest::PhysicsTestBase {};

TEST_F(TerrainQueryTest, RaysAndSweepsMeetTheSameTerrainSurface) {
    // Heights run from 4 - 3 = 1 to 4 + 3 = 7, well inside the extent of 12. With the corner at y
    // = -2 the surface lies between -1 and 5 in the world.
    auto data = MakeTerrain(17, Vector3(32, 12, 32), [](float x, float z) {
        return 4.f + 3.f * std::sin(x * 0.4f) * std::cos(z * 0.3f);
    });
    Terrain(data, Vector3(10, -2, -5));
    // A fixed seed, so a failing position can be reproduced.
    RandomGenerator random(5);
    for (int i = 0; i < 60; ++i) {
        // Starts keep 2 m away from the terrain's edges. A ray drops at most 13 m and drifts up to
        // 0.1 m per metre on each axis, so 1.3 m at most, and still lands on the terrain.
        const Vector3 above(10.f + random.Range(2.f, 30.f), 12.f, -5.f + random.Range(2.f, 30.f));
        const Vector3 slanted =
            Vec::Normalized(Vector3(random.Range(-0.1f, 0.1f), -1.f, random.Range(-0.1f, 0.1f)));
        RaycastHit ray, sweep;
        ASSERT_TRUE(Physics::Raycast(above, slanted, ray, 40.f));
        // Bullet's own height field, which bodies and controllers stand on, seen by a thin sweep.
        ASSERT_TRUE(Physics::SphereCast(above, 1e-3f, slanted, sweep, 40.f));
        // The sphere's centre stops about one radius, 1e-3, short of the surface, which is added
        // back before comparing.
        EXPECT_NEAR(ray.distance, sweep.distance + 1e-3f, 3e-3f) << "at " << above.x << ", " << above.z;
        EXPECT_GT(glm::dot(ray.normal, sweep.normal), 0.999f);
    }
    // At a sample the surface is the sample's height exactly.
    RaycastHit hit;
    // 17 samples over 32 m lie 2 m apart, so the terrain point (8, 12) is sample (4, 6). Its
    // stored fraction times 12, less the corner's 2 m, is the world height.
    ASSERT_TRUE(Physics::Raycast(Vector3(10 + 8, 30, -5 + 12), Vector3(0, -1, 0), hit));
    EXPECT_NEAR(hit.point.y, -2.f + data->GetHeight(4, 6) * 12.f, 1e-4f);
}

}  // namespace
