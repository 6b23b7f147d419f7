/*
 * Drives a Melee weapon through StartShooting and WeaponReset and reads the outcome from camera
 * shakes, a HitLog and a dinosaur's health. One test covers what lets a second strike happen, the
 * other what a strike does to the box in front. A camera has to exist, as shakes are counted on
 * it.
 */
#include "WeaponWorld.h"

namespace WeaponTest {
namespace {

class Knife : public WeaponWorld {
protected:
    Melee* MakeKnife() {
        Player();
        Screen::Camera();
        GameObject* go = Object("Crowbar0", Vector3(0.f), holder->gameObject());
        GameObject* muzzle = Object("Muzzle", Vector3(0.f, 0.f, 0.5f), go);
        return Add<Melee>(go, [&](Melee& m) { m.projectileOuter = muzzle->transform(); });
    }
};

TEST_F(Knife, OneStrikePerPull) {
    Melee* knife = MakeKnife();
    Frames(1);
    EXPECT_EQ(knife->firingMode, EFiringMode::Single);
    for (int i = 0; i < 50; ++i) {  // a held trigger
        // The 50 calls span a second, yet one strike comes of them: the first call latches the
        // trigger until WeaponReset.
        knife->StartShooting();
        Frames(1);
    }
    EXPECT_EQ(Screen::Shakes(), 1);  // a swing at air still shakes
    knife->WeaponReset();
    SwayState::isPlaying = true;  // the swing animation has not ended
    knife->StartShooting();
    EXPECT_EQ(Screen::Shakes(), 1);
    SwayState::isPlaying = false;
    knife->StartShooting();
    EXPECT_EQ(Screen::Shakes(), 2);
}

TEST_F(Knife, WhatTheStrikeTouches) {
    struct Case {
        bool trigger;
        float dinoHealth;
        int shakes, kitHits;
        float healthAfter;
    };
    // A trigger box takes nothing and gives no shake. A solid one costs a living dinosaur the
    // preset 50 (100 to 50), while one already at 0 stays there although the kit hit still lands.
    for (const Case& c :
         {Case{true, 100.f, 0, 0, 100.f}, Case{false, 100.f, 1, 1, 50.f}, Case{false, 0.f, 1, 1, 0.f}}) {
        Melee* knife = MakeKnife();
        Engine::BoxCollider* body = Box("Raptor", Vector3(0.f, 0.f, 2.5f), Vector3(2.f), c.trigger, "Enemy");
        auto* dino = Add<Quorvane::playdeadanim>(body->gameObject(), [&](Quorvane::playdeadanim& d) {
            d.dinoHealth = c.dinoHealth;
            d.SetEnabled(false);
        });
        auto* log = Add<HitLog>(dino->gameObject(), [](HitLog&) {});
        Frames(1);
        Screen::shakes = 0;
        Engine::Log::Capture capture;
        knife->StartShooting();
        EXPECT_TRUE(capture.Contains(Engine::LogLevel::Debug, "shooting"));
        EXPECT_TRUE(capture.Contains(Engine::LogLevel::Debug, "crossRaptor"));
        EXPECT_EQ(Screen::Shakes(), c.shakes);
        EXPECT_EQ(log->hits, c.kitHits);
        if (c.kitHits) {
            EXPECT_EQ(log->total, 45.f);
            EXPECT_EQ(log->lastType, EDamageType::Melee);
        }
        EXPECT_EQ(dino->dinoHealth, c.healthAfter);
        runtime.DestroyAllObjects();
        holder = nullptr;
    }
}

}  // namespace
}  // namespace WeaponTest
