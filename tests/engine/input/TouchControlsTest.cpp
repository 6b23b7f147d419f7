/*
 * Tests the on-screen controls first as a bare TouchControls and then inside an InputSystem that
 * is fed SDL finger events. The bare object is given its settings with Configure and its pixel
 * size and dpi with Layout before any button is touched. FingerDown answers with the index of the
 * button that took the finger, or -1. The fixture tests follow the fingers further, to the axes
 * and key codes that game code reads through Input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TouchControls.h"
#include "tests/engine/input/SdlEvents.h"

using namespace Engine;
using namespace InputTest;

namespace {

// A display to lay out for, in pixels; dpi is what ties those pixels to a physical size.
struct Screen {
    const char* name;
    int width, height;
    float dpi;
};

TEST(TouchControlsTest, LayoutKeepsEveryControlAtLeastTenMillimetresOnScreenAndApart) {
    const std::vector<Screen> screens = {
        {"tall phone", 2340, 1080, 420.f},   {"full HD phone", 1920, 1080, 440.f},
        {"budget phone", 1600, 720, 270.f},  {"small phone", 1136, 640, 326.f},
        {"desktop window", 1280, 720, 96.f},
    };
    const TouchLayoutSettings& layout = InputMapping::Defaults().touch;
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        TouchControls touch;
        touch.Configure(layout);
        touch.Layout(s.width, s.height, s.dpi);
        // An inch is 25.4 mm, so ten millimetres is about 165 pixels at 420 dpi but only about 38
        // at 96 dpi.
        const float tenMm = 10.f * s.dpi / 25.4f;
        // Button i of the controls is entry i of layout.buttons; the loops below rely on that for
        // the names.
        ASSERT_EQ(touch.buttonCount(), 8);
        for (int i = 0; i < touch.buttonCount(); ++i) {
            SCOPED_TRACE(layout.buttons[static_cast<size_t>(i)].name);
            const Vector2 c = touch.buttonCenter(i);
            const float r = touch.buttonRadius(i);
            // The diameter has to reach ten millimetres, not the radius. The small slack absorbs
            // rounding for a button sized exactly at the limit.
            EXPECT_GE(2.f * r, tenMm - 1e-3f);
            EXPECT_GE(c.x - r, 0.f);
            EXPECT_GE(c.y - r, 0.f);
            EXPECT_LE(c.x + r, static_cast<float>(s.width));
            EXPECT_LE(c.y + r, static_cast<float>(s.height));
            // Starting at i + 1 compares each pair once. Two circles are apart when their centres
            // are further apart than the sum of the radii, so touching edges fail too.
            for (int j = i + 1; j < touch.buttonCount(); ++j) {
                const Vector2 d = c - touch.buttonCenter(j);
                EXPECT_GT(std::sqrt(d.x * d.x + d.y * d.y), r + touch.buttonRadius(j))
                    << "overlaps " << layout.buttons[static_cast<size_t>(j)].name;
            }
        }
    }
}

TEST(TouchControlsTest, ShownWhenForcedOrOnceTouchedAndSemiTransparent) {
    TouchControls touch;
    touch.Configure(InputMapping::Defaults().touch);
    touch.Layout(2340, 1080, 420.f);
    EXPECT_TRUE(touch.DrawList().empty());
    touch.SetForced(true);
    // Seven of the eight buttons count here, because the on-demand one has not been offered.
    EXPECT_EQ(touch.DrawList().size(), 2u + 7u)
        << "stick base and knob, seven buttons; the look pad untinted";
    touch.SetForced(false);
    EXPECT_TRUE(touch.DrawList().empty());
    touch.FingerUp(1);
    touch.FingerDown(1, Vector2(100, 100));
    for (const TouchShape& s : touch.DrawList()) {
        EXPECT_GT(s.alpha, 0.f);
        EXPECT_LT(s.alpha, 1.f);
    }
}

TEST(TouchControlsTest, AnOnDemandButtonIsNeitherDrawnNorPressedUntilOffered) {
    TouchControls touch;
    const TouchLayoutSettings& layout = InputMapping::Defaults().touch;
    touch.Configure(layout);
    touch.Layout(2340, 1080, 420.f);
    touch.SetForced(true);
    int use = -1;
    // Leaves use at -1 when no button has the name, which the assertion below turns into a stop
    // before it serves as an index.
    for (size_t i = 0; i < layout.buttons.size(); ++i)
        use = layout.buttons[i].name == "use" ? static_cast<int>(i) : use;
    ASSERT_GE(use, 0);
    EXPECT_FALSE(touch.buttonShown(use));
    EXPECT_EQ(touch.FingerDown(1, touch.buttonCenter(use)), -1);
    // Lift the finger that missed and touch with a new id, so the next touch is a fresh press.
    touch.FingerUp(1);
    touch.Offer(use, true);
    // The offer adds exactly one shape to the nine drawn before.
    EXPECT_EQ(touch.DrawList().size(), 2u + 8u);
    EXPECT_EQ(touch.FingerDown(2, touch.buttonCenter(use)), use);
    EXPECT_TRUE(touch.buttonPressed(use));
}

TEST(TouchControlsTest, OutOfPlayNothingIsDrawnOrTakesAFingerAndHeldButtonsLetGo) {
    TouchControls touch;
    touch.Configure(InputMapping::Defaults().touch);
    touch.Layout(2340, 1080, 420.f);
    touch.SetForced(true);
    ASSERT_EQ(touch.FingerDown(1, touch.buttonCenter(0)), 0);
    std::vector<int> released;
    // Finger 1 is still down, so no FingerUp has released button 0. SetInPlay has to do it and
    // passes the index back through the vector.
    touch.SetInPlay(false, released);
    EXPECT_EQ(released, std::vector<int>{0}) << "the held button lets go";
    EXPECT_FALSE(touch.buttonPressed(0));
    EXPECT_FALSE(touch.visible());
    EXPECT_TRUE(touch.DrawList().empty());
    EXPECT_EQ(touch.FingerDown(2, touch.buttonCenter(0)), -1) << "the menu's own buttons take it";
    touch.SetInPlay(true, released);
    EXPECT_TRUE(touch.visible());
    // Finger 1 was never lifted, yet its old hold must not block a new finger on the same button.
    EXPECT_EQ(touch.FingerDown(3, touch.buttonCenter(0)), 0);
}

// Sends fingers through the whole input path on one fixed screen size, so the tests can work in
// pixels.
class TouchInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        runtime.AddModule(&input);
        input.SetScreen(kWidth, kHeight, kDpi);
    }
    // SDL reports fingers as fractions of the window.
    void Touch(Uint32 type, SDL_FingerID id, Vector2 px) {
        // px holds floats, so dividing by the int size keeps the fraction: x = 468 on a width of
        // 2340 becomes 0.2.
        const SDL_Event e = Finger(type, id, px.x / kWidth, px.y / kHeight);
        input.FeedSdlEvent(&e);
    }
    static constexpr int kWidth = 2340, kHeight = 1080;
    static constexpr float kDpi = 420.f;
    Runtime runtime;
    InputSystem input;
};

TEST_F(TouchInputTest, StickLookPadAndButtonsDriveAxesAndKeyCodes) {
    TouchControls& touch = input.touch();
    const float mm = touch.pixelsPerMm();
    const int fire = input.mapping().FindTouchButton("fire");
    // The stick finger lands at about (468, 648), on the left, and the look finger at about (1287,
    // 324), just right of the middle.
    const Vector2 stickStart(kWidth * 0.2f, kHeight * 0.6f), lookStart(kWidth * 0.55f, kHeight * 0.3f);
    // A look finger that landed on a button would press it instead of turning the view, so a
    // changed layout should stop the test here and not fail obscurely later.
    for (int b = 0; b < touch.buttonCount(); ++b) {
        const Vector2 d = lookStart - touch.buttonCenter(b);
        ASSERT_GT(std::sqrt(d.x * d.x + d.y * d.y), touch.buttonRadius(b))
            << "the look finger starts off the buttons";
    }

    Touch(SDL_FINGERDOWN, 1, stickStart);
    Touch(SDL_FINGERMOTION, 1, stickStart + Vector2(24.f * mm, 0));  // Twice the stick's reach: full value.
    Touch(SDL_FINGERDOWN, 2, touch.buttonCenter(fire));
    Touch(SDL_FINGERDOWN, 3, lookStart);
    Touch(SDL_FINGERMOTION, 3, lookStart + Vector2(10.f * mm, 0));
    runtime.Frame(1 / 60.f);
    EXPECT_TRUE(touch.visible());
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.f);
    EXPECT_NEAR(Input::GetAxisRaw("Vertical"), 0.f, 1e-6f);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Mouse0))
        << "the fire button presses the left mouse button's key code";
    // Look motion counts in millimetres at 0.8 each, so a 10 mm drag reads 8.
    EXPECT_NEAR(Input::GetAxis("Mouse X"), 10.f * 0.8f, 1e-3f);

    int pressed = 0;
    for (const TouchShape& s : touch.DrawList())
        pressed += s.pressed ? 1 : 0;
    EXPECT_EQ(pressed, 3) << "stick base, knob and the fire button (the look pad is not drawn)";

    // No events arrive before this frame. Look motion is a per-frame change and falls back to 0,
    // while the stick and the fire button stay held until their fingers lift.
    runtime.Frame(1 / 60.f);
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.f) << "a finger resting on the look pad does not turn";
    Touch(SDL_FINGERUP, 1, stickStart);
    Touch(SDL_FINGERUP, 2, touch.buttonCenter(fire));
    runtime.Frame(1 / 60.f);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.f);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Mouse0));
}

TEST_F(TouchInputTest, MouseEventsSynthesisedFromTouchAreIgnored) {
    // SDL can report one touch both as a finger and as a mouse event with this id. Taking both
    // would count the touch twice, and a finger on the stick would also click and turn the view.
    const SDL_Event click = MouseButton(SDL_BUTTON_LEFT, true, SDL_TOUCH_MOUSEID);
    const SDL_Event move = MouseMotion(50, 0, 10, 10, SDL_TOUCH_MOUSEID);
    input.FeedSdlEvent(&click);
    input.FeedSdlEvent(&move);
    runtime.Frame(1 / 60.f);
    EXPECT_FALSE(Input::GetKey(KeyCode::Mouse0));
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.f);
}

}  // namespace
