#pragma once

// Private to engine/physics: ray walks over the broad phase.

#include <vector>

#include "engine/physics/PhysicsWorldImpl.h"

namespace Engine {

// Walks the broad phase along a segment and tests each accepted collider: boxes, spheres and capsules
// exactly (a ray that starts inside one does not hit it), meshes, terrain and hulls through Bullet.
// Keeps the nearest hit, or with `all` the nearest hit of every collider.
class RayCaster : public btBroadphaseRayCallback {
public:
    RayCaster(const btVector3& from, const btVector3& to, std::vector<RayHitRecord>* all = nullptr);
    virtual bool Accept(const ColliderEntry& e) const = 0;

    void Run(btBroadphaseInterface& broadphase);
    bool process(const btBroadphaseProxy* proxy) override;

    bool hasHit = false;
    RayHitRecord closest;

private:
    void Test(ColliderEntry& e, btCollisionObject* object, const btTransform& shapeWorld);
    void Offer(ColliderEntry& e, float fraction, const btVector3& normal, int triangle);

    btVector3 from, to;
    std::vector<RayHitRecord>* all;
};

}  // namespace Engine
