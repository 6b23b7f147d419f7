/*
 * Feeds pointer and navigation events into the event system of a loaded menu scene and checks what
 * the widgets and their wired calls do. SetUp loads the scene, steps once and then looks up the
 * current EventSystem and the Receiver, whose lists record the calls that reach it. The helpers
 * feed one event and step right after it, so a test can check the outcome of each press, move or
 * release on its own. Positions are screen pixels with y down.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiFixture.h"

using namespace Engine;
using UiTest::Receiver;

namespace {

// The fixture menu on a 1920 × 1080 screen (canvas scale 1): Play is centred at (960, 440), Locked
// at (960, 640), the Volume slider spans x 660..1260 at y 840, the Sound toggle sits at (1360, 840).
constexpr Vector2 kPlay{960, 440}, kLocked{960, 640}, kNowhere{100, 100}, kSound{1360, 840};

class EventSystemTest : public UiTest::UiFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(loader.LoadSceneFileNow("ui/menu.json"));
        // The scene needs a step before the event system is looked up and used.
        Step();
        events = EventSystem::current();
        ASSERT_NE(events, nullptr);
        receiver = GameObject::Find("Receiver")->GetComponent<Receiver>();
    }
    void Pointer(UIPointerPhase phase, Vector2 at, int id = UIPointerEvent::kMousePointer) {
        events->FeedPointer({id, phase, at});
        Step();
    }
    // Down and up points are separate so that a press can start on one widget and end on another.
    void Tap(Vector2 down, Vector2 up, int id = UIPointerEvent::kMousePointer) {
        Pointer(UIPointerPhase::Down, down, id);
        Pointer(UIPointerPhase::Up, up, id);
    }
    void Navigate(UINavigation move) {
        events->FeedNavigation(move);
        Step();
    }
    template <class T>
    T* Widget(const char* path) {
        // The result of Find is used at once, so the path must name an object in the loaded scene.
        return GameObject::Find(path)->GetComponent<T>();
    }

    EventSystem* events = nullptr;
    Receiver* receiver = nullptr;
};

TEST_F(EventSystemTest, APressStartingAndEndingOnAButtonClicksItOnceWithItsWiredArgument) {
    Pointer(UIPointerPhase::Down, kPlay);
    auto* image = Widget<Image>("Canvas/Play");
    EXPECT_EQ(image->tint, Widget<Button>("Canvas/Play")->colors.pressedColor)
        << "held down, the button darkens";
    EXPECT_TRUE(receiver->adds.empty()) << "nothing happens before the release";

    // The release is 30 px right and 10 px down of the press but still on the button, so it counts
    // as a click. The ten further steps would show a click that was raised more than once.
    Pointer(UIPointerPhase::Up, kPlay + Vector2(30, 10));
    Step(10);
    EXPECT_EQ(receiver->adds, std::vector<int>{5});

    // A finger does the same as the mouse.
    Tap(kPlay, kPlay, 3);
    EXPECT_EQ(receiver->adds, (std::vector<int>{5, 5}));
}

TEST_F(EventSystemTest, OnlyAPressThatStartsAndEndsOnAnInteractableButtonClicks) {
    Tap(kLocked, kLocked);
    EXPECT_EQ(Widget<Image>("Canvas/Locked")->tint, Widget<Button>("Canvas/Locked")->colors.disabledColor);
    // These three presses start or end off Play, the last one on another button, and none of them
    // may click.
    Tap(kPlay, kNowhere);
    Tap(kNowhere, kPlay);
    Tap(kPlay, kLocked);
    Pointer(UIPointerPhase::Down, kPlay, 1);
    // Cancel ends the press, so the release that follows it finds nothing to click.
    Pointer(UIPointerPhase::Cancel, kPlay, 1);
    Pointer(UIPointerPhase::Up, kPlay, 1);
    // One check covers the presses above: a click from any of them would have left a number in
    // adds.
    EXPECT_TRUE(receiver->adds.empty());

    // Made interactable in code, the same button then works.
    Widget<Button>("Canvas/Locked")->SetInteractable(true);
    Step();
    Tap(kLocked, kLocked);
    EXPECT_EQ(receiver->adds, std::vector<int>{7});
}

TEST_F(EventSystemTest, TheTopmostPressCatchingGraphicTakesThePress) {
    // A panel drawn over the buttons (added last, so on top) hides them from presses ...
    GameObject* canvas = GameObject::Find("Canvas");
    RectTransform* panel = AddElement(canvas, "Panel");
    // Centred at (960, 540), the panel spans x 560..1360 and y 140..940, which covers Play but not
    // kNowhere.
    panel->sizeDelta = {800, 800};
    auto* cover = panel->gameObject()->AddComponent<Image>();
    Step();
    Tap(kPlay, kPlay);
    EXPECT_TRUE(receiver->adds.empty());
    EXPECT_TRUE(events->IsPointerOverUI(kPlay));
    EXPECT_FALSE(events->IsPointerOverUI(kNowhere));

    // ... unless it lets presses through; a label on the button never blocks it.
    cover->raycastTarget = false;
    Step();
    Tap(kPlay, kPlay);
    EXPECT_EQ(receiver->adds, std::vector<int>{5});

    // A button laid over another takes the press where they overlap.
    RectTransform* top = AddElement(canvas, "Top");
    // Anchored positions have y up, so the centre is (960 + 150, 540 - 100) = (1110, 440) and the
    // button spans x 1010..1210. The tap at x 1100 falls inside it.
    top->anchoredPosition = {150, 100};
    top->sizeDelta = {200, 120};
    top->gameObject()->AddComponent<Image>();
    int topClicks = 0;
    top->gameObject()->AddComponent<Button>()->onClick.AddListener([&] { ++topClicks; });
    Step();
    Tap({1100, 440}, {1100, 440});
    EXPECT_EQ(topClicks, 1);
    EXPECT_EQ(receiver->adds, std::vector<int>{5});
}

TEST_F(EventSystemTest, KeyboardAndGamepadNavigationReachEveryWidget) {
    Navigate(UINavigation::Down);
    EXPECT_EQ(events->currentSelected(), Widget<Button>("Canvas/Play"))
        << "the first move selects firstSelected";
    Navigate(UINavigation::Submit);
    EXPECT_EQ(receiver->adds, std::vector<int>{5});

    Navigate(UINavigation::Down);
    EXPECT_EQ(events->currentSelected(), Widget<Slider>("Canvas/Volume"))
        << "the locked button is passed over";
    Navigate(UINavigation::Right);
    Navigate(UINavigation::Right);
    EXPECT_EQ(receiver->levels, (std::vector<float>{6, 7})) << "left and right move a selected slider";

    // Up leaves the slider first, because Right would change its value instead of moving the
    // selection.
    Navigate(UINavigation::Up);
    Navigate(UINavigation::Right);
    EXPECT_EQ(events->currentSelected(), Widget<Toggle>("Canvas/Sound"));
    Navigate(UINavigation::Submit);
    EXPECT_EQ(receiver->sounds, std::vector<bool>{false});
    EXPECT_EQ(Widget<Image>("Canvas/Play")->tint, Widget<Button>("Canvas/Play")->colors.normalColor);
}

TEST_F(EventSystemTest, DraggingASliderSetsItsValueAndATapFlipsAToggle) {
    // The slider is 600 px wide from x 660, so pressing at its left end gives 0. The move to x
    // 1110 gives 0.75 of the range, 7.5, even though y is now 60 px below the slider. The release
    // at the same point reports nothing more.
    Pointer(UIPointerPhase::Down, {660, 840}, 0);
    Pointer(UIPointerPhase::Move, {660 + 0.75f * 600, 900}, 0);
    Pointer(UIPointerPhase::Up, {660 + 0.75f * 600, 900}, 0);
    EXPECT_EQ(receiver->levels, (std::vector<float>{0, 8})) << "7.5 snaps to the even neighbour";
    auto* fill = GameObject::Find("Canvas/Volume/Fill")->GetComponent<RectTransform>();
    // The fill's right anchor follows the snapped value, 8 of 10, so its width is 0.8 * 600 = 480
    // px.
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.8f);
    EXPECT_NEAR(fill->screenRect().width, 480.f, 1.f);

    Tap(kSound, kSound, 0);
    EXPECT_EQ(receiver->sounds, std::vector<bool>{false});
    // The check mark is hidden by disabling its Image; the object itself stays findable.
    EXPECT_FALSE(GameObject::Find("Canvas/Sound/Check")->GetComponent<Image>()->enabled());
    Tap(kSound, kSound, 0);
    EXPECT_EQ(receiver->sounds, (std::vector<bool>{false, true}));
}

}  // namespace
