/*
 * Runs a turret against one player for ten frames and checks the health lost, the shots fired and
 * the aim. CountingGun takes the gun's place behind ITrigger, and its count must equal the points
 * drained. Each case builds its own player and turret and clears the world afterwards.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/creatures/ITrigger.h"
#include "game/creatures/demage_player.h"
#include "tests/game/creatures/CreatureWorld.h"

using namespace CreatureTest;
using Quorvane::demage_player;

namespace {

// Counts the trigger pulls of a turret's gun.
class CountingGun final : public Engine::Behaviour, public Quorvane::ITrigger {
public:
    int shots = 0;
    void StartShooting() override { ++shots; }
    static void Describe(Engine::TypeInfo<CountingGun>&) {}
};

class demage_playerTest : public CreatureWorld {
protected:
    // AddTurret can only add component types that are registered by then.
    demage_playerTest() {
        Engine::RegisterPhysicsComponents(Engine::Registry::Global());
        Engine::Registry::Global().Register<CountingGun>("CountingGun");
        runtime.AddModule(&physics, 10);
    }
    // The physics world belongs to this class and dies before the inherited runtime, so the
    // colliders are destroyed here while it still exists.
    ~demage_playerTest() override { runtime.DestroyAllObjects(); }

    // A turret as the demo builds it: the aim on the root, its collider and its gun on children.
    demage_player* AddTurret(Vector3 at) {
        Engine::GameObject* go = Engine::GameObject::Create("Turret");
        go->transform()->SetPosition(at);
        Engine::GameObject* base = Engine::GameObject::Create("Base");
        base->transform()->SetParent(go->transform(), false);
        base->AddComponent<Engine::BoxCollider>();
        Engine::GameObject* gun = Engine::GameObject::Create("Gun");
        gun->transform()->SetParent(go->transform(), false);
        gun->AddComponent<CountingGun>();
        // Added last, when the collider and the gun are already in place below it.
        return go->AddComponent<demage_player>();
    }
    static int Shots(demage_player* t) { return t->GetComponentInChildren<CountingGun>()->shots; }

    Engine::PhysicsWorld physics;
};

TEST_F(demage_playerTest, DrainsALivingPlayerWithin100UnitsEveryFrame) {
    struct Case {
        const char* what;
        float distance;
        int health;
        int drained;
    };
    // The limit itself is outside: at 99 units ten frames take 10 points, at 100 none.
    const Case cases[] = {
        {"99 units: 1 a frame", 99.f, 100, 10},
        {"100 units: out of reach", 100.f, 100, 0},
        {"a dead player is left alone", 5.f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AddPlayer(Vector3(c.distance, 0.f, 0.f));
        health->current = c.health;
        demage_player* turret = AddTurret(Vector3(0.f));
        for (int i = 0; i < 10; ++i)
            runtime.Frame(kDt);
        EXPECT_EQ(c.health - health->current, c.drained);
        EXPECT_EQ(Shots(turret), c.drained) << "the gun fires with every drained point";
        if (c.drained > 0) {
            // The player stands along +X, so a turret facing it has forward.x = 1. The cases
            // without a drain promise no aim.
            EXPECT_NEAR(turret->transform()->forward().x, 1.f, 1e-4f) << "turned to the player";
        }
        runtime.DestroyAllObjects();
    }
}

}  // namespace
