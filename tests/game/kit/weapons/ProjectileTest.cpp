/*
 * Fires single bullets from a stationary gun and follows them frame by frame, checking hits on
 * enemies and walls, the push given to a loose body and the life of the spent case. Apart from the
 * case test, they go through FramesUntil, which builds a gun, shoots once and steps the world
 * until a condition holds. Targets are deactivated at the end of a loop pass so that they don't
 * block the next shot.
 */
#include "WeaponWorld.h"

namespace WeaponTest {
namespace {

class Projectiles : public WeaponWorld {
protected:
    // Fires one bullet down +z from the origin and counts the frames until `done` holds.
    template <class F>
    int FramesUntil(F done, int limit = 150) {
        // A new gun is made on each call, but the holder and backpack are shared. The frame before
        // the shot is not counted, and -1 tells that the limit ran out.
        Firearms* gun = Gun("Pistol1", 10, 0, BulletTemplate());
        Frames(1);
        gun->StartShooting();
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (done())
                return i;
        }
        return -1;
    }
};

TEST_F(Projectiles, EnemyInLineIsHitAtOnceUpTo1000Units) {
    struct Case {
        float distance;
        int minFrames, maxFrames;
    };
    // At 275 units/s a step covers 5.5 units: 1100 away comes into line after the first 100 units.
    // A fresh projectile starts in the frame after the shot, so its first step is the second one.
    for (const Case& c : {Case{10.f, 2, 2}, Case{900.f, 2, 2}, Case{1100.f, 17, 21}}) {
        Quorvane::playdeadanim* dino = Dino("Raptor", Vector3(0.f, 0.f, c.distance));
        const int frames = FramesUntil([&] { return dino->dinoHealth < 300.f; });
        EXPECT_GE(frames, c.minFrames) << c.distance;
        EXPECT_LE(frames, c.maxFrames) << c.distance;
        EXPECT_EQ(dino->dinoHealth, 250.f);
        EXPECT_TRUE(dino->GetComponent<Engine::BoxCollider>()->enabled());
        Frames(1);
        EXPECT_EQ(Count("Bullet(Clone)"), 0);
        dino->gameObject()->SetActive(false);
    }
}

TEST_F(Projectiles, EnemyLineIgnoresTriggersAndUntaggedColliders) {
    struct Case {
        bool trigger;
        std::string tag;
        bool dinoHitAtOnce, dinoHitLater;
        int wallHits;
    };
    for (const Case& c : {Case{true, "Enemy", false, true, 0}, Case{false, "Untagged", false, false, 1}}) {
        Engine::BoxCollider* screen =
            Box("Screen", Vector3(0.f, 0.f, 12.f), Vector3(4.f, 4.f, 0.5f), c.trigger, c.tag);
        auto* log = Add<HitLog>(screen->gameObject(), [](HitLog&) {});
        Quorvane::playdeadanim* dino = Dino("Raptor", Vector3(0.f, 0.f, 60.f));
        // The condition is constantly false, so this just fires and runs one counted frame. The
        // second that follows is 50 steps of 5.5, or 275 units, well past the dinosaur at 60.
        FramesUntil([] { return false; }, 1);
        EXPECT_EQ(dino->dinoHealth < 300.f, c.dinoHitAtOnce);
        Seconds(1.f);
        EXPECT_EQ(dino->dinoHealth < 300.f, c.dinoHitLater);
        EXPECT_EQ(log->hits, c.wallHits);
        if (c.wallHits) {
            EXPECT_EQ(log->total, 65.f);
            EXPECT_EQ(log->lastType, EDamageType::Impact);
        }
        screen->gameObject()->SetActive(false);
        dino->gameObject()->SetActive(false);
    }
}

TEST_F(Projectiles, ABulletNeverPassesAThinWall) {
    // The wall is 0.1 thick and a step is 5.5 long, so a bullet can start a step before it and end
    // behind it. The distances put the wall at different points along a step.
    for (float z : {30.f, 30.03f, 32.77f, 57.2f}) {
        Engine::BoxCollider* wall = Box("Wall", Vector3(0.f, 0.f, z), Vector3(4.f, 4.f, 0.1f));
        auto* log = Add<HitLog>(wall->gameObject(), [](HitLog&) {});
        FramesUntil([&] { return log->hits > 0; }, 30);
        EXPECT_EQ(log->hits, 1) << z;
        Frames(1);
        EXPECT_EQ(Count("Bullet(Clone)"), 0) << z;
        wall->gameObject()->SetActive(false);
    }
}

TEST_F(Projectiles, ImpactPushesALooseBody) {
    GameObject* crate = Object("Crate", Vector3(0.f, 0.f, 15.f));
    Add<Engine::BoxCollider>(crate, [](Engine::BoxCollider& b) { b.size = Vector3(1.f); });
    auto* body = Add<Engine::Rigidbody>(crate, [](Engine::Rigidbody& rb) {
        rb.mass = 1.f;
        rb.useGravity = false;
    });
    FramesUntil([&] { return body->velocity().z > 1.f; }, 20);
    // With mass 1 the push turns straight into speed: 65 * 65 / 50 = 84.5, where 65 is the damage
    // a wall logs above.
    EXPECT_NEAR(body->velocity().z, 65.f * 65.f / 50.f, 0.5f);
}

TEST_F(Projectiles, AShellSinksAfterItsLifetimeAndGoes) {
    Firearms* gun = Gun("Pistol1", 10, 0, BulletTemplate());
    Frames(1);
    gun->StartShooting();
    ASSERT_EQ(Count("Case(Clone)"), 1);
    Frames(1);
    ASSERT_EQ(Count("Case(Clone)"), 1);
    Engine::Ref<Engine::BoxCollider> collider;
    runtime.ForEachObject([&](GameObject* go) {
        if (go->name == "Case(Clone)")
            collider = go->GetComponent<Engine::BoxCollider>();
    });
    EXPECT_EQ(collider->transform()->parent(), LevelCache::Cache());
    const double launched = Engine::Time::time;
    // The time limit ends the loop if the case never sinks. The Ref turns false if the object is
    // destroyed early, which the assertion below then reports.
    while (collider && collider->enabled() && Engine::Time::time < 10.0)
        Frames(1);
    ASSERT_TRUE(collider);
    EXPECT_NEAR(Engine::Time::time - launched, 5.0, 0.05);
    const double sunk = Engine::Time::time;
    while (Count("Case(Clone)") == 1 && Engine::Time::time < 10.0)
        Frames(1);
    EXPECT_NEAR(Engine::Time::time - sunk, 0.32, 0.03);
}

}  // namespace
}  // namespace WeaponTest
