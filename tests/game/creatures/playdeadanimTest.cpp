/*
 * Sets a dinosaur against a player and checks hits, bites, the change from roaming to chasing,
 * sounds, dust and its reaction to contacts. A test places the player, and often an end point,
 * around the dinosaur, runs frames so that its behaviour can choose, then reads the agent's speed,
 * the playing clip, dest and the counters. Hits go through HealthDec, which takes its amount from
 * the static playdeadanim::damage. The pause flag, the kill count and the screen log are static
 * too, so tests with several cases reset or allow for what a case leaves behind.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/UISystem.h"
#include "game/kit/input/GameSettings.h"
#include "tests/game/creatures/CreatureWorld.h"

using namespace CreatureTest;
using Quorvane::GameManager;
using Quorvane::playdeadanim;

namespace {

class playdeadanimTest : public CreatureWorld {};

TEST_F(playdeadanimTest, HitsToKillFollowTheWeaponsDamageAndALethalHitCountsOnce) {
    Engine::UISystem ui;
    runtime.AddModule(&ui, 1000);
    struct Case {
        const char* weapon;
        int damage;
        int hitsToKill;
    };
    // A dinosaur starts with 300 health, so the hits needed are 300 / damage rounded up: 300 / 80
    // = 3.75 gives 4.
    const Case cases[] = {
        {"Shotgun3", 300, 1}, {"AssaultRifle2", 80, 4}, {"Pistol1", 50, 6}, {"Crowbar0", 50, 6}};
    AddPlayer(Vector3(0.f, 0.f, 40.f));
    int killed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weapon);
        // The kills so far space the dinosaurs out along x: -20, -10, 0 and 10.
        playdeadanim* dino =
            AddDinosaur(c.weapon, Vector3(-20.f + 10.f * static_cast<float>(killed), 0.f, -20.f));
        // A handle that reads false once the object is destroyed. The plain dino pointer must not
        // be used after that.
        Engine::Ref<Engine::GameObject> body(dino->gameObject());
        Run(0.1f);
        playdeadanim::damage = c.damage;
        // Texts of earlier kills may still be floating, so the check below counts from here.
        const int floatingBefore = ui.floatingCount();
        int hits = 0;
        // The weapons' own rule: a dinosaur is hit only while its health is above 0.
        auto shoot = [&] {
            if (dino->dinoHealth > 0.f) {
                dino->HealthDec();
                ++hits;
            }
        };
        // The cap of 10 ends the loop if the dinosaur does not die; the hit count then fails the
        // check.
        while (!dino->isdead && hits < 10) {
            shoot();
            Run(0.05f);
        }
        ++killed;
        EXPECT_EQ(hits, c.hitsToKill);
        EXPECT_EQ(GameManager::dinoKilled, killed);
        EXPECT_EQ(ui.floatingCount(), floatingBefore + 1) << "one \"+200\" per kill";
        EXPECT_TRUE(Clips(dino)->IsPlaying("Death1"));
        EXPECT_TRUE(Agent(dino)->isStopped);
        for (int late = 0; late < 3; ++late)
            shoot();
        EXPECT_EQ(hits, c.hitsToKill) << "later shots skip the dead dinosaur";
        // Goes around the health test in shoot, so HealthDec itself has to leave the count alone
        // for a dead dinosaur.
        dino->HealthDec();  // A careless extra call still counts nothing.
        EXPECT_EQ(GameManager::dinoKilled, killed);
        // With the 0.05 s that followed the lethal shot this reaches 2.9 s, and the next run 3.1
        // s, one on each side of the 3 s.
        Run(2.85f);
        EXPECT_TRUE(body) << "the body lies for 3 s";
        Run(0.2f);
        EXPECT_FALSE(body);
    }
    runtime.RemoveModule(&ui);
}

TEST_F(playdeadanimTest, ANonLethalHitFlinchesThenResumesTheChaseASecondLater) {
    // 12 units is within the 20 at which the chase begins, so the dinosaur is running before it is
    // hit.
    AddPlayer(Vector3(0.f, 0.f, 12.f));
    AddEnd(Vector3(-30.f, 0.f, -30.f));
    playdeadanim* dino = AddDinosaur("Raptor", Vector3(0.f, 0.f, 0.f));
    Run(0.5f);
    ASSERT_TRUE(Clips(dino)->IsPlaying("Run"));
    dino->HealthDec();
    // 300 less one hit of 50, so the dinosaur survives and can flinch.
    EXPECT_FLOAT_EQ(dino->dinoHealth, 250.f);
    Run(0.1f);
    EXPECT_TRUE(Agent(dino)->isStopped);
    EXPECT_TRUE(Clips(dino)->IsPlaying("Hit1"));
    EXPECT_FALSE(dino->isRayHit);
    // 0.95 s after the hit. The next run makes it 1.1 s, so the two checks bracket the end of the
    // flinch at 1 s.
    Run(0.85f);
    EXPECT_TRUE(Agent(dino)->isStopped) << "still flinching just before GetHitEnd";
    Run(0.15f);
    EXPECT_FALSE(Agent(dino)->isStopped);
    EXPECT_FLOAT_EQ(Agent(dino)->speed, 8.f);
    EXPECT_TRUE(Clips(dino)->IsPlaying("Run"));
}

// Bites every 1.8 s, and none while the pause flag stands, whatever the time scale.
TEST_F(playdeadanimTest, APlayerInBiteRangeLosesTwoEveryBiteAndNoneWhilePaused) {
    struct Case {
        bool paused;
        int bites;
    };
    for (const Case c : {Case{false, 4}, Case{true, 0}}) {
        SCOPED_TRACE(c.paused ? "paused" : "playing");
        Engine::GameObject* p = AddPlayer(Vector3(0.f, 0.f, 2.f));
        playdeadanim* dino = AddDinosaur("Raptor", Vector3(0.f, 0.f, 0.f));
        // Set before the dinosaur's first frame, because the first bite comes almost at once.
        GameManager::isPause = c.paused;
        Run(5.5f);
        // Bites at about 0, 1.8, 3.6 and 5.4 s fit into 5.5 s, so the health ends at 100 - 8 = 92.
        EXPECT_EQ(health->current, 100 - 2 * c.bites);
        ASSERT_EQ(static_cast<int>(health->bitesAt.size()), c.bites);
        for (size_t i = 1; i < health->bitesAt.size(); ++i)
            EXPECT_NEAR(health->bitesAt[i] - health->bitesAt[i - 1], 1.8, 1.5 * kDt);
        // The fourth bite's screen would come at about 6.2 s, after the run has ended, hence one
        // fewer than the bites.
        EXPECT_EQ(ScreenLog::painScreens, c.bites > 0 ? c.bites - 1 : 0) << "each 0.8 s after its bite";
        Engine::DestroyImmediate(dino->gameObject());
        Engine::DestroyImmediate(p);
        GameManager::isPause = false;
        // The counter is static and would otherwise carry over into the next case.
        ScreenLog::painScreens = 0;
    }
}

// A roaming dinosaur calls now and then and a noticing one calls once, from where it stands, through the
// sound-effect group and under the guns' loudness; a store with "SoundOn" not "true" hears neither.
TEST_F(playdeadanimTest, CallsWhileRoamingAndOnNoticingFromWhereItStandsOnlyWithSoundOn) {
    const auto roam = Sound("roam");
    const auto notice = Sound("notice");
    Engine::AudioMixerGroup* sfx = Engine::AudioMixer::Main().FindGroup("SFX");
    ASSERT_NE(sfx, nullptr);
    // The settings object is shared between tests, so the group is taken out again at the end.
    Gunline::GameSettings::instance().sfxOutput = sfx;
    for (const char* soundOn : {"true", "false"}) {
        SCOPED_TRACE(std::string("SoundOn=\"") + soundOn + "\"");
        const bool heard = std::string(soundOn) == "true";
        Engine::Prefs::SetString(Quorvane::ProgressKeys::SoundOn, soundOn);
        // Starts the player well outside the 20 units at which the dinosaur notices it, so the
        // first part is roaming alone.
        Engine::GameObject* p = AddPlayer(Vector3(0.f, 0.f, 45.f));
        playdeadanim* dino = AddDinosaur("Raptor", Vector3(0.f, 0.f, 0.f));
        dino->callSnd = {roam};
        dino->noticeSnd = {notice};
        int roamingCalls = 0;
        bool wasSounding = false;
        for (int i = 0; i < static_cast<int>(30.f / kDt); ++i) {  // Longer than the longest wait.
            runtime.Frame(kDt);
            const bool sounding = Sounding(roam) > 0;
            // Counts only the frame on which the sound begins, so a call that lasts many frames
            // counts once.
            roamingCalls += sounding && !wasSounding ? 1 : 0;
            wasSounding = sounding;
        }
        EXPECT_EQ(roamingCalls > 0, heard);
        EXPECT_LE(roamingCalls, 4) << "now and then, not all the time";
        EXPECT_EQ(Sounding(notice), 0) << "no notice call while the player is far";

        // Measured from where the dinosaur has walked to in the 30 s, not from where it was built.
        p->transform()->SetPosition(dino->transform()->position() + Vector3(0.f, 0.f, 12.f));
        Run(0.1f);
        EXPECT_EQ(Sounding(notice), heard ? 1 : 0);
        for (const auto& v : audio.voices()) {
            if (v.active && v.clip == notice) {
                // The call starts about 12 units from the player. The band from 8 to 14 leaves
                // room for the dinosaur's movement, while a sound played at the player would give
                // 0.
                EXPECT_LT(glm::distance(v.position, p->transform()->position()), 14.f) << "not at the player";
                EXPECT_GT(glm::distance(v.position, p->transform()->position()), 8.f);
                EXPECT_EQ(v.group, sfx);
                EXPECT_FLOAT_EQ(v.spatialBlend, 1.f);
                EXPECT_LT(v.gain, 1.f) << "quieter than a shot";
            }
        }
        // Long enough for a single call to end; one started anew on each frame of the chase would
        // still be sounding.
        Run(1.5f);
        EXPECT_EQ(Sounding(notice), 0) << "one call per noticing, not one per frame of the chase";
        Engine::DestroyImmediate(dino->gameObject());
        Engine::DestroyImmediate(p);
        Run(kDt);
    }
    Gunline::GameSettings::instance().sfxOutput = nullptr;
}

// The feet kick up dust while the dinosaur runs at the player, not while it roams at a walk, and
// not once it is dead.
TEST_F(playdeadanimTest, RunningKicksUpDustWalkingAndDeathDoNot) {
    Engine::GameObject* p = AddPlayer(Vector3(0.f, 0.f, 45.f));
    playdeadanim* dino = AddDinosaur("Raptor", Vector3(0.f, 0.f, 0.f), 3, 3);
    AddEnd(Vector3(-30.f, 0.f, -30.f));
    Engine::GameObject* dust = Engine::GameObject::Create("Dust");
    dust->transform()->SetParent(dino->transform(), false);
    auto* puffs = dust->AddComponent<Engine::ParticleSystem>();
    // A system that started by itself would emit during the walk and spoil the first check.
    puffs->playOnAwake = false;
    puffs->seed = 5;
    dino->runDust = puffs;
    Run(2.f);
    EXPECT_FALSE(puffs->isEmitting()) << "a walk at 3 m/s raises none";
    // 15 units, inside the 20 at which the dinosaur gives chase. It is measured from its present
    // position, since it has walked for 2 s.
    p->transform()->SetPosition(dino->transform()->position() + Vector3(0.f, 0.f, 15.f));
    Run(1.f);
    EXPECT_TRUE(puffs->isEmitting()) << "the run at the player does";
    // Equal to the full health, so a single hit kills.
    playdeadanim::damage = 300;
    dino->HealthDec();
    Run(0.2f);
    EXPECT_FALSE(puffs->isEmitting());
}

// "SoundOn" must read exactly "true"; the bite, the pain screen and the shake happen either way.
TEST_F(playdeadanimTest, OnlySoundOnTrueSoundsButBitesPainAndShakeAlwaysHappen) {
    struct Case {
        const char* soundOn;
        bool sounds;
    };
    const Case cases[] = {{"true", true}, {"false", false}, {"True", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("SoundOn=\"") + c.soundOn + "\"");
        Engine::Prefs::SetString(Quorvane::ProgressKeys::SoundOn, c.soundOn);
        // Both counters are static and would carry over from the case before.
        ScreenLog::painScreens = ScreenLog::shakes = 0;
        Engine::GameObject* p = AddPlayer(Vector3(0.f, 0.f, 2.f));
        playdeadanim* dino = AddDinosaur("Raptor", Vector3(0.f, 0.f, 0.f));
        Run(0.05f);
        // One bite of 2 has landed within the first 0.05 s. The next is due at about 1.8 s, so the
        // checks at 0.9 s still see the effects of just one.
        EXPECT_EQ(health->current, 98);
        EXPECT_EQ(Sounding(bite) > 0, c.sounds);
        Run(0.85f);  // ShowScreen comes 0.8 s after the bite.
        EXPECT_EQ(ScreenLog::painScreens, 1);
        EXPECT_EQ(ScreenLog::shakes, 1);
        EXPECT_FLOAT_EQ(ScreenLog::lastDuration, 0.2f);
        EXPECT_FLOAT_EQ(ScreenLog::lastIntensity, 0.2f);
        EXPECT_EQ(Sounding(pain) > 0, c.sounds);
        playdeadanim::damage = 300;
        dino->HealthDec();
        Run(0.05f);
        EXPECT_EQ(Sounding(cry) > 0, c.sounds);
        // Bite, pain and death cry are placed at the player, unlike the roaming and noticing
        // calls, which come from the dinosaur.
        for (const auto& v : audio.voices()) {
            if (v.active) {
                EXPECT_EQ(v.position, p->transform()->position()) << "played at the player";
            }
        }
        Engine::DestroyImmediate(dino->gameObject());
        Engine::DestroyImmediate(p);
        Run(1.2f);  // Lets the voices of this case end.
    }
}

TEST_F(playdeadanimTest, RoamingBecomesTheChaseWithinTwentyUnits) {
    struct Case {
        float playerDistance;
        bool chases;
    };
    for (const Case c : {Case{21.f, false}, Case{19.5f, true}}) {
        SCOPED_TRACE(c.playerDistance);
        // On the far side of the dinosaur from the player, so the sign of its z tells which of the
        // two it heads for.
        Engine::GameObject* end = AddEnd(Vector3(0.f, 0.f, -40.f));
        Engine::GameObject* p = AddPlayer(Vector3(0.f, 0.f, c.playerDistance));
        playdeadanim* dino = AddDinosaur("Raptor", Vector3(0.f, 0.f, 0.f), 3, 4);
        Run(1.f);
        if (c.chases) {
            EXPECT_FLOAT_EQ(Agent(dino)->speed, 8.f);
            EXPECT_TRUE(Clips(dino)->IsPlaying("Run"));
            EXPECT_GT(dino->transform()->position().z, 2.f) << "runs at the player";
        } else {
            EXPECT_FLOAT_EQ(Agent(dino)->speed, 4.f);
            EXPECT_TRUE(Clips(dino)->IsPlaying("Walk"));
            EXPECT_LT(dino->transform()->position().z, -1.f) << "walks to the end point";
        }
        // dest holds the position of the current goal: the player's while chasing, the end point's
        // while roaming.
        EXPECT_EQ(dino->dest, c.chases ? p->transform()->position() : end->transform()->position());
        for (Engine::GameObject* go : {dino->gameObject(), p, end})
            Engine::DestroyImmediate(go);
    }
}

// An "end" trigger redirects the dinosaur only while the player is more than 8 units away.
TEST_F(playdeadanimTest, EnteringATriggerRedirectsToAnEndPointOrHeadsForThePlayer) {
    struct Case {
        const char* tag;
        float playerDistance;
        bool redirected;
    };
    // 12 lies beyond the 8-unit limit and 7 within it. The untagged gate with the player at 30
    // shows that the player becomes the goal even outside the chasing distance.
    const Case cases[] = {{"end", 12.f, true}, {"end", 7.f, false}, {"Untagged", 30.f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " at " + std::to_string(c.playerDistance));
        Engine::GameObject* end = AddEnd(Vector3(-30.f, 0.f, -30.f));
        Engine::GameObject* p = AddPlayer(Vector3(c.playerDistance, 0.f, 0.f));
        playdeadanim* dino = AddDinosaur("Raptor", Vector3(0.f, 0.f, 0.f));
        Run(0.1f);
        Engine::GameObject* gate = Engine::GameObject::Create("Gate");
        gate->tag = c.tag;
        auto* trigger = gate->AddComponent<Engine::BoxCollider>();
        trigger->isTrigger = true;
        // Called by hand, so the result does not depend on a physics step finding the overlap.
        dino->OnTriggerEnter(trigger);
        EXPECT_EQ(dino->isHit, c.redirected);
        // Read before another frame runs, so dest is still what the handler chose.
        EXPECT_EQ(dino->dest, c.redirected ? end->transform()->position() : p->transform()->position());
        Run(0.5f);
        if (c.redirected) {
            EXPECT_FLOAT_EQ(Agent(dino)->speed, 2.f) << "walks slowly while redirected";
        }
        // 1.1 s after the trigger in all. In the cases without a redirect the flag was already
        // down.
        Run(0.6f);
        EXPECT_FALSE(dino->isHit) << "FalseCondition 1 s later";
        for (Engine::GameObject* go : {dino->gameObject(), p, end, gate})
            Engine::DestroyImmediate(go);
    }
}

// Touching a "STOP" object in the level's first 5 s moves the dinosaur to an end point at once.
TEST_F(playdeadanimTest, AnEarlyStopContactRelocatesAndRetagsTheObstacleForTwoSeconds) {
    struct Case {
        double sinceLoad;
        bool relocated;
    };
    // The limit is strict: 5.0 s already counts as late.
    for (const Case c : {Case{4.5, true}, Case{5.0, false}}) {
        SCOPED_TRACE(c.sinceLoad);
        Engine::GameObject* end = AddEnd(Vector3(30.f, 0.f, 30.f));
        Engine::GameObject* p = AddPlayer(Vector3(-40.f, 0.f, -40.f));
        playdeadanim* dino = AddDinosaur("Raptor", Vector3(0.f, 0.f, 0.f));
        Run(0.1f);
        Engine::GameObject* rock = Engine::GameObject::Create("Rock");
        rock->tag = "STOP";
        Engine::Collision contact;
        contact.gameObject = rock;
        // Set after the last frame and right before the contact, so no frame can move the clock
        // off the case's value.
        Engine::Time::timeSinceLevelLoad = c.sinceLoad;
        dino->OnCollisionEnter(contact);
        if (c.relocated) {
            // No frame has run since the contact, so equality shows a jump and not a walk.
            EXPECT_EQ(dino->transform()->position(), end->transform()->position());
            EXPECT_EQ(rock->tag, "Untagged");
            EXPECT_TRUE(dino->isHit);
            Run(1.9f);
            EXPECT_EQ(rock->tag, "Untagged");
            // The checks at 1.9 and 2.1 s bracket the moment the tag comes back.
            Run(0.2f);
            EXPECT_EQ(rock->tag, "STOP");
        } else {
            // The dinosaur may have walked during the first 0.1 s, hence a margin of 1 unit
            // instead of the exact origin.
            EXPECT_LT(glm::length(dino->transform()->position()), 1.f);
            EXPECT_EQ(rock->tag, "STOP");
            EXPECT_FALSE(dino->isHit);
        }
        // Cleared at once, so the next case does not find a second player, end point or dinosaur.
        for (Engine::GameObject* go : {dino->gameObject(), p, end, rock})
            Engine::DestroyImmediate(go);
    }
}

}  // namespace
