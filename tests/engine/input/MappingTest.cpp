/*
 * Checks how an input mapping turns SDL events into key codes and axes, and how mapping files are
 * read. Events from the SdlEvents helpers go into an InputSystem, one runtime frame makes them
 * visible, and the results are read through Input. The tests compare the shipped file with the
 * built-in defaults, try those defaults, load a custom file and finally feed in broken ones.
 * Broken or missing files must end in the defaults, with a message that says where the trouble is.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputMapping.h"
#include "engine/input/InputSystem.h"
#include "engine/io/AssetPaths.h"
#include "tests/engine/input/SdlEvents.h"

using namespace Engine;
using namespace InputTest;

namespace {

class MappingTest : public ::testing::Test {
protected:
    // Asset roots are shared by the whole process, so the ones set by a test are cleared here and
    // do not reach the next test.
    void TearDown() override { AssetPaths::SetRoots({}); }
};

TEST_F(MappingTest, ShippedFileIsTheBuiltInDefault) {
    InputMapping shipped;
    std::string error;
    ASSERT_TRUE(shipped.LoadFile(std::string(QUORVANE_ASSETS) + "/resources/TouchControls.json", error))
        << error;
    // Keeps the file and the built-in defaults in step: a change to one without the other fails
    // here. The lookups below add that the expected names exist, which equality alone would not
    // show.
    EXPECT_TRUE(shipped == InputMapping::Defaults());
    for (const char* axis : {"Horizontal", "Vertical", "Mouse X", "Mouse Y"})
        EXPECT_GE(shipped.FindAxis(axis), 0) << axis;
    for (const char* button : {"fire", "zoom", "jump", "crouch", "reload", "use", "nextWeapon", "pause"}) {
        EXPECT_GE(shipped.FindTouchButton(button), 0) << button;
    }
}

TEST_F(MappingTest, DefaultsFollowDesktopShooterHabits) {
    Runtime runtime;
    InputSystem input;
    runtime.AddModule(&input);
    struct Case {
        SDL_Event event;
        KeyCode key;
    };
    // Keys and buttons reach the key codes the game binds its actions to.
    const std::vector<Case> keys = {
        {Key(SDL_SCANCODE_SPACE, true), KeyCode::Space},
        {Key(SDL_SCANCODE_R, true), KeyCode::R},
        {Key(SDL_SCANCODE_RSHIFT, true), KeyCode::LeftShift},
        {Key(SDL_SCANCODE_AC_BACK, true), KeyCode::Escape},
        {Key(SDL_SCANCODE_3, true), KeyCode::Alpha3},
        {MouseButton(SDL_BUTTON_LEFT, true), KeyCode::Mouse0},
        {MouseButton(SDL_BUTTON_RIGHT, true), KeyCode::Mouse1},
        {PadButton(7, SDL_CONTROLLER_BUTTON_A, true), KeyCode::Space},
        {PadButton(7, SDL_CONTROLLER_BUTTON_START, true), KeyCode::Escape},
        {PadButton(7, SDL_CONTROLLER_BUTTON_B, true), KeyCode::JoystickButton1},
        {PadAxis(7, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000), KeyCode::Mouse0},
    };
    for (const Case& c : keys) {
        SCOPED_TRACE(std::string(KeyCodeName(c.key)));
        // Several cases share a key code, such as Space from the keyboard and from button A.
        // Without a release and a frame in between, the second would find the code already held
        // and show no down edge.
        input.ReleaseAll();
        runtime.Frame(1 / 60.f);
        input.FeedSdlEvent(&c.event);
        runtime.Frame(1 / 60.f);
        EXPECT_TRUE(Input::GetKeyDown(c.key));
    }
    input.ReleaseAll();
    // Both events arrive before the same frame, so this also shows that keys and mouse motion do
    // not displace each other.
    const SDL_Event w = Key(SDL_SCANCODE_W, true), look = MouseMotion(40, -20, 100, 100);
    input.FeedSdlEvent(&w);
    input.FeedSdlEvent(&look);
    runtime.Frame(1 / 60.f);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1.f);
    // A motion of 40 gives 4, a tenth per unit. Vertically, -20 becomes +2: SDL counts y
    // downwards, so the sign is turned.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 4.f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 2.f) << "moving the mouse up looks up";
}

TEST_F(MappingTest, FileBindsAKeyToAnAxisAndAGamepadButtonToAKeyCode) {
    Runtime runtime;
    InputMapping mapping;
    std::string error;
    ASSERT_TRUE(mapping.LoadFile(std::string(QUORVANE_TEST_FIXTURES) + "/input/custom_controls.json", error))
        << error;
    // The mapping given here takes the place of the defaults and is not merged with them, which
    // the D key and the A button prove below.
    InputSystem input(mapping);
    runtime.AddModule(&input);

    const SDL_Event l = Key(SDL_SCANCODE_L, true), x = PadButton(3, SDL_CONTROLLER_BUTTON_X, true);
    input.FeedSdlEvent(&l);
    input.FeedSdlEvent(&x);
    runtime.Frame(1 / 60.f);
    // The smoothed value is at 1 after a single frame, where the default mapping's ramp would have
    // reached 0.1.
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.f);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));

    const SDL_Event d = Key(SDL_SCANCODE_D, true), a = PadButton(3, SDL_CONTROLLER_BUTTON_A, true);
    const SDL_Event lUp = Key(SDL_SCANCODE_L, false), xUp = PadButton(3, SDL_CONTROLLER_BUTTON_X, false);
    // The old bindings are released and the unbound inputs pressed before the same frame. Space
    // therefore comes up even though the A button, which feeds it by default, is now down.
    for (const SDL_Event* e : {&lUp, &xUp, &d, &a})
        input.FeedSdlEvent(e);
    runtime.Frame(1 / 60.f);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f) << "D is not bound in this file";
    EXPECT_FALSE(Input::GetKey(KeyCode::Space)) << "nor is the A button";
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::JoystickButton0)) << "a gamepad button is always its joystick button";
}

TEST_F(MappingTest, MalformedFileIsReportedWhereItBreaksAndDefaultsAreUsed) {
    struct Case {
        const char* file;
        const char* where;
        const char* what;
    };
    const std::vector<Case> cases = {
        {"input/broken_syntax.json", "broken_syntax.json:4:21", "unexpected string literal"},
        {"input/broken_key.json", "broken_key.json:3:13", "no key code is named \"Spacebar\""},
        {"input/broken_touch.json", "broken_touch.json:3:32", "no on-screen button is named \"shoot\""},
        {"input/broken_depth.json", "broken_depth.json:2:266", "nested deeper than 256 levels"},
    };
    // The cases name their files relative to this root; the message is later expected to carry the
    // full path, root included.
    AssetPaths::SetRoots({QUORVANE_TEST_FIXTURES});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Log::Capture log;
        const InputMapping m = InputMapping::LoadOrDefaults(c.file);
        // One fault gives one error, so the text checked below is the whole report.
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        const std::string& line = log.Entries().front().text;
        EXPECT_NE(line.find(std::string(QUORVANE_TEST_FIXTURES) + "/" + c.file), std::string::npos) << line;
        EXPECT_NE(line.find(c.where), std::string::npos) << line;
        EXPECT_NE(line.find(c.what), std::string::npos) << line;
        // A file that breaks partway leaves nothing of itself behind: the result equals the
        // complete defaults.
        EXPECT_TRUE(m == InputMapping::Defaults());
    }
    Log::Capture log;
    // A missing file is logged as a warning, not an error, and still gets a position, 1:1, so the
    // message has the same form as the others.
    EXPECT_TRUE(InputMapping::LoadOrDefaults("input/missing.json") == InputMapping::Defaults());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "input/missing.json:1:1: cannot be found"));
}

}  // namespace
