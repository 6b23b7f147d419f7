/*
 * Tests that the sounds and the body animation of the first-person player follow what the player
 * stands on and does. The fixture puts a small surface table behind the static SurfaceDetector
 * instance and clears the preferences, then the tests build floor slabs, cast a ray down at them
 * and pass the hit to the sound manager. What sounds is read back from the audio system's voices,
 * by clip name. The ladder test drives a whole player through the static input values. The
 * animation tests first check the choice of clip as a plain function, then run it on a body
 * parented to a turned player.
 */
#include <memory>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "game/kit/player/BodyAnimation.h"
#include "game/kit/player/FootstepSFXManager.h"
#include "game/kit/player/Ladder.h"
#include "game/kit/player/SurfaceDetector.h"
#include "game/shared/ProgressKeys.h"
#include "tests/game/kit/player/PlayerFixture.h"

using namespace Gunline;
using Engine::Vector3;

namespace {

std::shared_ptr<Engine::AudioClip> Sound(const std::string& name) {
    auto clip = std::make_shared<Engine::AudioClip>();
    clip->name = name;
    // On one channel, 8000 samples at 8000 Hz last one second, so a clip started before a frame is
    // still active when the test looks at the voices after it.
    clip->frequency = 8000;
    clip->samples.assign(8000, 0);
    return clip;
}

// `index` refers to a position in the detector's surface list, and -1 marks the generic set, which
// belongs to no surface. The clip names are built from `name`, so a test can tell from a sounding
// clip which set it came from.
FootstepSFXManager::SurfaceData Set(const std::string& name, int index) {
    FootstepSFXManager::SurfaceData s;
    s.name = name;
    s.index = index;
    s.jumpingSFX = Sound(name + "_jump");
    s.landingSFX = Sound(name + "_land");
    s.footstepSounds = {Sound(name + "_step1"), Sound(name + "_step2"), Sound(name + "_step3")};
    return s;
}

class FootstepsTest : public PlayerTest::PlayerFixture {
protected:
    FootstepsTest() : audio(Engine::AudioSystem::Options{true, 64}) {
        Engine::RegisterRenderComponents(Engine::Registry::Global());
        runtime.AddModule(&audio);
        // The stored preferences are emptied before the sound switch is set, so a value left by
        // another test can't silence this one.
        Engine::Prefs::Close();
        Engine::Prefs::DeleteAll();
        Engine::Prefs::SetString(Quorvane::ProgressKeys::SoundOn, "true");
        // The order gives the indices: Dirt 0, Rock 1, Wood 2. A material called "Turf" thus leads
        // to 0 and "Planks" to 2, the numbers used in Steps().
        detector.surfaces = {{"Dirt", {"Turf"}, {}}, {"Rock", {"Stone"}, {}}, {"Wood", {"Planks"}, {}}};
        SurfaceDetector::instance = &detector;
    }
    ~FootstepsTest() override {
        // The static instance points at a member of this fixture, so it has to be dropped before
        // that member is gone.
        SurfaceDetector::Reset();
        Engine::Prefs::DeleteAll();
    }
    // A floor slab of `material` whose top is at y = 0, centred at x.
    void Slab(const char* material, float x) {
        // A height of 1 centred at -0.5 puts the top at 0. The slab reaches 2 units to either side
        // of x, so slabs at -3, 3 and 9 leave gaps between them.
        Engine::BoxCollider* box = Box(material, Vector3(x, -0.5f, 0), Vector3(4, 1, 4));
        auto* renderer = box->gameObject()->AddComponent<Engine::MeshRenderer>();
        renderer->materials.push_back(std::make_shared<Engine::Material>());
        renderer->materials[0]->name = material;
    }
    static Engine::RaycastHit Below(float x) {
        Engine::RaycastHit hit;
        Engine::Physics::Raycast(Vector3(x, 1, 0), Vector3(0, -1, 0), hit, 5.f);
        return hit;
    }
    FootstepSFXManager* Steps() {
        Engine::GameObject* go = Engine::GameObject::Create("Feet");
        // The object stays inactive until its clip sets are filled in, so the manager is not
        // activated with empty ones.
        go->SetActive(false);
        go->AddComponent<Engine::AudioSource>()->playOnAwake = false;
        FootstepSFXManager* f = go->AddComponent<FootstepSFXManager>();
        f->generic = Set("generic", -1);
        // Two sets share index 2 on purpose, to show which one is taken; Rock's index 1 is left
        // out to reach the generic set.
        f->surfaces = {Set("grass", 0), Set("wood", 2), Set("wood_again", 2)};
        go->SetActive(true);
        return f;
    }
    // The clips sounding on `source` right now, by name.
    std::vector<std::string> Sounding(const Engine::AudioSource* source) const {
        std::vector<std::string> names;
        for (const Engine::AudioVoice& v : audio.voices()) {
            if (v.active && v.source.Get() == source && v.clip)
                names.push_back(v.clip->name);
        }
        return names;
    }

