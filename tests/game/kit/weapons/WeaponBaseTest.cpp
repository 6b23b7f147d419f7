/*
 * Exercises the firing logic common to the weapons with CountingWeapon, which records the shots
 * that reach the final stage. The tests play the input side themselves: StartShooting is a trigger
 * pull or hold, WeaponReset a release, and Frames or Seconds let the wait between shots run down.
 * Modes, aiming, effects and missing parts are checked the same way, and each weapon gets one
 * frame before it is used.
 */
#include "WeaponWorld.h"

namespace WeaponTest {
namespace {

using Mode = EFiringMode;

class FiringStages : public WeaponWorld {};

TEST_F(FiringStages, SingleHeldFiresOnceAndNeedsReleaseAndWait) {
    CountingWeapon* w = Counter({Mode::Single});
    Frames(1);
    // This is longer than the 0.24 s wait, so it is the latch and not the wait that holds the
    // second shot back.
    for (int i = 0; i < 30; ++i) {  // the trigger held for 0.6 s
        w->StartShooting();
        Frames(1);
    }
    EXPECT_EQ(w->shots, 1);
    w->WeaponReset();
    w->StartShooting();
    EXPECT_EQ(w->shots, 2);
    w->WeaponReset();
    w->StartShooting();  // released, but the 0.24 s wait has just begun
    EXPECT_EQ(w->shots, 2);
}

TEST_F(FiringStages, TripleFiresThreeSpacedShotsAndResetMidBurstDoesNotRearm) {
    CountingWeapon* w = Counter({Mode::Triple});
    Frames(1);
    w->StartShooting();
    Frames(2);
    w->WeaponReset();  // mid-burst
    EXPECT_FALSE(w->singleShotReady);
    // The burst needs 0.48 s from first to third shot, so a second is ample and also leaves the
    // wait expired for the next pull.
    Seconds(1.f);
    ASSERT_EQ(w->shots, 3);
    // Shots fall on frame boundaries, so a gap can be off by one 0.02 s frame.
    EXPECT_NEAR(w->shotTimes[1] - w->shotTimes[0], 0.24, 0.021);
    EXPECT_NEAR(w->shotTimes[2] - w->shotTimes[1], 0.24, 0.021);
    w->StartShooting();
    EXPECT_EQ(w->shots, 3);  // still latched
    w->WeaponReset();
    w->StartShooting();
    EXPECT_EQ(w->shots, 4);
}

TEST_F(FiringStages, ModeCycling) {
    struct Case {
        std::vector<Mode> modes;
        std::vector<bool> switched;
        std::vector<Mode> after;
    };
    // A weapon with one mode refuses the switch. With three, the index wraps: Automatic goes to
    // Single, Triple, then back to Automatic.
    const std::vector<Case> cases = {
        {{Mode::Single}, {false, false}, {Mode::Single, Mode::Single}},
        {{Mode::Automatic, Mode::Single, Mode::Triple},
         {true, true, true, true},
         {Mode::Single, Mode::Triple, Mode::Automatic, Mode::Single}},
    };
    for (const Case& c : cases) {
        CountingWeapon* w = Counter(c.modes);
        Frames(1);
        EXPECT_EQ(w->firingMode, c.modes[0]);
        for (size_t i = 0; i < c.switched.size(); ++i) {
            EXPECT_EQ(w->SwitchShootingMode(), c.switched[i]);
            EXPECT_EQ(w->firingMode, c.after[i]);
            EXPECT_EQ(w->firingModes[static_cast<size_t>(w->firingModeIndex)], c.after[i]);
        }
    }
}

TEST_F(FiringStages, RateOfFireWaitsScaledTimeAndStopsAtScaleZero) {
    CountingWeapon* w = Counter({Mode::Automatic});
    Frames(1);
    w->StartShooting();
    Frames(11);  // 0.22 s
    w->StartShooting();
    EXPECT_EQ(w->shots, 1);
    Engine::Time::timeScale = 0.f;
    // At scale 0 these 50 frames add nothing to the 0.22 s already waited; the two frames after
    // them bring it past the 0.24 s needed.
    Frames(50);
    w->StartShooting();
    EXPECT_EQ(w->shots, 1);
    Engine::Time::timeScale = 1.f;
    Frames(2);  // 0.26 s
    w->StartShooting();
    EXPECT_EQ(w->shots, 2);
}

TEST_F(FiringStages, OnlyNonAutomaticShotsRaiseIsFiredAndOnlyPlayerShotsShake) {
    struct Case {
        Mode mode;
        bool player;
        bool fired;
        int shakes;
    };
    Screen::Camera();
    for (const Case& c : {Case{Mode::Automatic, true, false, 1}, Case{Mode::Single, true, true, 1},
                          Case{Mode::Automatic, false, false, 0}}) {
        holder = nullptr;
        // Each row gets its own holder, so the flag belongs to this weapon's owner alone; the
        // static isFired and shake count are zeroed by hand.
        Player()->player = c.player;
        CountingWeapon* w = Counter({c.mode});
        w->firingMode = c.mode;
        Frames(1);
        Quorvane::playdeadanim::isFired = false;
        Screen::shakes = 0;
        w->StartShooting();
        EXPECT_EQ(w->shots, 1);
        EXPECT_EQ(Quorvane::playdeadanim::isFired, c.fired);
        EXPECT_EQ(Screen::Shakes(), c.shakes);
    }
}

TEST_F(FiringStages, MuzzleAimsAtHitPointOr25AheadWhenTheWallIsNearer) {
    CountingWeapon* w = Counter({Mode::Automatic});
    GameObject* cam = Object("Camera", Vector3(0.f, 0.f, -1.f));
    // The camera's own aim ray is left out: the cases set its hit record directly.
    PlayerCamera::m_transform = cam->transform();
    Frames(1);
    // The camera is at z -1, so 25 ahead is z 24. The second hit is about 0.71 from the camera,
    // less than the muzzle's 1.5, so that fallback is used, as it is with no hit.
    struct Case {
        bool hitted;
        Vector3 hit;
        Vector3 aimed;
    };
    // The muzzle stands 1.5 units in front of the camera.
    for (const Case& c : {Case{true, Vector3(3.f, 0.f, 9.f), Vector3(3.f, 0.f, 9.f)},
                          Case{true, Vector3(0.5f, 0.f, -0.5f), Vector3(0.f, 0.f, 24.f)},
                          Case{false, Vector3(0.f), Vector3(0.f, 0.f, 24.f)}}) {
        PlayerCamera::isHitted = c.hitted;
        PlayerCamera::hit.point = c.hit;
        w->MuzzleToCameraPoint();
        Engine::Transform* m = w->projectileOuter.Get();
        const Vector3 expected = glm::normalize(c.aimed - m->position());
        EXPECT_NEAR(glm::dot(m->forward(), expected), 1.f, 1e-4f);
    }
}

TEST_F(FiringStages, MissingMuzzleOrOwnerIsReportedAndFiresNothing) {
    Engine::Log::Capture log;
    GameObject* go = Object("Lonely");
    auto* w = Add<CountingWeapon>(go, [](CountingWeapon&) {});
    Frames(1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Projectile Outer is not setup! Erron in: Lonely"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Weapon Owner is not found! Error in: Lonely"));
    // Cleared so that the last check sees the report from StartShooting, not the one from
    // start-up.
    log.Clear();
    w->StartShooting();
    EXPECT_EQ(w->shots, 0);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Projectile Outer is not setup! Erron in: Lonely"));
}

}  // namespace
}  // namespace WeaponTest
