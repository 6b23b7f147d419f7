/*
 * Checks tweens that ease a plain value, and the easing curves beneath them, by stepping a private
 * Runtime in sixtieths of a second. A tween reads its start from the object or a getter, and each
 * frame writes the eased value back through the transform or a setter. Options such as ease and
 * loops are set on the returned handle before the first frame runs.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/tween/Tweens.h"

using namespace Engine;

namespace {

class ValueTweenTest : public ::testing::Test {
protected:
    ValueTweenTest() { runtime.AddModule(&tweens, 10); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            runtime.Frame(1 / 60.f);
    }
    Runtime runtime;
    TweenSystem tweens;
};

TEST_F(ValueTweenTest, EasesFromTheCurrentValueAndLandsOnTheEnd) {
    GameObject* go = GameObject::Create("Button");
    go->transform()->SetLocalScale(Vector3(2.f));
    auto t = Tweens::Scale(go->transform(), Vector3(4.f), 1.f);
    t->ease = Ease::OutQuad;
    Frames(30);
    // Half way through, OutQuad gives 1 - 0.5 * 0.5 = 0.75, so the scale is 2 + 2 * 0.75 = 3.5.
    EXPECT_NEAR(go->transform()->localScale().x, 2.f + 2.f * 0.75f, 1e-3f);
    Frames(31);
    EXPECT_EQ(go->transform()->localScale(), Vector3(4.f));
    EXPECT_FALSE(t->isActive()) << "killed on completion by default";
}

TEST_F(ValueTweenTest, YoyoLoopsPulseAndColoursTweenThroughSetters) {
    GameObject* go = GameObject::Create("Image");
    Color color(1, 1, 1, 1);
    auto t = Tweens::To<Color>(
        go, [&] { return color; }, [&](const Color& c) { color = c; }, Color(1, 0, 0, 0), 0.5f);
    // Each leg counts as a loop of 30 frames: out by frame 30, half way back at frame 45, and home
    // just before frame 61.
    t->loops = 2;
    t->loopType = LoopType::Yoyo;
    Frames(30);
    EXPECT_NEAR(color.g, 0.f, 1e-4f);
    Frames(15);
    EXPECT_NEAR(color.g, 0.5f, 0.02f) << "on its way back";
    Frames(16);
    EXPECT_EQ(color, Color(1, 1, 1, 1)) << "an even yoyo ends where it began";
    EXPECT_TRUE(t->completion().IsDone());
}

TEST_F(ValueTweenTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    // Walks the enum by number, so it relies on InOutBounce being the last value; an ease added
    // after it would not be covered.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_EQ(Easing::Evaluate(static_cast<Ease>(e), 0.f), 0.f) << e;
        EXPECT_EQ(Easing::Evaluate(static_cast<Ease>(e), 1.f), 1.f) << e;
        const float mid = Easing::Evaluate(static_cast<Ease>(e), 0.5f);
        // The range is wider than 0..1 because some eases overshoot on the way.
        EXPECT_TRUE(mid > -0.5f && mid < 1.5f) << e;
    }
    EXPECT_LT(Easing::Evaluate(Ease::InQuad, 0.5f), 0.5f);
    EXPECT_GT(Easing::Evaluate(Ease::OutQuad, 0.5f), 0.5f);
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.8f), 1.f);
}

}  // namespace
