/*
 * Runs the showcase behaviour for about nine and a half seconds and counts how often it starts a
 * new clip. Starts are read from `isPlayAnim`, which drops to false when a clip begins.
 */
#include <gtest/gtest.h>

#include "game/creatures/DinoAnims.h"
#include "tests/game/creatures/CreatureWorld.h"

using namespace CreatureTest;
using Quorvane::DinoAnims;

namespace {

class DinoAnimsTest : public CreatureWorld {
protected:
    // Clears the objects while the fixture's systems are all still alive.
    ~DinoAnimsTest() override { runtime.DestroyAllObjects(); }
};

// Every 3 s of game time a new clip and a call, heard even with the sound setting off.
TEST_F(DinoAnimsTest, ANewRandomClipAndCallEveryThreeSecondsWhateverTheSoundSetting) {
    Engine::Prefs::SetString(Quorvane::ProgressKeys::SoundOn, "false");
    Engine::GameObject* go = Engine::GameObject::Create("Showcase");
    Engine::GameObject::Create("Body")->transform()->SetParent(go->transform(), false);
    auto* clips = go->AddComponent<Engine::Animation>();
    auto* show = go->AddComponent<DinoAnims>();
    for (const char* name : {"Roar", "Look", "Idle"}) {
        // At 2.5 s each clip is shorter than the 3 s interval, so it has ended before the next one
        // starts.
        show->anims.push_back(BodyClip(name, false, 2.5f));
        clips->AddClip(show->anims.back());
    }
    show->attackSnd = {bite, cry};
    runtime.Frame(kDt);
    EXPECT_FALSE(show->isPlayAnim) << "the first clip is on";
    // The call is picked at random, so only the sum of the two is certain.
    EXPECT_EQ(Sounding(bite) + Sounding(cry), 1);
    int starts = 1;
    bool ready = show->isPlayAnim;
    // Stopping at 9.5 s takes in the starts at 3, 6 and 9 but not the one at 12; with the first,
    // that makes 4.
    for (int i = 0; i < static_cast<int>(9.5f / kDt); ++i) {
        runtime.Frame(kDt);
        if (ready && !show->isPlayAnim)
            ++starts;
        ready = show->isPlayAnim;
    }
    EXPECT_EQ(starts, 4) << "at 0, 3, 6 and 9 s";
    // The clip begun at 9 s is only about half a second in, so one of the three must still be
    // playing.
    EXPECT_TRUE(clips->IsPlaying("Roar") || clips->IsPlaying("Look") || clips->IsPlaying("Idle"));
}

}  // namespace
