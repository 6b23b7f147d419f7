/*
 * Takes one follow camera through three frames, without a target, with one, and with height
 * damping off. The same objects are kept throughout, so each step starts where the last one ended.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/math/Quat.h"
#include "game/kit/player/SmoothFollow.h"

using Engine::Vector3;

namespace {

TEST(SmoothFollowTest, TrailsBehindAndAboveTheTargetLookingAtIt) {
    Engine::Time::Reset();
    Engine::Runtime runtime;
    Engine::GameObject* arrow = Engine::GameObject::Create("Arrow");
    arrow->transform()->SetPositionAndRotation(Vector3(4.f, 1.f, 2.f), Engine::Quat::Euler(0.f, 90.f, 0.f));
    auto* follow = Engine::GameObject::Create("Camera")->AddComponent<Gunline::SmoothFollow>();
    // With the target at (4, 1, 2) facing +x, 3 behind and 2 above puts the camera at (1, 3, 2).
    follow->distance = 3.f;
    follow->height = 2.f;
    follow->rotationDamping = 60.f;  // damping × frame time of 1: arrives in one frame
    follow->heightDamping = 60.f;
    runtime.Frame(1 / 60.f);
    EXPECT_EQ(follow->transform()->position(), Vector3(0.f)) << "no movement without a target";
    follow->target = arrow->transform();
    runtime.Frame(1 / 60.f);
    Engine::Transform* cam = follow->transform();
    // Yaw 90 faces +x, so behind is -x.
    EXPECT_NEAR(cam->position().x, 1.f, 1e-3f);
    EXPECT_NEAR(cam->position().y, 3.f, 1e-3f);
    EXPECT_NEAR(cam->position().z, 2.f, 1e-3f);
    // The dot product of two unit vectors is 1 only when they point the same way.
    EXPECT_NEAR(glm::dot(cam->forward(), glm::normalize(Vector3(4.f, 1.f, 2.f) - cam->position())), 1.f,
                1e-4f);
    // The target rises from 1 to 5, so the wanted height becomes 7, yet the camera stays at 3.
    follow->heightDamping = 0.f;
    arrow->transform()->SetPosition(Vector3(4.f, 5.f, 2.f));
    runtime.Frame(1 / 60.f);
    EXPECT_NEAR(cam->position().y, 3.f, 1e-3f) << "no height damping keeps the height";
}

}  // namespace