    Engine::AudioSystem audio;
    SurfaceDetector detector;
};

TEST_F(FootstepsTest, StepsOnTwoSurfacesSoundTheirOwnClips) {
    Slab("Turf", -3.f);
    Slab("Planks", 3.f);
    Slab("Stone", 9.f);
    Frames(1);
    FootstepSFXManager* f = Steps();
    struct Case {
        float x;
        const char* prefix;
    };
    // The first entry of an index wins; a kind without an entry (Rock) uses the generic set.
    for (const Case& c : {Case{-3.f, "grass_step"}, Case{3.f, "wood_step"}, Case{9.f, "generic_step"}}) {
        // The clip of the previous case would still be sounding, and the count of one below would
        // fail.
        f->audioSource()->Stop();
        f->PlayFootStepSound(Below(c.x));
        Frames(1);
        const std::vector<std::string> now = Sounding(f->audioSource());
        ASSERT_EQ(now.size(), 1u) << c.prefix;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. Which of the three steps was picked is left open.
        EXPECT_EQ(now[0].rfind(c.prefix, 0), 0u) << now[0];
    }
    f->audioSource()->Stop();
    f->PlayJumpingSound(Below(3.f));
    f->PlayLandingSound(Below(-3.f));
    Frames(1);
    // Both clips overlap on one source: the landing doesn't cut off the jump.
    EXPECT_EQ(Sounding(f->audioSource()), (std::vector<std::string>{"wood_jump", "grass_land"}));
}

TEST_F(FootstepsTest, TheSameStepNeverSoundsTwiceInARowAndSilenceStillTurnsTheList) {
    Slab("Planks", 0.f);
    Frames(1);
    FootstepSFXManager* f = Steps();
    std::string last;
    // With three clips, a plain random pick would repeat about one time in three, so 30 steps
    // would almost surely expose it.
    for (int i = 0; i < 30; ++i) {
        f->PlayFootStepSound(Below(0.f));
        const std::string now = f->audioSource()->clip->name;
        EXPECT_NE(now, last);
        last = now;
    }
    Engine::Prefs::SetString(Quorvane::ProgressKeys::SoundOn, "false");
    f->audioSource()->Stop();
    // With the sound off a step is still picked and assigned to the source, so the rotation moves
    // on although nothing is heard.
    f->PlayFootStepSound(Below(0.f));
    EXPECT_NE(f->audioSource()->clip->name, last);
    f->PlayLandingSound(Below(0.f));
    f->PlayJumpingSound(Below(0.f));
    Frames(1);
    // The step and the landing obey the switch, but the jump sounds regardless of it.
    EXPECT_EQ(Sounding(f->audioSource()), (std::vector<std::string>{"wood_jump"}));
}

TEST_F(FootstepsTest, ALadderIsClimbedToTheTopWithItsRungsSounding) {
    Box("Floor", Vector3(0, -0.5f, 0), Vector3(40, 1, 40));
    // A tower face at z = 2 with its floor 4 m up; the ladder's volume stands in front of it.
    Box("Tower", Vector3(0, 2.f, 4.f), Vector3(4, 4, 4));
    // The volume spans z 1.2 to 2.0, right up to the tower's face, and y 0 to 5, one metre above
    // the tower's floor, so the climb can carry the player over the edge.
    Engine::BoxCollider* volume = Box("Ladder", Vector3(0, 2.5f, 1.6f), Vector3(1.2f, 5.f, 0.8f));
    Ladder* ladder = volume->gameObject()->AddComponent<Ladder>();
    ladder->footstepSounds = {Sound("rung1"), Sound("rung2")};
    MakePlayer(Vector3(0, 0.1f, 0));
    MakeHud();
    Frames(10);
    // The test doesn't set this flag itself; a solid box here would block the player instead of
    // letting him in.
    EXPECT_TRUE(volume->isTrigger);
    GNLInputManager::moveVertical = 1.f;
    bool climbed = false;
    for (int i = 0; i < 400 && !climbed; ++i) {
        Frames(1);
        // Height alone would also be reached while still hanging on the ladder, so the player must
        // be grounded too. The limit of 3.9 leaves 0.1 below the floor at 4. The loop gives up
        // after 400 frames.
        climbed = FirstPersonController::isGrounded && player->transform()->position().y > 3.9f;
    }
    GNLInputManager::moveVertical = 0.f;
    EXPECT_TRUE(climbed) << player->transform()->position().y;
    EXPECT_GT(player->transform()->position().z, 2.f);
    ASSERT_TRUE(ladder->lastClip);
    EXPECT_EQ(ladder->lastClip->name.rfind("rung", 0), 0u);
}

TEST_F(FootstepsTest, TheBodysClipFollowsTheControllersFlags) {
    // No game object is needed, since the choice is made from the arguments alone.
    BodyAnimation body;
    using C = BodyAnimation::Clip;
    using T = BodyAnimation::Turn;
    struct Case {
        bool grounded, crouched, moving, running;
        float v, h;
        C clip;
        float speed;
        T turn;
    };
    // Falling wins over everything else, then crouching over standing. The sign of v reverses the
    // walk (-1 gives -0.72), while the sign of h picks the side and its size scales the standing
    // strafe: -0.5 gives 0.8 * 0.5 = 0.4 to the left.
    const Case cases[] = {
        {false, false, true, false, 1, 0, C::Falling, 1.f, T::Straight},
        {true, true, false, false, 0, 0, C::Crouch, 1.f, T::None},
        {true, true, true, false, 1, 0, C::CrouchWalk, 0.75f, T::Diagonal},
        {true, true, true, false, 0, 1, C::CrouchStrafeRight, 0.5f, T::None},
        {true, true, true, false, 0, -1, C::CrouchStrafeLeft, 0.5f, T::None},
        {true, false, false, false, 0, 0, C::Idle, 1.f, T::Straight},
        {true, false, true, true, 1, 0, C::Run, 1.15f, T::Diagonal},
        {true, false, true, false, -1, 0, C::Walk, -0.72f, T::Diagonal},
        {true, false, true, false, 0, 1, C::StrafeRight, 0.8f, T::None},
        {true, false, true, false, 0, -0.5f, C::StrafeLeft, 0.4f, T::None},
    };
    for (const Case& c : cases) {
        const BodyAnimation::Choice got = body.Choose(c.grounded, c.crouched, c.moving, c.running, c.v, c.h);
        EXPECT_EQ(got.clip, c.clip) << static_cast<int>(c.clip);
        EXPECT_FLOAT_EQ(got.speed, c.speed) << static_cast<int>(c.clip);
        EXPECT_EQ(got.turn, c.turn) << static_cast<int>(c.clip);
    }
}

TEST_F(FootstepsTest, TheBodyPlaysTheWalkAndTurnsIntoADiagonal) {
    // Under a player looking 50 degrees down and turned to 90, as the controller leaves it.
    Engine::GameObject* player = Engine::GameObject::Create("Player");
    player->transform()->SetLocalEulerAngles(Vector3(50.f, 90.f, 0.f));
    Engine::GameObject* go = Engine::GameObject::Create("Body");
    go->transform()->SetParent(player->transform(), false);
    go->SetActive(false);
    auto* anim = go->AddComponent<Engine::Animation>();
    for (const char* n : {"idle", "walk", "run", "strafeLeft", "strafeRight", "crouch", "crouchWalk",
                          "crouchStrafeLeft", "crouchStrafeRight", "falling"}) {
        auto clip = std::make_shared<Engine::AnimationClip>();
        clip->name = n;
        clip->AddPositionCurve("", {0.f, 1.f}, {Vector3(0.f), Vector3(0.f)});
        anim->AddClip(clip, n);
    }
    BodyAnimation* body = go->AddComponent<BodyAnimation>();
    go->SetActive(true);
    FirstPersonController::isGrounded = FirstPersonController::isMoving = true;
    GNLInputManager::moveVertical = 1.f;
    GNLInputManager::moveHorizontal = 1.f;
    Seconds(2.f);
    // Both axes are pressed, and the forward one decides the clip.
    EXPECT_EQ(body->current(), BodyAnimation::Clip::Walk);
    EXPECT_TRUE(anim->IsPlaying("walk"));
    EXPECT_NEAR(body->smoothAngle, 35.f, 0.5f);
    // The legs stand upright at the heading plus the turn, not tipped with the look.
    EXPECT_NEAR(Engine::Vec::Dot(go->transform()->up(), Vector3(0.f, 1.f, 0.f)), 1.f, 1e-3f);
    // Heading 90 plus the diagonal turn of 35.
    EXPECT_NEAR(go->transform()->eulerAngles().y, 125.f, 0.5f);
    GNLInputManager::moveVertical = 0.f;
    Seconds(0.5f);
    EXPECT_EQ(body->current(), BodyAnimation::Clip::StrafeRight);
    EXPECT_NEAR(body->smoothAngle, 35.f, 0.5f);  // Pure strafing keeps the angle reached.
    // Standing still asks for a straight body, unlike strafing, so the angle runs back to 0.
    FirstPersonController::isMoving = false;
    GNLInputManager::moveHorizontal = 0.f;
    Seconds(2.f);
    EXPECT_EQ(body->current(), BodyAnimation::Clip::Idle);
    EXPECT_NEAR(body->smoothAngle, 0.f, 0.5f);
}

}  // namespace
