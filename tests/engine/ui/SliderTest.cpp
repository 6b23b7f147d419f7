/*
 * Checks how sliders and toggles settle their value and when they tell their listeners. The
 * fixture puts one slider on a canvas and wires its change event to a Receiver, whose levels list
 * then shows each notification in order. The tests call the widgets directly, without an event
 * system in between.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiFixture.h"

using namespace Engine;
using UiTest::Receiver;

namespace {

class SliderTest : public UiTest::UiFixture {
protected:
    SliderTest() {
        GameObject* go = GameObject::Create("Receiver");
        receiver = go->AddComponent<Receiver>();
        RectTransform* rt = AddElement(MakeCanvas(), "Slider");
        slider = rt->gameObject()->AddComponent<Slider>();
        // The call names its method as text and carries no argument of its own, so SetLevel
        // receives the slider's new value.
        slider->onValueChanged.calls.push_back({go, "", "SetLevel", {}});
    }
    Receiver* receiver;
    Slider* slider;
};

struct ClampCase {
    bool whole;
    float min, max, input, expected;
};

TEST_F(SliderTest, ClampsToItsRangeAndSnapsToWholeNumbers) {
    // Halves snap to the even neighbour: 2.5 gives 2 and 3.5 gives 4. In 0.5..2.5 an input of 0.5
    // would snap to 0, which is out of range, so the lowest whole number inside, 1, is taken.
    const ClampCase cases[] = {
        {false, 0, 1, 0.25f, 0.25f}, {false, 0, 1, 1.5f, 1}, {false, 0, 1, -2, 0},  {true, 0, 10, 3.6f, 4},
        {true, 0, 10, 2.5f, 2},      {true, 0, 10, 3.5f, 4}, {true, 0, 10, 11, 10}, {true, 0, 10, -0.4f, 0},
        {true, 0.5f, 2.5f, 0.5f, 1}, {false, 5, 1, 7, 5},  // a reversed range is taken as 1..5
    };
    for (const ClampCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.whole << " " << c.min << ".." << c.max << " <- " << c.input);
        slider->wholeNumbers = c.whole;
        slider->minValue = c.min;
        slider->maxValue = c.max;
        // Puts the slider at a known start, so the value left by the case before has no influence.
        slider->SetValueWithoutNotify(c.min);
        slider->SetValue(c.input);
        EXPECT_FLOAT_EQ(slider->value(), c.expected);
    }
}

TEST_F(SliderTest, TellsItsListenersOnlyWhenTheValueChanges) {
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    slider->SetValue(3.2f);
    slider->SetValue(2.9f);  // snaps to the same 3
    // NaN is ignored: it neither changes the value nor raises a call.
    slider->SetValue(std::nanf(""));
    slider->SetValue(12);
    slider->SetValueWithoutNotify(4);
    // Only the change to 3 and the clamp of 12 to 10 are told; the quiet set to 4 is not.
    EXPECT_EQ(receiver->levels, (std::vector<float>{3, 10}));
    EXPECT_FLOAT_EQ(slider->value(), 4);

    // Narrowing the range in code pulls the value in at the next layout, without a call.
    slider->maxValue = 2;
    Step();
    EXPECT_FLOAT_EQ(slider->value(), 2);
    EXPECT_EQ(receiver->levels.size(), 2u);
}

TEST_F(SliderTest, ToggleFlipsAndTellsItsListenersTheNewState) {
    auto* toggle = GameObject::Create("Toggle")->AddComponent<Toggle>();
    toggle->onValueChanged.calls.push_back({receiver->gameObject(), "", "SetSound", {}});
    // The toggle starts on, so the click turns it off and the later submit turns it on again.
    toggle->OnPointerClick();
    toggle->SetIsOn(false);  // already off: no call
    toggle->OnSubmit();
    EXPECT_EQ(receiver->sounds, (std::vector<bool>{false, true}));
    EXPECT_TRUE(toggle->isOn());
}

}  // namespace
