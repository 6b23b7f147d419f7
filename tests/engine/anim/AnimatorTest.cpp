/*
 * Drives an Animator through its parameters and checks which state it is in and what that state
 * does to the transform. Setting a trigger or bool lets a transition fire during the following
 * frames; the entered state then runs its tweens or cross-fades a clip on the Animation beside it,
 * and moves on to its next state when finished. States have to be in place before the Animator is
 * enabled.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimComponents.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/Registry.h"
#include "engine/tween/TweenSystem.h"

using namespace Engine;

namespace {

class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        runtime.AddModule(&tweens, 10);
        runtime.AddModule(&animations, 20);
        RegisterAnimComponents(Registry::Global());
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            runtime.Frame(1 / 60.f);
    }
    // A level page that slides in from below on the trigger "start" and a button that pulses.
    Animator* Page() {
        GameObject* go = GameObject::Create("Page");
        auto* an = go->AddComponent<Animator>();
        // Kept disabled while it is being filled in, so that each test chooses when the finished
        // state table starts to run.
        an->SetEnabled(false);
        an->parameters = {{"start", true, false}, {"shown", false, false}};
        AnimatorTween slide;
        slide.property = "localPosition";
        slide.useFrom = true;
        slide.from = Vector4(0, -400, 0, 0);
        slide.to = Vector4(0, 0, 0, 0);
        slide.duration = 0.5f;
        AnimatorTween pulse;
        pulse.property = "localScale";
        pulse.to = Vector4(1.2f, 1.2f, 1.2f, 0);
        pulse.duration = 0.25f;
        pulse.loops = -1;
        pulse.loopType = LoopType::Yoyo;
        // Each state lists its name, its clip, a number, its tweens and the state that follows.
        // Enter returns to Idle after its slide, while Pulse names no follower and its tween has
        // no end.
        an->states = {
            {"Idle", "", 0.f, {}, ""}, {"Enter", "", 0.f, {slide}, "Idle"}, {"Pulse", "", 0.f, {pulse}, ""}};
        an->transitions = {{"", "Enter", "start", true}, {"Idle", "Pulse", "shown", true}};
        an->defaultState = "Idle";
        return an;
    }
    Runtime runtime;
    TweenSystem tweens;
    AnimationSystem animations;
};

TEST_F(AnimatorTest, TriggerPlaysAnEntranceThenGoesOnAndBoolsHoldAState) {
    Animator* an = Page();
    an->SetEnabled(true);
    EXPECT_EQ(an->currentState(), "Idle");
    an->SetTrigger("start");
    Frames(2);
    EXPECT_EQ(an->currentState(), "Enter");
    EXPECT_FALSE(an->GetBool("start")) << "the transition took the trigger";
    EXPECT_LT(an->transform()->localPosition().y, -300.f);
    // With the two frames before, 34 frames outlast the 30-frame slide. The trigger must be used
    // up by now, or the page could enter again instead of resting in Idle.
    Frames(32);
    EXPECT_EQ(an->transform()->localPosition(), Vector3(0.f));
    EXPECT_EQ(an->currentState(), "Idle") << "a finished state goes on to its next";

    an->SetBool("shown", true);
    // One leg of the pulse takes 15 frames, so 8 frames catch the scale on its way up to 1.2.
    Frames(8);
    EXPECT_EQ(an->currentState(), "Pulse");
    EXPECT_GT(an->transform()->localScale().x, 1.05f);
    Frames(60);
    EXPECT_EQ(an->currentState(), "Pulse") << "a loop for ever never finishes";
}

TEST_F(AnimatorTest, DisabledAnimatorIgnoresTriggersUntilEnabled) {
    Animator* an = Page();
    an->SetTrigger("start");
    Frames(5);
    EXPECT_EQ(an->transform()->localPosition().y, 0.f);
    // The trigger set while disabled is kept: Enter is reached without a second SetTrigger. Five
    // frames leave the 30-frame slide unfinished, so the next disable interrupts it.
    an->SetEnabled(true);
    Frames(5);
    EXPECT_EQ(an->currentState(), "Enter");
    an->SetEnabled(false);
    const float y = an->transform()->localPosition().y;
    Frames(5);
    EXPECT_EQ(an->transform()->localPosition().y, y) << "disabling stops its tweens where they stand";
}

TEST_F(AnimatorTest, StatesCrossFadeClipsOfTheObjectsAnimation) {
    GameObject* go = GameObject::Create("Gun");
    auto* anim = go->AddComponent<Animation>();
    auto fire = std::make_shared<AnimationClip>();
    fire->name = "Fire";
    fire->AddPositionCurve("", {0.f, 0.2f}, {Vector3(0), Vector3(0, 0, -1)});
    anim->AddClip(fire);
    auto* an = go->AddComponent<Animator>();
    an->parameters = {{"fire", true, false}};
    an->states = {{"Rest", "", 0.f, {}, ""}, {"Shoot", "Fire", 0.f, {}, "Rest"}};
    an->transitions = {{"Rest", "Shoot", "fire", true}};
    an->SetEnabled(false);
    // Enabling again after setup lets the Animator start with its states present. No default state
    // is named here, yet the transition needs Rest as its source, so the test relies on starting
    // in the first state listed.
    an->SetEnabled(true);
    an->SetTrigger("fire");
    Frames(3);
    EXPECT_TRUE(anim->IsPlaying("Fire"));
    // Fire lasts 12 frames, so Shoot is over by now. Rest has neither clip nor tweens, which
    // leaves the last pose, z = -1, in place.
    Frames(20);
    EXPECT_EQ(an->currentState(), "Rest");
    EXPECT_EQ(go->transform()->localPosition().z, -1.f);
}

}  // namespace
