#pragma once

#include <memory>

#include "engine/core/RuntimeModule.h"

namespace Engine {

class CharacterController;
class Collider;
class Rigidbody;
struct PhysicsWorldImpl;

// The one physics world of a run, plugged into the frame: before each fixed step it reads moved
// transforms, then runs exactly one Bullet step of the fixed time (no substeps, so runs repeat bit
// for bit), writes body poses back, and after the step delivers OnTriggerEnter/Exit and
// OnCollisionEnter in the order of the pairs' instance ids. The owner creates it before or after
// the scene and adds it with runtime.AddModule(&world, order); colliders and bodies that are enabled
// join it on their own.
class PhysicsWorld final : public RuntimeModule {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld* Current();

    void FixedStep(float dt) override;
    void DispatchContacts() override;
    void EndOfFrame() override;

    // Counts, for tests and the run summary.
    int colliderCount() const;
    int bodyCount() const;
    int awakeBodyCount() const;

    PhysicsWorldImpl& impl() { return *state; }

private:
    friend class Collider;
    friend class Rigidbody;
    void Add(Collider* c);
    void Remove(Collider* c);
    void Add(Rigidbody* rb);
    void Remove(Rigidbody* rb);

    std::unique_ptr<PhysicsWorldImpl> state;
};

}  // namespace Engine
