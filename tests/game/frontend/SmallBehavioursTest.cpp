/*
 * Drives small front-end behaviours through a live runtime, one simulated frame at a time, and
 * checks what they leave in components, preferences and opened links. The fixture clears the
 * shared static state before each test: stored preferences, the clock, the rating log and the link
 * handler. A test then builds its objects, often inactive until their fields are filled in,
 * scripts any key tap and steps the frames that should react to it. Static helpers are called
 * directly, without a frame.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Random.h"
#include "engine/platform/UrlOpener.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frontend/ActivateInteraction.h"
#include "game/frontend/ControlsHelper.h"
#include "game/frontend/LookAngles.h"
#include "game/frontend/RatingBar.h"
#include "game/frontend/SplashScript_Legacy.h"
#include "game/frontend/blinkingimage.h"
#include "game/frontend/blinkingtext.h"
#include "game/frontend/metadatas.h"

using Engine::GameObject;

namespace {

// Keeps what the rating dialog reports.
struct RatingLog : public Engine::Behaviour {
    // Static, so a test can read the ratings without a pointer to the listener; SetUp must
    // therefore empty it between tests.
    static inline std::vector<int> ratings;
    void Rated(int stars) { ratings.push_back(stars); }
    // The dialog's stored call finds this method by the text "Rated", so the two strings must stay
    // equal.
    static void Describe(Engine::TypeInfo<RatingLog>& t) { t.Message("Rated", &RatingLog::Rated); }
};

class SmallBehaviours : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Registry::Global().Register<RatingLog>("RatingLog");
        // Preferences outlive the objects, so a rating stored by an earlier test would light stars
        // that the next test expects dark.
        Engine::Prefs::Close();
        Engine::Prefs::DeleteAll();
        Engine::Time::Reset();
        RatingLog::ratings.clear();
        // Records each link instead of opening it, and returns true so the caller sees success.
        // The lambda holds the fixture's address, which is why TearDown replaces the handler.
        Engine::UrlOpener::SetHandler([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        runtime.AddModule(&input, 5);
    }
    void TearDown() override {
        runtime.DestroyAllObjects();
        // The input module is destroyed before the runtime, being declared after it, so the
        // runtime has to let go of the pointer here.
        runtime.RemoveModule(&input);
        Engine::UrlOpener::SetHandler({});
        Engine::Time::Reset();
    }
    // Tests that count time in tenths of a second pass 0.1; the others take the default of a
    // sixtieth.
    void Step(int frames = 1, float dt = 1 / 60.f) {
        for (int i = 0; i < frames; ++i)
            runtime.Frame(dt);
    }
    template <class T>
    static T* Add(GameObject* go) {
        return go->AddComponent<T>();
    }

    Engine::Runtime runtime;
    Engine::InputSystem input;
    std::vector<std::string> opened;
};

// A dialog object holding the bar, five star images and a listener for the rating.
Quorvane::RatingBar* Dialog(std::vector<Engine::Image*>& stars) {
    // The bar gets a parent because cancelling must close the parent, not just the bar itself.
    GameObject* dialog = GameObject::Create("RatingDialog");
    GameObject* bar = GameObject::Create("Bar");
    bar->transform()->SetParent(dialog->transform());
    GameObject* listener = GameObject::Create("Listener");
    listener->AddComponent<RatingLog>();
    // Kept inactive while it is wired, so that its start-up already finds the stars, the listener
    // and the links.
    bar->SetActive(false);
    auto* r = bar->AddComponent<Quorvane::RatingBar>();
    for (int i = 0; i < 5; ++i) {
        auto* star = GameObject::Create("Star")->AddComponent<Engine::Image>();
        // Stars begin dark, so a lit one can only have been lit by the bar.
        star->SetEnabled(false);
        stars.push_back(star);
        r->stars.emplace_back(star);
    }
    // The argument stored here is an empty value, yet the listener receives 0 and 3: the bar
    // supplies the number when it raises the event.
    r->onRatingSet.calls.push_back({Engine::Ref<GameObject>(listener), "", "Rated", Engine::Value()});
    r->storeLink = "https://quorvane.example.org/";
    r->contactAddress = "team@quorvane.example.org";
    bar->SetActive(true);
    return r;
}

TEST_F(SmallBehaviours, TheRatingDialogKeepsTheStarsAndReportsThem) {
    std::vector<Engine::Image*> stars;
    Quorvane::RatingBar* bar = Dialog(stars);
    Step();
    for (Engine::Image* star : stars)
        EXPECT_FALSE(star->enabled()) << "no stored rating shows no star";
    // Opening the dialog reports once even when nothing is stored, with a rating of 0.
    ASSERT_EQ(RatingLog::ratings, std::vector<int>{0});
    // The argument counts from zero: 2 lights stars 0, 1 and 2, and is stored and reported as 3.
    bar->onStarCheck(2);
    EXPECT_EQ(Engine::Prefs::GetInt("rating-stars"), 3);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(stars[static_cast<size_t>(i)]->enabled(), i <= 2) << i;
    EXPECT_EQ(RatingLog::ratings, (std::vector<int>{0, 3}));

    runtime.DestroyAllObjects();
    // Dialog appends to the list, so without this stars[2] would still point at a destroyed image.
    stars.clear();
    Quorvane::RatingBar* again = Dialog(stars);
    Step();
    EXPECT_TRUE(stars[2]->enabled() && !stars[3]->enabled()) << "the stored rating shows on the next opening";
    GameObject* dialog = again->transform()->parent()->gameObject();
    again->Cancel();
    EXPECT_FALSE(dialog->activeSelf()) << "cancel closes the whole dialog";
}

TEST_F(SmallBehaviours, TheRatingDialogOpensTheStorePageAndAMailJoinedAsItIs) {
    std::vector<Engine::Image*> stars;
    Quorvane::RatingBar* bar = Dialog(stars);
    Step();
    bar->OkFeedback();
    bar->sendMail();
    bar->sendEmail("team@quorvane.example.org", "Quorvane is fun", "more levels");
    // The subject and body go into the link unescaped, spaces included. sendMail takes its address
    // from contactAddress and uses a fixed subject.
    EXPECT_EQ(opened,
              (std::vector<std::string>{
                  "https://quorvane.example.org/", "mailto:team@quorvane.example.org?subject=Quorvane&body=",
                  "mailto:team@quorvane.example.org?subject=Quorvane is fun&body=more levels"}));
    // The opener refuses what could change the address's meaning: another scheme, a line break.
    bar->sendEmail("x@y.org\nBcc: z@y.org", "s", "b");
    EXPECT_EQ(opened.size(), 3u);
}

TEST_F(SmallBehaviours, BlinkingHalfASecondEachWayUntilToldToStop) {
    GameObject* go = GameObject::Create("Tap");
    auto* image = Add<Engine::Image>(go);
    auto* text = Add<Engine::Text>(go);
    auto* blinkImage = Add<Quorvane::blinkingimage>(go);
    Add<Quorvane::blinkingtext>(go);
    Step(1, 0.1f);
    EXPECT_FALSE(image->enabled());
    EXPECT_EQ(text->color, Engine::Color(0, 0, 0, 1));
    // The total of 0.6 s passes one half-second mark but not the second, so exactly one change
    // back is expected.
    Step(5, 0.1f);  // 0.6 s
    EXPECT_TRUE(image->enabled());
    EXPECT_EQ(text->color, Engine::Color(1, 1, 1, 1));
    // Stops the image alone; the text has a blinking component of its own.
    blinkImage->ali = true;
    Step(20, 0.1f);
    EXPECT_TRUE(image->enabled()) << "stopped blinking, shown";
}

TEST_F(SmallBehaviours, ADisabledButtonComesBackAfterItsDelayInRealTime) {
    struct Case {
        float delay;
        int frames;  ///< Frames of 0.1 s until it is pressable again.
    };
    // One frame goes by before the delay counts, so 1 s needs 11 frames of 0.1 s, and no delay
    // still needs 2.
    for (const Case& c : {Case{0.f, 2}, Case{1.f, 11}}) {
        SCOPED_TRACE(c.delay);
        GameObject* go = GameObject::Create("Close");
        go->SetActive(false);
        auto* button = Add<Engine::Button>(go);
        button->SetInteractable(false);
        Add<Quorvane::ActivateInteraction>(go)->delay = c.delay;
        go->SetActive(true);
        Engine::Time::timeScale = 0.f;  // A result panel has stopped the game.
        // Stops one frame short, so the two checks together pin the exact frame on which the
        // button returns.
        Step(c.frames - 1, 0.1f);
        EXPECT_FALSE(button->interactable);
        Step(1, 0.1f);
        EXPECT_TRUE(button->interactable);
        // The scale is static and would otherwise stay at zero for the code that follows.
        Engine::Time::timeScale = 1.f;
        runtime.DestroyAllObjects();
    }
}

TEST_F(SmallBehaviours, F1TogglesTheHelpForTheSchemeInUse) {
    GameObject* go = GameObject::Create("Help");
    auto* text = Add<Engine::Text>(go);
    Add<Quorvane::ControlsHelper>(go);
    Step();
    EXPECT_FALSE(text->enabled()) << "hidden until asked for";
    input.script().TapKey(Engine::KeyCode::F1);
    Step();
    EXPECT_TRUE(text->enabled());
    EXPECT_EQ(text->text, Quorvane::ControlsHelper::HelpFor(false, false));
    // A joystick button switches the text to the gamepad version, chosen by the second argument of
    // HelpFor.
    input.script().TapKey(Engine::KeyCode::JoystickButton0);
    Step();
    EXPECT_EQ(text->text, Quorvane::ControlsHelper::HelpFor(false, true))
        << "a gamepad press shows its controls";
    input.script().TapKey(Engine::KeyCode::F1);
    Step();
    EXPECT_FALSE(text->enabled());
    EXPECT_NE(std::string(Quorvane::ControlsHelper::HelpFor(true, false)).find("FIRE"), std::string::npos);
}

TEST_F(SmallBehaviours, TheTexturePickerNeverChoosesTheLastTexture) {
    for (int count : {1, 2, 4}) {
        std::set<int> picked;
        // Sixty fixed seeds make the run repeatable and give both ends of the range ample chance
        // to appear.
        for (uint64_t seed = 1; seed <= 60; ++seed) {
            Engine::Random::Seed(seed);
            picked.insert(Quorvane::metadatas::PickIndex(count));
        }
        EXPECT_EQ(*picked.begin(), 0) << count;
        // With four textures the highest index is 2, with two it is 0, and a single texture still
        // yields 0.
        EXPECT_EQ(*picked.rbegin(), count == 1 ? 0 : count - 2) << count;
    }
    GameObject* go = GameObject::Create("Crate");
    go->SetActive(false);
    auto* renderer = Add<Engine::MeshRenderer>(go);
    renderer->materials.push_back(std::make_shared<Engine::Material>());
    auto* picker = Add<Quorvane::metadatas>(go);
    auto first = std::make_shared<Engine::Texture>();
    // Two textures leave index 0 as the only choice, so no seed is needed here.
    picker->tex = {first, std::make_shared<Engine::Texture>()};
    picker->mt = renderer;
    go->SetActive(true);
    Step();
    EXPECT_EQ(renderer->material()->mainTexture, first) << "with two textures always the first";
}

TEST_F(SmallBehaviours, LookAnglesWrapByTheirSignThenClamp) {
    struct Case {
        float angle, min, max, expected;
    };
    // Whole turns go first and the sign stays: -370 becomes -10, not 350. Clamping before wrapping
    // would turn -725 into -60 instead of -5.
    for (const Case& c : {Case{370.f, -360.f, 360.f, 10.f}, Case{-370.f, -360.f, 360.f, -10.f},
                          Case{100.f, -60.f, 60.f, 60.f}, Case{-725.f, -60.f, 60.f, -5.f}}) {
        EXPECT_FLOAT_EQ(Quorvane::LookAngles::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
    }
}

TEST_F(SmallBehaviours, AnOverlongParticleSplashesAndIsSpent) {
    GameObject* splash = GameObject::Create("Splash");
    splash->SetActive(false);
    GameObject* go = GameObject::Create("Fountain");
    go->SetActive(false);
    auto* emitter = Add<Engine::ParticleSystem>(go);
    // Keeps the emitter from adding particles of its own to the two set by hand.
    emitter->playOnAwake = false;
    emitter->startLifetime = 1.f;
    Add<Quorvane::SplashScript_Legacy>(go)->splash = splash;
    go->SetActive(true);
    Step();
    std::vector<Engine::ParticleSystem::Particle> particles(2);
    particles[0].position = Engine::Vector3(1.f, 2.f, 3.f);
    particles[0].lifetime = 3.f;  // 3 s of energy left: more than the emitter's 1 s.
    particles[1].lifetime = 0.8f;
    emitter->SetParticles(particles);
    Step();
    int copies = 0;
    runtime.ForEachObject([&](GameObject* o) {
        // Searching backwards from position 0 is a prefix test: copies are recognised by a name
        // that starts like the template's, and the template itself is left out.
        if (o != splash && o->name.rfind("Splash", 0) == 0) {
            ++copies;
            EXPECT_EQ(o->transform()->position(), Engine::Vector3(1.f, 2.f, 3.f));
        }
    });
    EXPECT_EQ(copies, 1);
    ASSERT_GE(emitter->particles().size(), 1u);
    // What remains of a particle is its lifetime minus its age; at zero or below it cannot splash
    // again.
    EXPECT_LE(emitter->particles()[0].lifetime - emitter->particles()[0].age, 0.f) << "its energy is spent";
    // Forty frames are about 0.67 s, comfortably past the half second.
    Step(40);
    copies = 0;
    runtime.ForEachObject([&](GameObject* o) { copies += o != splash && o->name.rfind("Splash", 0) == 0; });
    EXPECT_EQ(copies, 0) << "the splash is gone half a second later";
}

}  // namespace
