/*
 * Supplies the fixture that the physics tests derive from: a runtime with a physics world, helpers
 * that build colliders, bodies and terrains in one call, and a component that records contact
 * callbacks. A test builds its objects, advances time through Steps, then checks positions, query
 * results or the log. The component helpers rest on Add, which does the setup while the object is
 * inactive. Runtime and world are members, so each test gets a new pair.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/geometry/Mesh.h"
#include "engine/geometry/TerrainData.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ControllerColliderHit.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/reflect/Registry.h"

namespace PhysicsTest {

// Writes every contact callback of its object as "object:Callback:other".
class ContactLog : public Engine::Behaviour {
public:
    std::vector<std::string> calls;
    // Held as copies, so that a test can read them after the step that raised them.
    std::vector<Engine::Collision> collisions;
    std::vector<Engine::ControllerColliderHit> controllerHits;

    void OnTriggerEnter(Engine::Collider* other) override { Note("Enter", other); }
    void OnTriggerExit(Engine::Collider* other) override { Note("Exit", other); }
    void OnCollisionEnter(const Engine::Collision& c) override {
        collisions.push_back(c);
        Note("Collision", c.collider);
    }
    void OnControllerColliderHit(const Engine::ControllerColliderHit& hit) override {
        // Left out of `calls`: a walking controller can touch the floor step after step, which
        // would upset tests that compare `calls` exactly.
        controllerHits.push_back(hit);
    }

    static void Describe(Engine::TypeInfo<ContactLog>&) {}

private:
    void Note(const char* what, Engine::Collider* other) {
        // An exit can arrive with a null collider once the other object is destroyed, giving for
        // example "Zone:Exit:null".
        calls.push_back(gameObject()->name + ":" + what + ":" + (other ? other->gameObject()->name : "null"));
    }
};

// A runtime with a physics world stepping at the fixed 0.02 s; frames of 0.02 s run one step each.
class PhysicsTestBase : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;

    PhysicsTestBase() {
        // Physics settings are static and shared between tests, so the reset comes before anything
        // is built.
        Engine::Physics::ResetSettings();
        Engine::RegisterPhysicsComponents(Engine::Registry::Global());
        Engine::Registry::Global().Register<ContactLog>("ContactLog");
        runtime.AddModule(&world);
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            runtime.Frame(kStep);
    }

    static Engine::GameObject* Object(const std::string& name, Engine::Vector3 position, int layer = 0) {
        Engine::GameObject* go = Engine::GameObject::Create(name);
        go->transform()->SetPosition(position);
        go->layer = layer;
        return go;
    }

    // Adds a component set up by `setup` before it joins the world, as a scene load does.
    template <class T, class F>
    static T* Add(Engine::GameObject* go, F setup) {
        // Remembered so that an object that was inactive stays inactive. SetActive works on the
        // whole object, so components added earlier are switched off and on as well.
        const bool active = go->activeSelf();
        go->SetActive(false);
        T* c = go->AddComponent<T>();
        // Runs before Add returns, so a setup lambda may capture the caller's locals by reference.
        setup(*c);
        go->SetActive(active);
        return c;
    }

    static Engine::BoxCollider* Box(const std::string& name, Engine::Vector3 position, Engine::Vector3 size,
                                    int layer = 0, bool trigger = false) {
        return Add<Engine::BoxCollider>(Object(name, position, layer), [&](Engine::BoxCollider& b) {
            b.size = size;
            b.isTrigger = trigger;
        });
    }

    static Engine::Rigidbody* DynamicBox(const std::string& name, Engine::Vector3 position,
                                         Engine::Vector3 size, float mass = 1.f) {
        Engine::GameObject* go = Object(name, position);
        // The collider goes on before the body, so the shape already has its size when the
        // Rigidbody becomes active.
        Add<Engine::BoxCollider>(go, [&](Engine::BoxCollider& b) { b.size = size; });
        return Add<Engine::Rigidbody>(go, [&](Engine::Rigidbody& rb) { rb.mass = mass; });
    }

    // A terrain of `resolution`² samples over `extent` metres whose height is `heightAt(x, z)` in metres.
    template <class F>
    static std::shared_ptr<Engine::TerrainData> MakeTerrain(int resolution, Engine::Vector3 extent,
                                                            F heightAt) {
        auto data = std::make_shared<Engine::TerrainData>();
        data->SetResolution(resolution, extent);
        for (int z = 0; z < resolution; ++z) {
            for (int x = 0; x < resolution; ++x) {
                // Dividing by resolution - 1 puts the last sample on the far edge: 17 samples over
                // 32 m lie 2 m apart, so x = 4 is at 8 m. The resolution must be at least 2, or
                // this divides by zero.
                const float wx = extent.x * float(x) / float(resolution - 1);
                const float wz = extent.z * float(z) / float(resolution - 1);
                // Heights are stored as fractions of extent.y, which must not be 0: 6 m in an
                // extent of 12 becomes 0.5.
                data->SetHeight(x, z, heightAt(wx, wz) / extent.y);
            }
        }
        return data;
    }

    static Engine::TerrainCollider* Terrain(std::shared_ptr<Engine::TerrainData> data,
                                            Engine::Vector3 corner) {
        return Add<Engine::TerrainCollider>(
            Object("Terrain", corner), [&](Engine::TerrainCollider& t) { t.terrainData = std::move(data); });
    }

    // Declared before `world`, so it is built first and destroyed last; both exist by the time the
    // constructor body passes the world's address to AddModule.
    Engine::Runtime runtime;
    Engine::PhysicsWorld world;
};

}  // namespace PhysicsTest
