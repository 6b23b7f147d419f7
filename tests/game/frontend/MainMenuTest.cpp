/*
 * Drives the main menu from scene files inside an in-process runtime and compares what a player
 * would see with what is stored in Prefs. The fixture resets stored and static state, attaches the
 * engine modules and loads the build list. A typical test opens the menu with Open, acts on it by
 * calling MainMenu, pressing buttons directly or feeding scripted keys, and runs frames before it
 * checks. Preferences and static members outlive a scene, so a test that opens the menu more than
 * once clears them or relies on them deliberately.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/GameModules.h"
#include "app/UiInputFeed.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/io/AssetPaths.h"
#include "engine/io/SceneLoader.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Screen.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIScreen.h"
#include "engine/ui/UISystem.h"
#include "game/creatures/DinoAnims.h"
#include "game/frontend/LevelSelection.h"
#include "game/frontend/MainMenu.h"
#include "game/shared/LevelFlags.h"
#include "game/shared/ProgressKeys.h"

using Engine::GameObject;
using Engine::Prefs;
using Quorvane::MainMenu;
using Quorvane::ProgressKeys;

namespace {

// The shipped start scene and menu, with a stand-in for the level, on a landscape phone screen.
class MenuScene : public ::testing::Test {
protected:
    // Preferences, the level flag, two MainMenu switches and the quit request are process-wide, so
    // they are put back here to keep tests independent of their order. MainMenu::p is not among
    // them, which is why the browsing test sets it itself.
    void SetUp() override {
        Quorvane::GameModules::RegisterComponents();
        Engine::AssetPaths::SetRoots({QUORVANE_ASSETS, QUORVANE_GENERATED_ASSETS, QUORVANE_TEST_FIXTURES});
        // The UI, the screen and the input system are each told the size, and the three must
        // agree: the dialog test passes a button's screenCenter straight on as the mouse position.
        Engine::UIScreen::Set(2400, 1080);
        Engine::Screen::SetSize(2400, 1080);
        input.SetScreen(2400, 1080, 96.f);
        Prefs::Close();
        Prefs::DeleteAll();
        Quorvane::LevelFlags::OnLevelScreen = false;
        MainMenu::showMainLoading = true;
        MainMenu::showStartAd = true;
        Engine::Application::ClearQuit();
        runtime.AddModule(&ui, -10);
        runtime.AddModule(&input, 5);
        runtime.AddModule(&feed, 6);
        runtime.AddModule(&tweens, 30);
        runtime.AddModule(&animations, 40);
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on to load
        // scenes from a list that was not read.
        ASSERT_TRUE(loader.LoadBuildList("frontend/build.json"));
    }
    // Objects go first, while the modules they ran with are still attached. The modules must then
    // be removed by hand: they are members declared after runtime, so they are destroyed before
    // it, and it would be left holding pointers to dead modules.
    void TearDown() override {
        runtime.DestroyAllObjects();
        Engine::Screen::SetSize(1280, 720);
        runtime.RemoveModule(&animations);
        runtime.RemoveModule(&tweens);
        runtime.RemoveModule(&feed);
        runtime.RemoveModule(&input);
        runtime.RemoveModule(&ui);
    }

    // Opens the menu (from the start scene unless told otherwise) and runs its first frames.
    MainMenu& Open(int scene = 1) {
        // Scene 0 passes on to scene 1 within the three frames, so Open(0) finds the menu too. The
        // returned reference points into the loaded scene and must not be used once the objects
        // are destroyed or another scene has replaced it.
        EXPECT_TRUE(runtime.LoadSceneNow(scene));
        Step(3);
        MainMenu* m = Engine::FindObjectOfType<MainMenu>();
        EXPECT_NE(m, nullptr);
        return *m;
    }
    // Time passes only here, at a fixed 1/60 s a frame, so tests express waits as frame counts:
    // 180 frames are 3 s.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            runtime.Frame(1 / 60.f);
    }
    // Takes the parents into account, so an active object under a hidden panel counts as not
    // shown, and so does null. Checks on activeSelf elsewhere look at the object's own flag alone.
    static bool Shown(const GameObject* go) { return go && go->activeInHierarchy(); }
    static GameObject* Child(GameObject* go, int i) { return go->transform()->GetChild(i)->gameObject(); }
    // The gun models share one parent, reached here through the first of them; hiding it hides
    // them all.
    static GameObject* Holder(MainMenu& m) { return m.F_guns[0]->transform()->parent()->gameObject(); }
    static std::string Label(const Engine::Text* t) { return t->text; }
    // Calls the component directly, bypassing the pointer and the input system, so it cannot show
    // whether something covers the button. Tests about that have to go through input instead.
    static void Click(GameObject* go) { go->GetComponent<Engine::Button>()->Press(); }

    // Declared before loader, which takes a reference to it; members are initialised in
    // declaration order.
    Engine::Runtime runtime;
    Engine::SceneLoader loader{runtime};
    Engine::UISystem ui;
    Engine::InputSystem input;
    Quorvane::UiInputFeed feed;
    Engine::TweenSystem tweens;
    Engine::AnimationSystem animations;
};

// The emptied store from SetUp plays the part of the fresh install: no key exists until the menu
// opens.
TEST_F(MenuScene, AFreshInstallStartsAtSceneZeroAndShowsTheKnifeNoCoinsAndLevelOneOpen) {
    MainMenu& m = Open(0);
    EXPECT_EQ(runtime.activeSceneIndex(), 1) << "the start scene moves on at once";
    EXPECT_EQ(Label(m.F_gunNametxt), "     KNIFE");
    EXPECT_EQ(Label(m.F_gunPrice), "");
    EXPECT_EQ(Label(m.F_totlCoinTxt), "0");
    EXPECT_TRUE(Shown(m.F_playBtn));
    EXPECT_FALSE(Shown(m.F_buyBtn));
    EXPECT_TRUE(Shown(m.F_guns[0]));
    // Index g holds gun g + 1, here and in F_gunBtn; level buttons are offset in the same way.
    for (size_t g = 1; g < m.F_guns.size(); ++g)
        EXPECT_FALSE(m.F_guns[g]->activeSelf()) << "gun " << g + 1;
    EXPECT_EQ(m.F_gunDescList->sprite->path, "resources/aaa/1.png");
    EXPECT_FALSE(Shown(m.F_mloadingPanl));
    EXPECT_EQ(MainMenu::currentLevel, 1);
    ASSERT_EQ(m.lvlBtns.size(), 30u);
    for (size_t i = 0; i < m.lvlBtns.size(); ++i) {
        // Child 0 of a level button is the lock and child 1 the open face, and just one of the two
        // is active.
        EXPECT_EQ(Child(m.lvlBtns[i], 0)->activeSelf(), i > 0) << "lock of level " << i + 1;
        EXPECT_EQ(Child(m.lvlBtns[i], 1)->activeSelf(), i == 0) << "face of level " << i + 1;
    }
    // count is the page in view, from 0. Left raises it and Right lowers it, so on the first page
    // the right button is the one hidden.
    EXPECT_EQ(m.count, 0);
    EXPECT_FALSE(m.F_rightBtn->activeSelf());
    EXPECT_TRUE(m.F_leftBtn->activeSelf());
    // The lock icons of the three guns for sale.
    for (size_t g = 0; g < m.F_gunBtn.size(); ++g)
        EXPECT_EQ(Child(m.F_gunBtn[g], 0)->activeSelf(), g >= 2) << "gun " << g + 1;
}

// Ownership is a string with three meanings: "true" is owned, "false" is for sale, and an empty
// one is neither. A purchase needs "false" and enough coins; a refusal changes neither value and
// raises the alert.
TEST_F(MenuScene, BuyingTakesThePriceOnlyWhenTheGunIsForSaleAndAffordable) {
    struct Case {
        const char* what;
        int coins, gun;
        const char* ownedBefore;
        bool alert;
        int coinsAfter;
        const char* ownedAfter;
    };
    // Gun 4 costs 15000, so 14999 is refused and 15000 leaves 0. Gun 5 costs 25000, so with 30000
    // in hand it is the empty ownership string, not the coins, that stops the sale.
    for (const Case& c : {Case{"one coin short", 14999, 4, "false", true, 14999, "false"},
                          Case{"exactly the price", 15000, 4, "false", false, 0, "true"},
                          Case{"already owned", 9000, 3, "true", true, 9000, "true"},
                          Case{"neither owned nor for sale", 30000, 5, "", true, 30000, ""}}) {
        SCOPED_TRACE(c.what);
        Prefs::DeleteAll();
        MainMenu& m = Open();
        // Stored after Open, so that nothing the menu writes while opening can replace the values
        // of the case.
        Prefs::SetInt(ProgressKeys::TotCoin, c.coins);
        Prefs::SetString(ProgressKeys::BGun(c.gun), c.ownedBefore);
        m.SelectGun(c.gun);
        m.BuyGun();
        Step();
        EXPECT_EQ(Prefs::GetInt(ProgressKeys::TotCoin), c.coinsAfter);
        EXPECT_EQ(Prefs::GetString(ProgressKeys::BGun(c.gun)), c.ownedAfter);
        EXPECT_EQ(Shown(m.F_noCoinPanl), c.alert);
        EXPECT_EQ(Holder(m)->activeSelf(), !c.alert) << "the alert hides the models";
        if (c.alert) {
            Click(m.F_noCoinPanl->transform()->Find("Box/Ok")->gameObject());
            EXPECT_FALSE(Shown(m.F_noCoinPanl));
            EXPECT_TRUE(Holder(m)->activeSelf()) << "closing the alert shows the models again";
        } else {
            EXPECT_FALSE(Shown(m.F_buyBtn));
            EXPECT_TRUE(Shown(m.F_playBtn));
            EXPECT_EQ(Label(m.F_gunPrice), "");
            EXPECT_FALSE(Child(m.F_gunBtn[static_cast<size_t>(c.gun - 1)], 0)->activeSelf()) << "lock icon";
        }
        // The next round opens the menu afresh, so this one has to go first; m is not valid after
        // this line.
        runtime.DestroyAllObjects();
    }
}

// ppp(true) steps up and ppp(false) steps down through guns 1 to 5, stopping at the ends without
// wrapping. Six steps up from 1 would give 7 but end at 5.
TEST_F(MenuScene, BrowsingStopsAtBothEndsAndALockedGunShowsItsPriceAndBuyButton) {
    MainMenu& m = Open();
    // p is static and may still hold the value an earlier test left.
    MainMenu::p = 1;
    m.ppp(false);
    EXPECT_EQ(MainMenu::p, 1);
    EXPECT_EQ(Prefs::GetInt(ProgressKeys::Gun), 1);
    for (int i = 0; i < 6; ++i)
        m.ppp(true);
    EXPECT_EQ(MainMenu::p, 5);
    EXPECT_EQ(Prefs::GetInt(ProgressKeys::Gun), 5) << "the locked gun shown is the one written";
    Step();
    EXPECT_EQ(Label(m.F_gunNametxt), " SHOTGUN");
    EXPECT_EQ(Label(m.F_gunPrice), "$25000");
    EXPECT_TRUE(Shown(m.F_buyBtn));
    EXPECT_FALSE(Shown(m.F_playBtn));
    EXPECT_TRUE(Shown(m.F_guns[4]));
    EXPECT_FALSE(m.F_guns[0]->activeSelf());
    EXPECT_TRUE(Child(m.F_gunBtn[4], 0)->activeSelf());
    EXPECT_EQ(m.F_gunDescList->sprite->path, "resources/aaa/5.png");
    // SelectGun jumps straight to a gun. The pistol is one of the two without a lock on an empty
    // store, so it shows no price and can be played.
    m.SelectGun(2);
    Step();
    EXPECT_EQ(Label(m.F_gunNametxt), "     PISTOL");
    EXPECT_EQ(Label(m.F_gunPrice), "");
    EXPECT_TRUE(Shown(m.F_playBtn));
}

// A stored 12 opens levels 1 to 12 and makes 12 current. A stored 31 lies past the thirty buttons:
// all of them open, and the current level falls back to 1.
TEST_F(MenuScene, TheStoredLevelUnlocksItsButtonsAndBeyondTheLastEveryButtonIsOpen) {
    struct Case {
        int stored, current, unlocked;
    };
    for (const Case& c : {Case{12, 12, 12}, Case{31, 1, 30}}) {
        SCOPED_TRACE(c.stored);
        Prefs::DeleteAll();
        // Both keys have to be in place before Open, because the menu works out its current level
        // and locks while opening.
        Prefs::SetString(ProgressKeys::FirstTime, "false");
        Prefs::SetInt(ProgressKeys::Level, c.stored);
        MainMenu& m = Open();
        EXPECT_EQ(MainMenu::currentLevel, c.current);
        for (int n = 1; n <= 30; ++n)
            EXPECT_EQ(Child(m.lvlBtns[static_cast<size_t>(n - 1)], 1)->activeSelf(), n <= c.unlocked) << n;
        runtime.DestroyAllObjects();
    }
}

// Pages are 0 to 2, so of three presses of Left the first two move the strip, by one page width
// each, and the third leaves count at 2.
TEST_F(MenuScene, ThePageButtonsSlideThreePagesAndEveryPressAsksForAnAdvertisement) {
    MainMenu& m = Open();
    Click(m.F_playBtn);
    Step();
    ASSERT_TRUE(Shown(m.F_lvlPanl));
    EXPECT_FALSE(Shown(m.F_mPanl));
    EXPECT_FALSE(Holder(m)->activeInHierarchy()) << "the shop's models hide behind the level panel";
    GameObject* strip = Child(m.F_lvlPanl, 0);
    // Kept so that the slide is checked as a distance, whatever position the scene gives the
    // strip.
    const float start = strip->transform()->localPosition().x;
    Engine::Log::Capture log;
    for (int press = 0; press < 3; ++press) {
        m.Left();
        Step();
    }
    // The requests are counted through the log line that each one writes, captured from just
    // before the first press.
    int ads = 0;
    for (const auto& e : log.Entries())
        ads += e.text.find("ADShowNative") != std::string::npos ? 1 : 0;
    EXPECT_EQ(ads, 3) << "the third press moves nothing but still asks";
    EXPECT_EQ(m.count, 2);
    EXPECT_FLOAT_EQ(strip->transform()->localPosition().x, start - 2 * MainMenu::kPageWidth);
    EXPECT_FALSE(m.F_leftBtn->activeSelf());
    EXPECT_TRUE(m.F_rightBtn->activeSelf());
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(Child(strip, k)->activeSelf(), k == 2) << "only the page in view shows";
    m.Right();
    Step();
    EXPECT_EQ(m.count, 1);
    EXPECT_TRUE(m.F_leftBtn->activeSelf());
    EXPECT_TRUE(m.F_rightBtn->activeSelf());
}

// On a fresh store level 5 is locked: pressing it changes currentLevel but shows no loading panel.
// Level 1 is open, so its press shows the panel at once and the scene follows after the delay.
TEST_F(MenuScene, ALockedLevelOnlyBecomesCurrentAndAnOpenOneLoadsTwoSecondsLater) {
    MainMenu& m = Open();
    Click(m.F_playBtn);
    Step();
    Click(m.lvlBtns[4]);
    Step();
    EXPECT_EQ(MainMenu::currentLevel, 5);
    EXPECT_FALSE(Shown(m.F_loadingPanl));
    Click(m.lvlBtns[0]);
    EXPECT_EQ(MainMenu::currentLevel, 1);
    EXPECT_TRUE(Shown(m.F_loadingPanl));
    EXPECT_FALSE(MainMenu::showStartAd);
    Step(110);  // 1.83 s
    EXPECT_EQ(runtime.activeSceneIndex(), 1);
    // Brings the total to 125 frames, or 2.08 s, just past the two seconds.
    Step(15);
    EXPECT_EQ(runtime.activeSceneIndex(), 2);
    EXPECT_EQ(Prefs::GetInt(ProgressKeys::Gun), 1) << "opening a level leaves the gun alone";
}

// The same key is tried three times: ignored on the level panel, then opening the quit panel once
// to answer No and once to answer Yes. Only Yes raises the quit request.
TEST_F(MenuScene, TheBackKeyOpensTheQuitPanelOnlyFromTheMainPanel) {
    MainMenu& m = Open();
    Click(m.F_playBtn);
    Step();
    input.script().TapKey(Engine::KeyCode::Escape);
    Step(2);
    EXPECT_FALSE(Shown(m.F_quitPanl)) << "the level panel is up";
    Click(m.F_lvlPanl->transform()->Find("Back")->gameObject());
    Step();
    EXPECT_TRUE(Shown(m.F_mPanl));
    EXPECT_TRUE(m.isBack);
    input.script().TapKey(Engine::KeyCode::Escape);
    Step(2);
    ASSERT_TRUE(Shown(m.F_quitPanl));
    Click(m.F_quitPanl->transform()->Find("Box/No")->gameObject());
    EXPECT_FALSE(Shown(m.F_quitPanl));
    EXPECT_FALSE(Engine::Application::quitRequested());
    input.script().TapKey(Engine::KeyCode::Escape);
    Step(2);
    Click(m.F_quitPanl->transform()->Find("Box/Yes")->gameObject());
    EXPECT_TRUE(Engine::Application::quitRequested());
}

TEST_F(MenuScene, MusicAndSoundSwitchTheirButtonsAndMusicTheListener) {
    MainMenu& m = Open();
    EXPECT_FLOAT_EQ(Engine::AudioListener::volume, 1.f);
    Click(m.musicOnBtn);
    Click(m.soundOnBtn);
    Step();
    EXPECT_EQ(Prefs::GetString(ProgressKeys::MusicOn), "false");
    EXPECT_EQ(Prefs::GetString(ProgressKeys::SoundOn), "false");
    EXPECT_FLOAT_EQ(Engine::AudioListener::volume, 0.f);
    EXPECT_FALSE(m.musicOnBtn->activeSelf());
    EXPECT_TRUE(m.musicOffBtn->activeSelf());
    EXPECT_TRUE(m.soundOffBtn->activeSelf());
    // Sound is still off at this point, so the volume returning to 1 shows that it follows the
    // music switch alone.
    Click(m.musicOffBtn);
    Step();
    EXPECT_EQ(Prefs::GetString(ProgressKeys::MusicOn), "true");
    EXPECT_FLOAT_EQ(Engine::AudioListener::volume, 1.f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat(ProgressKeys::Sensitivity), 2.f) << "the slider is written every frame";
    m.F_slider->SetValue(3.5f);
    Step();
    EXPECT_FLOAT_EQ(Prefs::GetFloat(ProgressKeys::Sensitivity), 3.5f);
    // The store is kept this time. The menu must load the slider from it before the first of its
    // per-frame writes, or the slider's initial value would overwrite 3.5.
    runtime.DestroyAllObjects();
    MainMenu& again = Open();
    EXPECT_FLOAT_EQ(again.F_slider->value(), 3.5f) << "the next visit keeps the player's setting";
    EXPECT_FLOAT_EQ(Prefs::GetFloat(ProgressKeys::Sensitivity), 3.5f);
}

TEST_F(MenuScene, NextFromALevelOpensTheMenuOnTheLevelPanelUntilBack) {
    // Set before Open, since the menu chooses its first panel while opening.
    Quorvane::LevelFlags::OnLevelScreen = true;
    MainMenu& m = Open();
    EXPECT_TRUE(Shown(m.F_lvlPanl));
    EXPECT_FALSE(Shown(m.F_mPanl));
    Click(m.F_lvlPanl->transform()->Find("Back")->gameObject());
    Step(2);
    EXPECT_TRUE(Shown(m.F_mPanl));
    EXPECT_FALSE(Shown(m.F_lvlPanl));
}

TEST_F(MenuScene, TheKeyboardReachesThePlayButtonAndThenALevel) {
    MainMenu& m = Open();
    input.script().TapKey(Engine::KeyCode::Return);  // The first move selects the play button.
    Step(2);
    input.script().TapKey(Engine::KeyCode::Return);
    Step(2);
    ASSERT_TRUE(Shown(m.F_lvlPanl));
    // From the back button, down and right lead onto the level buttons; submit opens level 1.
    int moves = 0;
    // moves is already 1 in the first round, so down comes before right. Return follows each move,
    // and a locked level merely becomes current, so the loop goes on until level 1 opens or twelve
    // rounds have passed.
    while (!Shown(m.F_loadingPanl) && moves++ < 12) {
        input.script().TapKey(moves % 2 ? Engine::KeyCode::DownArrow : Engine::KeyCode::RightArrow);
        Step(2);
        input.script().TapKey(Engine::KeyCode::Return);
        Step(2);
    }
    EXPECT_TRUE(Shown(m.F_loadingPanl));
    EXPECT_EQ(MainMenu::currentLevel, 1);
}

// Scene 2 merely serves as a place other than the menu, and the button is built by hand in it.
// Level_1 leads to scene 1, which is the menu.
TEST_F(MenuScene, ALevelSelectionButtonShowsItsLoadingPictureAndGoesToTheMenu) {
    ASSERT_TRUE(runtime.LoadSceneNow(2));
    GameObject* picture = GameObject::Create("Loading");
    picture->SetActive(false);
    auto* selection = GameObject::Create("ToMenu")->AddComponent<Quorvane::LevelSelection>();
    selection->Loading_Img = picture;
    Step();
    selection->Level_1();
    // Checked before the next frame, because that frame changes the scene the picture belongs to.
    EXPECT_TRUE(picture->activeSelf());
    Step();
    EXPECT_EQ(runtime.activeSceneIndex(), 1);
    EXPECT_NE(Engine::FindObjectOfType<MainMenu>(), nullptr);
}

TEST_F(MenuScene, ADialogTakesThePressesMeantForTheButtonsBehindIt) {
    MainMenu& m = Open();
    // Unlike Click, this moves the pointer to the button and presses the mouse key, so whatever
    // lies on top at that point receives the press.
    auto tap = [&](GameObject* go) {
        const Engine::Vector2 at = go->GetComponent<Engine::Button>()->screenCenter;
        input.SetMousePosition(at.x, at.y);
        input.script().TapKey(Engine::KeyCode::Mouse0);
        Step(3);
    };
    input.script().TapKey(Engine::KeyCode::Escape);
    Step(2);
    ASSERT_TRUE(Shown(m.F_quitPanl));
    tap(m.F_playBtn);
    EXPECT_FALSE(Shown(m.F_lvlPanl)) << "the quit panel's shade is over the play button";
    tap(m.F_quitPanl->transform()->Find("Box/No")->gameObject());
    EXPECT_FALSE(Shown(m.F_quitPanl));
    tap(m.F_playBtn);
    EXPECT_TRUE(Shown(m.F_lvlPanl)) << "with the panel gone the same press plays";
}

// The play button is selected before the panel opens, so the selection has to leave it. If it
// stayed behind the dialog, Return would open the level panel instead of answering the question.
TEST_F(MenuScene, KeysAndAGamepadMoveOnlyAmongTheDialogsButtons) {
    MainMenu& m = Open();
    input.script().TapKey(Engine::KeyCode::Return);  // Selects the play button.
    Step(2);
    input.script().TapKey(Engine::KeyCode::Escape);
    Step(2);
    ASSERT_TRUE(Shown(m.F_quitPanl));
    // However the selection moves, it stays on the quit panel's two buttons; the last, NO, closes it.
    for (Engine::KeyCode key :
         {Engine::KeyCode::UpArrow, Engine::KeyCode::DownArrow, Engine::KeyCode::LeftArrow,
          Engine::KeyCode::RightArrow, Engine::KeyCode::LeftArrow, Engine::KeyCode::RightArrow}) {
        input.script().TapKey(key);
        Step(2);
        EXPECT_FALSE(Shown(m.F_lvlPanl));
    }
    input.script().TapKey(Engine::KeyCode::Return);
    Step(2);
    EXPECT_FALSE(Shown(m.F_quitPanl));
    EXPECT_FALSE(Shown(m.F_lvlPanl));
    EXPECT_FALSE(Engine::Application::quitRequested());
}

TEST_F(MenuScene, OffAnimatorStopsAnAnimatorHalfASecondLater) {
    MainMenu& m = Open();
    // The first child of the level panel is the sliding strip, and the strip's first child is page
    // 0.
    GameObject* page = Child(Child(m.F_lvlPanl, 0), 0);
    auto* animator = page->GetComponent<Engine::Animator>();
    ASSERT_NE(animator, nullptr);
    m.OffAnimator(page);
    Step(25);  // 0.42 s
    EXPECT_TRUE(animator->enabled());
    // 35 frames in all are 0.58 s, past the half second.
    Step(10);
    EXPECT_FALSE(animator->enabled());
    EXPECT_FALSE(animator->GetBool("start"));
    Engine::Log::Capture log;
    m.OffAnimator(nullptr);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1) << "nothing to stop is said, not a crash";
}

TEST_F(MenuScene, TheShowcaseDinosaurPlaysItsOwnClipsOnTheSpot) {
    Open();
    GameObject* dino = GameObject::Find("ShowcaseDino");
    ASSERT_NE(dino, nullptr);
    auto* show = dino->GetComponent<Quorvane::DinoAnims>();
    auto* anim = dino->GetComponent<Engine::Animation>();
    ASSERT_NE(show, nullptr);
    ASSERT_NE(anim, nullptr);
    ASSERT_FALSE(show->anims.empty());
    // The model's animation finds its states by name, so a clip belonging to another model would
    // have no state here.
    for (const auto& clip : show->anims) {
        ASSERT_NE(clip, nullptr);
        EXPECT_NE(anim->GetState(clip->name), nullptr)
            << clip->name << " is not a clip of the showcase model";
    }
    EXPECT_FALSE(show->attackSnd.empty());
    const Engine::Vector3 at = dino->transform()->position();
    // Samples at 3, 6, 9 and 12 s, so the dinosaur must still be playing after several changes of
    // clip.
    for (int pick = 0; pick < 4; ++pick) {
        Step(180);
        EXPECT_TRUE(anim->isPlaying()) << "after pick " << pick + 1;
    }
    EXPECT_LT(Engine::Vec::Distance(dino->transform()->position(), at), 1e-3f)
        << "the showcase stays where it stands";
}

}  // namespace
