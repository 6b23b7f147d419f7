/*
 * Checks what game code reads from Input after keys, gamepad buttons and scripted input have been
 * fed to an InputSystem. The system is a module of the fixture's runtime, so input delivered
 * between two frames becomes visible when the next frame runs, and the tests alternate between
 * feeding and stepping. They cover press and release edges, input held by a script, ramped axes
 * and unknown axis names. The last test reads Input with no system present at all.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

using namespace Engine;

namespace {

class InputLayerTest : public ::testing::Test {
protected:
    // The runtime is handed a pointer to a member of this fixture, so the system is not owned
    // through this call.
    void SetUp() override { runtime.AddModule(&input); }
    void Frame() { runtime.Frame(1 / 60.f); }
    // Bundles the three readings so that one comparison checks them together. In a single frame
    // down and up can both be true, as after a quick tap.
    struct Edges {
        bool held, down, up;
        bool operator==(const Edges&) const = default;
    };
    static Edges Read(KeyCode k) { return {Input::GetKey(k), Input::GetKeyDown(k), Input::GetKeyUp(k)}; }

    Runtime runtime;
    InputSystem input;
};

// What the feeds deliver between two frames, and what the next two frames must report.
struct EdgeCase {
    const char* name;
    std::function<void(InputSystem&)> beforeFirst;  // Held from earlier frames.
    std::function<void(InputSystem&)> between;      // Delivered before the frame checked.
    bool held, down, up;                            // That frame.
    bool heldAfter;                                 // The frame after, with nothing new delivered.
};

// A tap that starts and ends between two frames must not get lost: down, up and held are all
// reported for one frame, and the key is released in the next.
TEST_F(InputLayerTest, EdgesWithinOneFrameAreAllReported) {
    const std::vector<EdgeCase> cases = {
        {"press", nullptr, [](InputSystem& i) { i.PressKey(KeyCode::Space); }, true, true, false, true},
        {"press and release in one frame", nullptr,
         [](InputSystem& i) {
             i.PressKey(KeyCode::Space);
             i.ReleaseKey(KeyCode::Space);
         },
         true, true, true, false},
        {"release and press again in one frame", [](InputSystem& i) { i.PressKey(KeyCode::Space); },
         [](InputSystem& i) {
             i.ReleaseKey(KeyCode::Space);
             i.PressKey(KeyCode::Space);
         },
         true, true, true, true},
        {"release", [](InputSystem& i) { i.PressKey(KeyCode::Space); },
         [](InputSystem& i) { i.ReleaseKey(KeyCode::Space); }, false, false, true, false},
        {"a second producer of a held key code makes no new edge",
         [](InputSystem& i) { i.PressKey(KeyCode::Space); },
         [](InputSystem& i) { i.PressGamepad(0, GamepadButton::A); }, true, false, false, true},
        {"the key code lets go only when its last producer does",
         [](InputSystem& i) {
             // Both producers feed Space, the gamepad button through the default mapping. Letting
             // go of the key alone therefore leaves the key code held, with no up edge.
             i.PressKey(KeyCode::Space);
             i.PressGamepad(0, GamepadButton::A);
         },
         [](InputSystem& i) { i.ReleaseKey(KeyCode::Space); }, true, false, false, true},
        {"a scripted tap", nullptr, [](InputSystem& i) { i.script().TapKey(KeyCode::Space); }, true, true,
         true, false},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The release can itself produce an up edge in the first frame. The second frame clears
        // it, so the next case starts with no key held and no edges pending.
        input.ReleaseAll();
        Frame();
        Frame();
        if (c.beforeFirst) {
            c.beforeFirst(input);
            Frame();
        }
        c.between(input);
        Frame();
        EXPECT_EQ(Read(KeyCode::Space), (Edges{c.held, c.down, c.up}));
        Frame();
        // Edges last a single frame, so down and up must both be false here, whatever the case
        // delivered before.
        EXPECT_EQ(Read(KeyCode::Space), (Edges{c.heldAfter, false, false}));
    }
}

TEST_F(InputLayerTest, ScriptHoldsOnlyWhileItKeepsHolding) {
    // A scripted hold counts for one frame and must be repeated. The test holds for two frames and
    // skips the third, in which the key comes up without an explicit release.
    input.script().HoldKey(KeyCode::Mouse0);
    ASSERT_TRUE(input.script().SetAxis("Vertical", 0.5f));
    // An unknown axis name is refused through the return value, so a script can notice a wrong
    // name.
    EXPECT_FALSE(input.script().SetAxis("No Such Axis", 1.f));
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Mouse0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.5f);
    input.script().HoldKey(KeyCode::Mouse0);
    Frame();
    EXPECT_TRUE(Input::GetKey(KeyCode::Mouse0));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Mouse0));
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.f) << "an axis set by the script counts for one frame";
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Mouse0));
    EXPECT_FALSE(Input::GetKey(KeyCode::Mouse0));
}

TEST_F(InputLayerTest, KeysRampTheAxisWhileTheRawValueJumps) {
    // The shipped mapping ramps Horizontal at 6 units a second: 0.1 a frame at 60 frames a second.
    const int h = Input::FindAxis("Horizontal");
    ASSERT_GE(h, 0);
    input.PressKey(KeyCode::D);
    Frame();
    EXPECT_NEAR(Input::GetAxis(h), 0.1f, 1e-5f);
    EXPECT_EQ(Input::GetAxisRaw(h), 1.f);
    // Twenty more frames at 0.1 each would bring the axis to 2.1, so reading exactly 1 shows that
    // it is clamped.
    for (int i = 0; i < 20; ++i)
        Frame();
    EXPECT_EQ(Input::GetAxis(h), 1.f);
    input.ReleaseKey(KeyCode::D);
    input.PressKey(KeyCode::LeftArrow);
    Frame();
    // The axis stood at 1. The opposite direction first drops it to 0 and then ramps for one
    // frame, giving -0.1; without the snap it would read 0.9.
    EXPECT_NEAR(Input::GetAxis(h), -0.1f, 1e-5f) << "reversing snaps through 0";
    input.PressKey(KeyCode::RightArrow);
    Frame();
    EXPECT_EQ(Input::GetAxisRaw(h), 0.f) << "both directions held cancel";
}

TEST_F(InputLayerTest, UnknownAxisReadsZeroAndIsReportedOnce) {
    // GetAxis and GetAxisRaw share one report per name, so two reads of the same unknown axis log
    // a single error and a game reading it in each frame does not flood the log.
    Log::Capture log;
    Frame();
    EXPECT_EQ(Input::GetAxis("Joystick Move Z"), 0.f);
    EXPECT_EQ(Input::GetAxisRaw("Joystick Move Z"), 0.f);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Joystick Move Z\""));
}

TEST(InputWithoutSystem, EverythingReadsNeutral) {
    // This test uses no fixture. The assertion also shows that the systems of earlier tests no
    // longer count as current once they are destroyed.
    ASSERT_EQ(InputSystem::Current(), nullptr);
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);
    EXPECT_EQ(Input::mousePosition(), Vector2(0, 0));
}

}  // namespace
