/*
 * Loads the yard scene into a running Runtime and follows navigation from end to end: the surface
 * bakes from the colliders during the first frame, agents settle on the mesh and walk, and later
 * loads use the cache. The fixture registers the component types and adds the system as a module
 * before any scene is loaded. LoadYard can be called repeatedly within a test; the cache folder
 * survives those calls and is removed only at the start and end of the test.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/core/Runtime.h"
#include "engine/io/SceneLoader.h"
#include "engine/nav/NavComponents.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/reflect/Registry.h"

using namespace Engine;

namespace {

const std::string kYard = std::string(QUORVANE_TEST_FIXTURES) + "/nav/yard.json";

NavMeshSystemSettings WithCache(const std::filesystem::path& folder) {
    NavMeshSystemSettings s;
    s.cacheFolder = folder.string();
    return s;
}

class NavMeshSceneTest : public ::testing::Test {
protected:
    NavMeshSceneTest()
        : folder(std::filesystem::path(testing::TempDir()) / ("navscene-" + std::to_string(::getpid()))),
          system(WithCache(folder)) {
        std::filesystem::remove_all(folder);
        RegisterNavComponents(Registry::Global());
        RegisterPhysicsComponents(Registry::Global());
        runtime.AddModule(&system);
    }
    ~NavMeshSceneTest() override { std::filesystem::remove_all(folder); }

    // Loads the yard in place of what runs and runs its first frame, in which the surface bakes.
    NavMeshSurface* LoadYard(const std::function<void()>& beforeFirstFrame = {}) {
        // Roots are gathered first and destroyed afterwards, so the set of objects does not change
        // while ForEachObject walks it.
        std::vector<GameObject*> roots;
        runtime.ForEachObject([&](GameObject* go) {
            if (!go->transform()->parent())
                roots.push_back(go);
        });
        for (GameObject* go : roots)
            DestroyImmediate(go);
        EXPECT_TRUE(loader.LoadSceneFileNow(kYard));
        // The one moment when a test can alter the loaded scene and still have the change go into
        // the bake, which happens in the frame below.
        if (beforeFirstFrame)
            beforeFirstFrame();
        runtime.Frame(1 / 60.f);
        GameObject* nav = GameObject::Find("Navigation");
        return nav ? nav->GetComponent<NavMeshSurface>() : nullptr;
    }
    static NavMeshAgent* Agent(const char* name) {
        return GameObject::Find(name)->GetComponent<NavMeshAgent>();
    }

    // The order of these members matters. `system` takes its settings from `folder`, and `loader`
    // refers to `runtime`. Destruction runs backwards, so the runtime goes before the system it
    // holds as a module.
    std::filesystem::path folder;
    NavMeshSystem system;
    Runtime runtime;
    SceneLoader loader{runtime};
};

TEST_F(NavMeshSceneTest, TheYardBakesFromItsMarkedCollidersAndRaptorsDropOntoTheFloor) {
    NavMeshSurface* surface = LoadYard();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->lastOutcome(), NavMeshCacheOutcome::Built);
    ASSERT_TRUE(system.hasMesh());

    struct Probe {
        const char* what;
        Vector3 at;
        bool walkable;
    };
    const Probe probes[] = {
        {"open floor", Vector3(5.f, 0.f, -12.f), true},
        {"under the wall", Vector3(3.f, 0.f, 0.f), false},
        {"under the pillar", Vector3(-12.f, 0.f, 8.f), false},
        {"in the trigger gate", Vector3(12.f, 0.f, 8.f), true},
        {"under the crate that moves", Vector3(12.f, 0.f, -8.f), true},
    };
    // With a reach of only 0.3 the query cannot slide over to open floor beside an obstacle, so a
    // miss means a hole at that spot. The trigger and the moving crate must leave none.
    for (const Probe& p : probes) {
        NavMeshHit hit;
        EXPECT_EQ(NavMesh::SamplePosition(p.at, hit, 0.3f), p.walkable) << p.what;
    }

    NavMeshAgent* raptor = Agent("Raptor");
    EXPECT_EQ(raptor->speed, 8.f);
    EXPECT_EQ(raptor->stoppingDistance, 1.5f);
    EXPECT_EQ(raptor->radius, 0.6f);
    EXPECT_NEAR(raptor->transform()->position().y, 0.1f, 0.02f)
        << "dropped from 23 m onto the floor, base offset 0.1";
    NavMeshAgent* second = Agent("Raptor2");
    EXPECT_NEAR(second->transform()->position().y, 0.f, 0.02f);
    const Vector3 p2 = second->transform()->position();
    EXPECT_GT(glm::distance(Vector2(p2.x, p2.z), Vector2(-12.f, 8.f)), 1.5f) << "stands beside the pillar";

    raptor->SetDestination(Vector3(0.f, 0.f, 6.f));
    second->SetDestination(Vector3(0.f, 0.f, -12.f));
    // Allows up to 600 frames, 10 s of game time, and stops as soon as the path is used up.
    for (int i = 0; i < 600 && raptor->hasPath(); ++i)
        runtime.Frame(1 / 60.f);
    EXPECT_FALSE(raptor->hasPath());
    const Vector3 end = raptor->transform()->position();
    // The agent may halt its stopping distance of 1.5 short of the goal; 0.2 is tolerance. Height
    // is left out of the measure.
    EXPECT_LE(glm::distance(Vector2(end.x, end.z), Vector2(0.f, 6.f)), 1.5f + 0.2f);
    EXPECT_EQ(second->transform()->position(), p2) << "stopped in the scene file, it waits";
}

TEST_F(NavMeshSceneTest, ReloadingReadsTheCacheAndAMovedWallBakesAgain) {
    ASSERT_EQ(LoadYard()->lastOutcome(), NavMeshCacheOutcome::Built);
    // Same sources and same folder as the load above, so the file written there is found.
    ASSERT_EQ(LoadYard()->lastOutcome(), NavMeshCacheOutcome::Loaded);
    // The wall moves before the bake, so the sources hash differently and the cached mesh does not
    // apply.
    NavMeshSurface* moved =
        LoadYard([] { GameObject::Find("Ruins/Wall")->transform()->SetPosition(Vector3(0, 1.5f, 5)); });
    EXPECT_EQ(moved->lastOutcome(), NavMeshCacheOutcome::Built);
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition(Vector3(3.f, 0.f, 0.f), hit, 0.3f)) << "the old wall's place is open";
    EXPECT_FALSE(NavMesh::SamplePosition(Vector3(3.f, 0.f, 5.f), hit, 0.3f));
}

}  // namespace
