/*
 * Plays small hand-made clips on an Animation component for a counted number of frames, then reads
 * the transforms they drive. Each test builds a creature, adjusts its clip states, starts playback
 * and steps a runtime that has the tween and animation systems attached. The sliding clips move at
 * an even rate, so expected positions follow from the frame count at 1/60 s each.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/AnimComponents.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/reflect/Registry.h"
#include "engine/tween/TweenSystem.h"

using namespace Engine;

namespace {

// A clip that slides node `path` along x from `from` to `to` over `seconds`.
std::shared_ptr<AnimationClip> Slide(const std::string& name, const std::string& path, float from, float to,
                                     float seconds = 1.f) {
    // Equal `from` and `to` make a constant curve, whose pose depends on blend weight and not on
    // time. An empty path drives the object that holds the Animation.
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    c->AddPositionCurve(path, {0.f, seconds}, {Vector3(from, 0, 0), Vector3(to, 0, 0)});
    return c;
}

class AnimationTest : public ::testing::Test {
protected:
    AnimationTest() {
        runtime.AddModule(&tweens, 10);
        runtime.AddModule(&animations, 20);
        // The fixture is built anew for each test while the global registry lives on, so this
        // registration has to tolerate being repeated.
        RegisterAnimComponents(Registry::Global());
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            runtime.Frame(1 / 60.f);
    }
    // A creature with a body child "Body" and a clip player holding `clips`.
    Animation* Creature(std::vector<std::shared_ptr<AnimationClip>> clips) {
        GameObject* root = GameObject::Create("Raptor");
        GameObject* body = GameObject::Create("Body");
        body->transform()->SetParent(root->transform(), false);
        auto* a = root->AddComponent<Animation>();
        for (auto& c : clips)
            a->AddClip(c);
        return a;
    }
    Transform* Body(Animation* a) { return a->transform()->Find("Body"); }

    Runtime runtime;
    TweenSystem tweens;
    AnimationSystem animations;
};

TEST_F(AnimationTest, CrossFadeWeightsBothClipsDuringTheFadeAndOnlyTheNewOneAfter) {
    // Both curves are constant, so x shows the blend directly: halfway through the fade it is 0.5
    // * 10 + 0.5 * 20 = 15.
    Animation* a = Creature({Slide("Walk", "Body", 10, 10), Slide("Run", "Body", 20, 20)});
    a->Play("Walk");
    Frames(1);
    EXPECT_EQ(Body(a)->localPosition().x, 10.f);

    a->CrossFade("Run", 0.5f);
    Frames(15);  // Half the fade.
    EXPECT_NEAR((*a)["Walk"]->weight, 0.5f, 1e-3f);
    EXPECT_NEAR((*a)["Run"]->weight, 0.5f, 1e-3f);
    EXPECT_NEAR(Body(a)->localPosition().x, 15.f, 0.02f) << "both clips shape the pose";
    EXPECT_TRUE(a->IsPlaying("Walk") && a->IsPlaying("Run"));

    // Together with the 15 before, this passes the 30-frame fade by one frame. Walk has then run
    // 32 of its 60 frames, so the fade stops it and not its own end.
    Frames(16);
    EXPECT_FALSE(a->IsPlaying("Walk")) << "the outgoing clip stops once faded";
    EXPECT_EQ((*a)["Run"]->weight, 1.f);
    EXPECT_EQ(Body(a)->localPosition().x, 20.f);
}

TEST_F(AnimationTest, LengthWrapModesAndNegativeSpeed) {
    Animation* a = Creature({Slide("Walk", "Body", 0, 8, 2.f), Slide("Die", "Body", 0, 4, 0.5f)});
    AnimationState* walk = a->GetState("Walk");
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->length(), 2.f);

    // Backwards on a loop: from the end towards the start, and round again.
    walk->wrapMode = WrapMode::Loop;
    // Walk covers 4 units per second. Half a second back from time 2 gives time 1.5 and x = 6; the
    // 120 frames after that are one full 2 s lap.
    walk->speed = -1.f;
    a->Play("Walk");
    Frames(30);
    EXPECT_NEAR(Body(a)->localPosition().x, 6.f, 1e-3f);
    Frames(120);
    EXPECT_NEAR(Body(a)->localPosition().x, 6.f, 1e-3f) << "a whole lap later";
    EXPECT_TRUE(a->isPlaying());

    // Once: shows its last pose, then stops.
    a->Play("Die");
    // Die lasts 30 frames, so these 40 run well past its end.
    Frames(40);
    EXPECT_EQ(Body(a)->localPosition().x, 4.f);
    EXPECT_FALSE(a->IsPlaying("Die"));
    EXPECT_FALSE(a->IsPlaying("Walk")) << "Play stopped the other clip of its layer";
    EXPECT_FALSE(a->isPlaying());
}

TEST_F(AnimationTest, LayersPlayModesAndGameTime) {
    Animation* a = Creature({Slide("Walk", "Body", 0, 6), Slide("Wave", "", 0, 3)});
    // Set before either clip plays, since Play stops the other clips of the same layer.
    a->GetState("Wave")->layer = 1;
    a->wrapMode = WrapMode::Loop;
    a->Play("Walk");
    a->Play("Wave");
    EXPECT_TRUE(a->IsPlaying("Walk")) << "another layer is left playing";
    Frames(30);
    EXPECT_NEAR(Body(a)->localPosition().x, 3.f, 1e-3f);
    EXPECT_NEAR(a->transform()->localPosition().x, 1.5f, 1e-3f);

    Time::timeScale = 0.f;
    Frames(30);
    EXPECT_NEAR(Body(a)->localPosition().x, 3.f, 1e-3f) << "at time scale 0 the pose holds";
    // The scale is global, so a leftover 0 would also freeze the tests that run later. A failed
    // EXPECT above does not skip this line.
    Time::timeScale = 1.f;

    a->Play("Wave", Animation::PlayMode::StopAll);
    EXPECT_FALSE(a->IsPlaying("Walk"));
    a->Rewind("Wave");
    EXPECT_EQ(a->GetState("Wave")->time, 0.f);
    a->Stop();
    EXPECT_FALSE(a->isPlaying());

    Log::Capture log;
    EXPECT_FALSE(a->Play("Fly"));
    a->CrossFade("Fly", 0.2f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "an unknown clip is reported once";
}

TEST_F(AnimationTest, InstantiatedCopyPlaysOnItsOwnNodesAndDefaultClipStartsOnEnable) {
    Animation* a = Creature({Slide("Walk", "Body", 0, 6)});
    a->clip = "Walk";
    a->wrapMode = WrapMode::Loop;
    // Switched off before the copy is made, so the original never plays; activating the copy
    // starts its default clip without a Play call.
    a->gameObject()->SetActive(false);
    GameObject* copy = Instantiate(a->gameObject());
    copy->SetActive(true);
    Frames(30);
    auto* ca = copy->GetComponent<Animation>();
    ASSERT_NE(ca, nullptr);
    EXPECT_TRUE(ca->IsPlaying("Walk")) << "play on creation";
    EXPECT_NEAR(copy->transform()->Find("Body")->localPosition().x, 3.f, 1e-3f);
    EXPECT_EQ(Body(a)->localPosition().x, 0.f) << "the original does not move";
}

TEST_F(AnimationTest, RotationAndStepChannelsAndMissingNodesAreReported) {
    auto c = std::make_shared<AnimationClip>();
    c->name = "Turn";
    EXPECT_TRUE(c->AddRotationCurve("Body", {0.f, 1.f}, {Quat::Euler(0, 0, 0), Quat::Euler(0, 90, 0)}));
    EXPECT_TRUE(
        c->AddScaleCurve("Body", {0.f, 0.5f}, {Vector3(1), Vector3(2)}, AnimationClip::Interpolation::Step));
    EXPECT_FALSE(c->AddPositionCurve("Body", {1.f, 0.f}, {Vector3(0), Vector3(1)})) << "keys out of order";
    EXPECT_TRUE(c->AddPositionCurve("Tail", {0.f}, {Vector3(0)}));
    // The capture has to open before Creature, because the warning about Tail is raised while the
    // creature is built.
    Log::Capture log;
    Animation* a = Creature({c});
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "moves \"Tail\" that it does not have"));
    a->Play("Turn");
    // Half a second is the midpoint of the turn, 45 of 90 degrees, and the time of the second
    // scale key.
    Frames(30);
    EXPECT_NEAR(Body(a)->localEulerAngles().y, 45.f, 0.05f);
    EXPECT_EQ(Body(a)->localScale(), Vector3(2)) << "a step key holds until the next";
}

}  // namespace
