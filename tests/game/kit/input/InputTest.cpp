/*
 * Checks the kit's input from scripted keys up to the calls that reach the weapons and the HUD.
 * The fixture lends its own action and axis tables to the static InputSettings, so a test can edit
 * them in place. Tests of bindings and axes advance a frame and then query or run the settings by
 * hand, while tests of the manager let its own step do the polling. The last test leaves the
 * fixture aside and reads the shipped assets. Static state is put back around each test, because
 * pause, cursor and links outlive the objects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputSystem.h"
#include "engine/io/AssetPaths.h"
#include "engine/io/Resources.h"
#include "engine/io/SceneLoader.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Camera.h"
#include "game/kit/input/GNLInputManager.h"
#include "game/kit/input/GameSettings.h"
#include "game/kit/input/InputSettings.h"
#include "game/kit/input/KitInputComponents.h"
#include "game/kit/input/KitLinks.h"
#include "game/shared/CreatureDamage.h"

using namespace Gunline;
using Engine::KeyCode;
using Engine::LogLevel;

namespace {

// Two instances give two handlers for the same method, which must count as different because their
// objects differ.
struct Counter {
    int hits = 0;
    void Hit() { ++hits; }
};

// The weapons manager as the input step sees it: it only counts.
class CountingWeapons : public Engine::Behaviour, public IWeaponsManager {
public:
    // Running totals that are never cleared; tests that need the effect of certain frames subtract
    // an earlier reading.
    int fired = 0, reset = 0, reloads = 0;
    // Indices in the order they arrive, counted from zero: the 3 key gives 2.
    std::vector<int> selected;
    void WeaponFire() override { ++fired; }
    void WeaponReset() override { ++reset; }
    void SelectWeaponByIndex(int index) override { selected.push_back(index); }
    void ReloadWeapon() override { ++reloads; }
    void SwitchFiremode() override {}
    void SwitchAmmotype() override {}
    void SwitchToSubWeapon() override {}
    void DropCurrentWeapon() override {}
    void SelectPreviousWeapon() override {}
    void SelectNextWeapon() override {}
    void UpdateHud(bool) override {}
    static void Describe(Engine::TypeInfo<CountingWeapons>&) {}
};

// Counts how often a manager starts the HUD and keeps the last visibility it was told.
class CountingHud : public Engine::Behaviour, public IHudElements {
public:
    int awakened = 0;
    bool active = true;
    void AwakeHUD() override { ++awakened; }
    void SetActive(bool value) override { active = value; }
    void ShowDamegeIndicator() override {}
    void HideCrosshair() override {}
    void ResetCrosshairColor() override {}
    static void Describe(Engine::TypeInfo<CountingHud>&) {}
};

ActionData KeyAction(std::string name, std::vector<KeyCode> keys) {
    ActionData a;
    a.name = std::move(name);
    a.keys = std::move(keys);
    return a;
}

// The settings are a member of the fixture, so InputSettings must stop pointing at them in
// TearDown, before they are destroyed.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Time::Reset();
        Engine::Registry::Global().Register<CountingHud>("CountingHud");
        RegisterKitInputComponents(Engine::Registry::Global());
        runtime.AddModule(&input);
        GameSettings::Reset();
        // Fire has to stay the first entry: the test for a missing Fire action erases the first
        // element.
        settings.actionDatabase = {
            KeyAction("Fire", {KeyCode::Mouse0}),     KeyAction("Zoom", {KeyCode::Mouse1}),
            KeyAction("Run", {KeyCode::LeftShift}),   KeyAction("Jump", {KeyCode::Space}),
            KeyAction("Reload Weapon", {KeyCode::R}), KeyAction("Pause", {KeyCode::Escape})};
        AxisData moveX;
        moveX.name = "Joystick Move X";
        moveX.type = EAxisType::Custom;
        // Each pair is the negative key followed by the positive one, so A and the left arrow pull
        // towards -1, D and the right arrow towards +1.
        moveX.customKeys = {CustomKeys{KeyCode::A, KeyCode::D},
                            CustomKeys{KeyCode::LeftArrow, KeyCode::RightArrow}};
        settings.axesDatabase = {moveX};
        InputSettings::Use(&settings);
        // These flags are static, so a pause left on by one test would silence the input of the
        // next.
        GNLInputManager::gameIsPaused = false;
        GNLInputManager::cursorIsBlocked = true;
        // Damage decides how fast the gun may fire; with 50 it fires on every step.
        Quorvane::CreatureDamage::damage = 50;
    }
    void TearDown() override {
        InputSettings::Reset();
        // The links are static too and would otherwise still refer to components of a finished
        // test.
        KitLinks::hud.Reset();
        KitLinks::weapons.Reset();
        Engine::Cursor::lockState = Engine::CursorLockMode::None;
        Engine::Cursor::visible = true;
    }

    // A held key counts for one frame only, so a key that stays down must be passed again for each
    // frame, and a call without keys is a release.
    void Frame(std::initializer_list<KeyCode> held = {}) {
        for (KeyCode k : held)
            input.script().HoldKey(k);
        runtime.Frame(1 / 60.f);
    }
    // A level with a weapons manager and the input manager, and no player.
    GNLInputManager* Level() {
        weapons = Engine::GameObject::Create("Weapons")->AddComponent<CountingWeapons>();
        auto* m = Engine::GameObject::Create("Input")->AddComponent<GNLInputManager>();
        Engine::Log::Capture quiet;  // The fixture has no HUD: that line is tested on its own.
        // This frame already runs one manager step with no key held, which can reset the weapon;
        // tests therefore read the reset count after Level and compare against it.
        Frame();
        return m;
    }

    Engine::Runtime runtime;
    Engine::InputSystem input;
    InputSettings settings;
    CountingWeapons* weapons = nullptr;
};

// Covers the handler list of one action: adding, removing, and when each kind of event calls it.
TEST_F(InputTest, BindingTwiceKeepsOneCallAndUnbindingNeedsTheExactList) {
    Counter a, b;
    const ActionHandler ha = ActionHandler::Of<&Counter::Hit>(&a);
    const ActionHandler hb = ActionHandler::Of<&Counter::Hit>(&b);
    ActionData& jump = *InputSettings::FindAction("Jump");

    InputSettings::BindAction("Jump", EActionEvent::Down, ha);
    InputSettings::BindAction("Jump", EActionEvent::Down, ha);
    input.script().TapKey(KeyCode::Space);
    Frame();
    // No manager exists in this test, so nothing runs the actions unless it is done by hand after
    // each frame.
    InputSettings::RunActions();
    EXPECT_EQ(a.hits, 1) << "bound twice, called once";

    InputSettings::BindAction("Jump", EActionEvent::Down, hb);
    InputSettings::UnbindAction("Jump", EActionEvent::Down, ha);
    // Unbinding compares the whole list: one handler is not equal to the two stored, so nothing is
    // removed.
    EXPECT_EQ(jump.actionEvents.downHandler.count(), 2) << "one of two combined handlers leaves both";
    EXPECT_TRUE(jump.actionEvents.useDown);

    ActionHandler both = ha;
    // Combined in the order of binding, which makes this list equal to the stored one and clears
    // it.
    both += hb;
    InputSettings::UnbindAction("Jump", EActionEvent::Down, both);
    EXPECT_TRUE(jump.actionEvents.downHandler.empty());
    // The flag follows the list and drops once no handler is left.
    EXPECT_FALSE(jump.actionEvents.useDown);

    // Press runs every held frame, Up once on release.
    InputSettings::BindAction("Jump", EActionEvent::Press, hb);
    InputSettings::BindAction("Jump", EActionEvent::Up, ha);
    // Three held frames give the press handler three calls. The release adds one call to the
    // counter that already stood at 1, hence 2 below.
    for (int i = 0; i < 3; ++i) {
        Frame({KeyCode::Space});
        InputSettings::RunActions();
    }
    Frame();
    InputSettings::RunActions();
    EXPECT_EQ(b.hits, 3);
    EXPECT_EQ(a.hits, 2);
}

TEST_F(InputTest, MissingNamesLogTheirLinesAndReadAsNothing) {
    Counter c;
    const ActionHandler h = ActionHandler::Of<&Counter::Hit>(&c);
    struct Case {
        std::function<void()> call;
        const char* line;
    };
    // The texts are compared exactly, and they differ: the two Get calls for actions end in an
    // exclamation mark, the others in a full stop. A missing action reads as false and a missing
    // axis as 0.
    const std::vector<Case> cases = {
        {[&] { InputSettings::BindAction("Nope", EActionEvent::Down, h); }, "Action Nope Not Found."},
        {[&] { InputSettings::UnbindAction("Nope", EActionEvent::Down, h); }, "Action Nope Not Found."},
        {[&] { InputSettings::BindActionAxis("Nope", EAxisState::PositiveDown, h); },
         "Action Nope Not Found."},
        {[&] { InputSettings::UnbindActionAxis("Nope", EAxisState::PositiveDown, h); },
         "Action Nope Not Found."},
        {[&] { EXPECT_FALSE(InputSettings::GetAction("Nope", EActionEvent::Press)); },
         "Action Nope Not Found!"},
        {[&] { EXPECT_FALSE(InputSettings::GetActionAxis("Nope", EAxisState::NONE)); },
         "ActionAxis Nope Not Found!"},
        {[&] { EXPECT_EQ(InputSettings::GetAxis("Nope"), 0.f); }, "Axis Nope Not Found."},
        {[&] { InputSettings::BindAxis("Nope", AxisHandler()); }, "Axis Nope Not Found."},
        {[&] { InputSettings::UnbindAxis("Nope", AxisHandler()); }, "Axis Nope Not Found."},
    };
    for (const Case& k : cases) {
        // A fresh capture for each case, so the single expected line cannot come from the case
        // before.
        Engine::Log::Capture log;
        k.call();
        ASSERT_EQ(log.Entries().size(), 1u) << k.line;
        EXPECT_EQ(log.Entries()[0].text, k.line);
        EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
    }
}

TEST_F(InputTest, CustomAxesLetTheNegativeKeyWinAndClampOnlyWhenNormalising) {
    struct Case {
        std::vector<KeyCode> held;
        bool normalize;
        float expected;
    };
    // Each pair yields one value and the values are added. A with D is one pair, where the
    // negative key wins: -1. A with the left arrow is two pairs: -2, or -1 when normalised. D, the
    // right arrow and A give -1 from the first pair and +1 from the second: 0.
    for (const Case& c :
         {Case{{KeyCode::A, KeyCode::D}, false, -1.f}, Case{{KeyCode::D}, false, 1.f},
          Case{{KeyCode::A, KeyCode::LeftArrow}, false, -2.f},
          Case{{KeyCode::A, KeyCode::LeftArrow}, true, -1.f},
          Case{{KeyCode::D, KeyCode::RightArrow, KeyCode::A}, false, 0.f}, Case{{}, false, 0.f}}) {
        // Edits the table that InputSettings is using, so the change holds for the very next
        // query.
        settings.axesDatabase[0].normalize = c.normalize;
        for (KeyCode k : c.held)
            input.script().HoldKey(k);
        runtime.Frame(1 / 60.f);
        EXPECT_EQ(InputSettings::GetAxis("Joystick Move X"), c.expected) << c.held.size() << " keys";
    }
}

// Follows the state an axis reports frame by frame when it is treated as a button.
TEST_F(InputTest, AnAxisUsedAsAButtonGoesDownPressUpNone) {
    ActionAxis axis;
    axis.axisName = "Joystick Move X";
    axis.threshold = 0.5f;
    using S = EAxisState;
    struct Case {
        const char* name;
        std::vector<std::vector<KeyCode>> frames;
        std::vector<S> states;
    };
    // The up state needs a press frame before it: a key let go straight after its down frame goes
    // to NONE without passing through up.
    for (const Case& c : {
             Case{"held three frames",
                  {{KeyCode::D}, {KeyCode::D}, {KeyCode::D}, {}, {}},
                  {S::PositiveDown, S::PositivePress, S::PositivePress, S::PositiveUp, S::NONE}},
             Case{"released right after its down frame",
                  {{KeyCode::D}, {}, {}},
                  {S::PositiveDown, S::NONE, S::NONE}},
             Case{"negative side",
                  {{KeyCode::A}, {KeyCode::A}, {}, {}},
                  {S::NegativeDown, S::NegativePress, S::NegativeUp, S::NONE}},
         }) {
        // A new object for each case, since the axis remembers the state it last reported.
        axis = ActionAxis{};
        axis.axisName = "Joystick Move X";
        axis.threshold = 0.5f;
        Frame();
        Frame();  // A quiet gap, so the previous case's frames are long past.
        for (size_t i = 0; i < c.frames.size(); ++i) {
            for (KeyCode k : c.frames[i])
                input.script().HoldKey(k);
            runtime.Frame(1 / 60.f);
            EXPECT_EQ(axis.getAxisState(), c.states[i]) << c.name << ", frame " << i;
            // Asking twice within a frame must not move the state on, or a second reader would see
            // press where the first saw down.
            EXPECT_EQ(axis.getAxisState(), c.states[i]) << c.name << ", asked again in frame " << i;
        }
    }
    // The clamp switches a side off: a positive-only axis ignores the negative key.
    axis = ActionAxis{};
    axis.axisName = "Joystick Move X";
    // Without the clamp the A key would give -1 and start the negative side.
    axis.axisStateClamp = EAxisStateClamp::OnlyPositive;
    Frame({KeyCode::A});
    EXPECT_EQ(axis.getAxisState(), S::NONE);
}

TEST_F(InputTest, AMissingFireActionLogsAndResetsTheWeaponEveryStep) {
    // Removes Fire, the first entry of the table.
    settings.actionDatabase.erase(settings.actionDatabase.begin());
    Level();
    const int resetBefore = weapons->reset;
    Engine::Log::Capture log;
    for (int i = 0; i < 3; ++i)
        Frame({KeyCode::Mouse0});
    // A missing action reads as not pressed, so each step takes the release path and resets the
    // weapon, although the mouse button is held.
    EXPECT_EQ(weapons->reset - resetBefore, 3);
    EXPECT_EQ(weapons->fired, 0);
    int lines = 0;
    for (const auto& e : log.Entries())
        lines += e.text == "Action Fire Not Found!" ? 1 : 0;
    // The error is repeated on each step, not reported once.
    EXPECT_EQ(lines, 3);
}

TEST_F(InputTest, TheCrossbowFiresAtMostOnceASecondOtherGunsEveryStep) {
    struct Case {
        int damage;
        int frames;
        int fired;
    };
    // 150 frames are 2.5 s: the crossbow looses at 0, 1 and 2 s.
    for (const Case& c : {Case{100, 150, 3}, Case{50, 150, 150}, Case{300, 10, 10}}) {
        // Only the case with damage 100 is held to one shot a second; 50 and 300 fire on each of
        // their frames. The value is set before the manager is created.
        Quorvane::CreatureDamage::damage = c.damage;
        GNLInputManager* m = Level();
        for (int i = 0; i < c.frames; ++i)
            Frame({KeyCode::Mouse0});
        EXPECT_EQ(weapons->fired, c.fired) << "damage " << c.damage;
        Frame();
        EXPECT_GT(weapons->reset, 0) << "released: the weapon resets";
        Engine::Destroy(m->gameObject());
        Engine::Destroy(weapons->gameObject());
        // Gives the destroyed manager and weapons a frame to go, so that the next case is driven
        // by its own pair alone.
        Frame();
    }
}

TEST_F(InputTest, WhileTheKitIsPausedNoActionIsPolled) {
    GNLInputManager* m = Level();
    const int resetBefore = weapons->reset;
    input.script().TapKey(KeyCode::Escape);
    Frame();
    ASSERT_TRUE(GNLInputManager::GameIsPaused());
    const int resetPaused = weapons->reset;
    EXPECT_EQ(resetPaused, resetBefore + 1) << "the pausing step itself still ran";

    // Holds keys that would fire and reload if actions were polled; the number key tapped next
    // would select a weapon.
    Frame({KeyCode::Mouse0, KeyCode::R});
    input.script().TapKey(KeyCode::Alpha2);
    Frame();
    EXPECT_TRUE(GNLInputManager::GameIsPaused());
    EXPECT_EQ(weapons->fired, 0);
    EXPECT_EQ(weapons->reset, resetPaused);
    EXPECT_EQ(weapons->reloads, 0);
    EXPECT_TRUE(weapons->selected.empty());

    // The Pause action ends the pause too; the step that resumes polls nothing else.
    input.script().TapKey(KeyCode::Escape);
    Frame({KeyCode::Mouse0, KeyCode::R});
    EXPECT_FALSE(GNLInputManager::GameIsPaused());
    EXPECT_EQ(weapons->fired, 0);
    EXPECT_EQ(weapons->reloads, 0);
    // Pause is a toggle, so calling it twice returns to the running state.
    m->Pause();
    EXPECT_TRUE(GNLInputManager::GameIsPaused());
    m->Pause();
    EXPECT_FALSE(GNLInputManager::GameIsPaused());
    // Shows that the reload binding survived all the pausing and works again.
    input.script().TapKey(KeyCode::R);
    Frame();
    EXPECT_EQ(weapons->reloads, 1) << "\"Reload Weapon\" was bound to the manager on creation";
}

TEST_F(InputTest, AStepPublishesMoveValuesSelectsByNumberAndLocksTheCursor) {
    auto* zoomCam = Engine::GameObject::Create("ZoomCam")->AddComponent<Engine::Camera>();
    // Starts away from 60, so that the return to 60 can be seen.
    zoomCam->fieldOfView = 20.f;
    GNLInputManager* m = Level();
    m->zoom_cam = zoomCam;
    input.script().TapKey(KeyCode::Alpha3);
    Frame({KeyCode::A, KeyCode::LeftShift, KeyCode::Mouse1});
    // A is the negative key of the move axis, hence -1.
    EXPECT_EQ(GNLInputManager::MoveHorizontal(), -1.f);
    EXPECT_TRUE(GNLInputManager::RunAction());
    EXPECT_TRUE(GNLInputManager::ZoomAction());
    EXPECT_EQ(weapons->selected, std::vector<int>{2});
    EXPECT_EQ(zoomCam->fieldOfView, 60.f) << "no scope view: the zoom camera goes back to 60";

    // Six frames at 60 a second are the 0.1 s after which the cursor locks.
    for (int i = 0; i < 6; ++i)
        Frame();
    EXPECT_EQ(Engine::Cursor::lockState, Engine::CursorLockMode::Locked) << "locked 0.1 s into the level";
    EXPECT_FALSE(Engine::Cursor::visible);
    m->UnblockCursor();
    Frame();
    EXPECT_EQ(Engine::Cursor::lockState, Engine::CursorLockMode::None);

    // The move and zoom values are static and can be read without a manager; after it is disabled
    // they must read as nothing.
    m->SetEnabled(false);
    EXPECT_EQ(GNLInputManager::MoveHorizontal(), 0.f);
    EXPECT_FALSE(GNLInputManager::ZoomAction());
}

TEST_F(InputTest, TheManagerMakesSureOfExactlyOneHud) {
    {
        // With neither a HUD in the scene nor a template, the manager can only log an error, which
        // names its own object.
        Engine::Log::Capture log;
        Engine::GameObject::Create("Input")->AddComponent<GNLInputManager>();
        EXPECT_TRUE(log.Contains(LogLevel::Error, "UI template is not setup. Error in: Input"));
    }
    // Detached from the scene, so the search below does not count it. It stays owned here and has
    // to live until the manager has copied it.
    std::unique_ptr<Engine::GameObject> hudTemplate = Engine::Runtime::CreateDetached("HUD");
    hudTemplate->AddComponent<CountingHud>();
    Engine::GameObject* go = Engine::GameObject::Create("Input2");
    // Inactive until the template is set, because the manager looks for its HUD as it starts.
    go->SetActive(false);
    auto* m = go->AddComponent<GNLInputManager>();
    m->templates.hudElements = hudTemplate.get();
    go->SetActive(true);
    std::vector<CountingHud*> huds = Engine::FindObjectsOfType<CountingHud>();
    ASSERT_EQ(huds.size(), 1u) << "made from the template";
    EXPECT_EQ(huds[0]->awakened, 1);
    // The link holds the interface, whose address inside the component can differ from the
    // component's own, so the cast comes before the comparison.
    EXPECT_EQ(KitLinks::hud.Get(), static_cast<IHudElements*>(huds[0]));

    // A second HUD in the scene: the next manager keeps the first and starts it again.
    Engine::GameObject::Create("HUD2")->AddComponent<CountingHud>();
    Engine::GameObject::Create("Input3")->AddComponent<GNLInputManager>();
    // The surplus HUD is gone once this frame has run.
    Frame();
    huds = Engine::FindObjectsOfType<CountingHud>();
    ASSERT_EQ(huds.size(), 1u);
    EXPECT_EQ(huds[0]->awakened, 2);

    // The kit pause hides the HUD while the settings show it.
    m->Pause();
    EXPECT_FALSE(huds[0]->active);
    m->Pause();
    EXPECT_TRUE(huds[0]->active);
}

// Uses no fixture, because the fixture's small tables would take the place of the shipped ones.
TEST(InputAssetsTest, TheShippedAssetsNameEveryActionAndAxisOfTheKit) {
    Engine::Runtime runtime;
    Engine::AssetPaths::SetRoots({QUORVANE_ASSETS});
    Engine::SceneLoader loader{runtime};
    // Drops whatever is loaded and resets both settings, so the lookups below have to go to the
    // asset folder just set.
    Engine::Resources::UnloadAll();
    InputSettings::Reset();
    GameSettings::Reset();
    Engine::Log::Capture log;
    // A default object carries the action names that the manager uses unless told otherwise; each
    // must exist in the shipped table.
    const GNLInputManager::Actions names;
    for (const std::string* n :
         {&names.fire, &names.zoom, &names.run, &names.jump, &names.crouch, &names.use, &names.reloadWeapon,
          &names.nextFiremode, &names.nextAmmotype, &names.toSubweapon, &names.dropWeapon, &names.prevWeapon,
          &names.nextWeapon, &names.pause, &names.blockCursor, &names.unblockCursor}) {
        EXPECT_NE(InputSettings::FindAction(*n), nullptr) << *n;
    }
    for (const char* n : {"Joystick Move X", "Joystick Move Y", "Look Horizontal", "Look Vertical"}) {
        EXPECT_NE(InputSettings::FindAxis(n), nullptr) << n;
    }
    EXPECT_EQ(GameSettings::DifficultyLevel(), EDifficultyLevel::Normal);
    ASSERT_NE(GameSettings::SFXOutput(), nullptr);
    EXPECT_EQ(GameSettings::SFXOutput()->name(), "SFX");
    EXPECT_EQ(GameSettings::GetLookSensitivityByInvert_X(), 1.f);
    // A null result is not the only failure: loading the assets must not log an error either.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // Leaves no shipped settings behind in static state for the tests that follow.
    InputSettings::Reset();
    GameSettings::Reset();
}

}  // namespace
