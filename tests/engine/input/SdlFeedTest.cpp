/*
 * Feeds hand-built SDL events to an InputSystem and checks what the static Input queries then
 * report. The fixture registers the system with a Runtime, events go in through Feed, and a Frame
 * has to run before the queries reflect them.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "tests/engine/input/SdlEvents.h"

using namespace Engine;
using namespace InputTest;

namespace {

class SdlFeedTest : public ::testing::Test {
protected:
    void SetUp() override { runtime.AddModule(&input); }
    void Feed(const SDL_Event& e) { input.FeedSdlEvent(&e); }
    void Frame() { runtime.Frame(1 / 60.f); }
    Runtime runtime;
    InputSystem input;
};

TEST_F(SdlFeedTest, SticksHaveARadialDeadZoneAndReachFullTilt) {
    // The shipped dead zone is 0.2; past it the value is rescaled to reach 1 at the rim.
    struct Case {
        Sint16 x;
        float expected;
    };
    // 3000 and -6000 are about 0.09 and 0.18 of full range, inside the dead zone. 16384 is about
    // 0.5, so it reads 0.3 / 0.8 = 0.375.
    for (const Case& c : {Case{3000, 0.f}, Case{-6000, 0.f}, Case{16384, (0.5f - 0.2f) / 0.8f},
                          Case{32767, 1.f}, Case{-32768, -1.f}}) {
        SCOPED_TRACE(c.x);
        Feed(PadAxis(0, SDL_CONTROLLER_AXIS_LEFTX, c.x));
        Frame();
        EXPECT_NEAR(Input::GetAxis("Horizontal"), c.expected, 1e-3f);
    }
    Feed(PadAxis(0, SDL_CONTROLLER_AXIS_LEFTX, 0));
    // SDL's stick Y is negative when pushed up, so the sign has to flip on the way to "Vertical".
    Feed(PadAxis(0, SDL_CONTROLLER_AXIS_LEFTY, -32768));
    Frame();
    EXPECT_NEAR(Input::GetAxis("Vertical"), 1.f, 1e-3f) << "pushing the stick forward walks forward";
}

TEST_F(SdlFeedTest, UnpluggingAPadReleasesWhatItHeld) {
    Feed(PadButton(5, SDL_CONTROLLER_BUTTON_A, true));
    Feed(PadAxis(5, SDL_CONTROLLER_AXIS_RIGHTX, 32767));
    Feed(PadButton(9, SDL_CONTROLLER_BUTTON_A, true));  // A second pad holds the same button.
    Frame();
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_GT(Input::GetAxis("Mouse X"), 0.f);

    Feed(PadRemoved(5));
    Frame();
    EXPECT_TRUE(Input::GetKey(KeyCode::Space)) << "the other pad still holds it";
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.f);
    // The last holder is gone, so this frame reports the release.
    Feed(PadRemoved(9));
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
}

TEST_F(SdlFeedTest, KeyRepeatIsNotAnotherPress) {
    Feed(Key(SDL_SCANCODE_E, true));
    Frame();
    Feed(Key(SDL_SCANCODE_E, true, true));
    Frame();
    EXPECT_TRUE(Input::GetKey(KeyCode::E));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::E));
}

}  // namespace
