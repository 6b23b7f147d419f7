/*
 * Checks where the radar lays out its square and what it draws there, by reading the quads of a
 * GUI pass instead of a rendered picture. The fixture puts a radar on a tagged player at the
 * world's origin and runs one frame to lay it out. Pass then runs a frame, points the GUI at a
 * private draw list, calls OnGUI by hand and returns the quads in draw order. Tests set the
 * radar's fields first and call Pass or run a frame afterwards, so the change shows in what they
 * read. The screen size is global, so 1280 × 720 is put back at the end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/math/Quat.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Screen.h"
#include "engine/ui/GUI.h"
#include "game/creatures/CreatureComponents.h"
#include "game/creatures/RadarSystem_New.h"

using Engine::Vector2;
using Engine::Vector3;
using Quorvane::Alignment_New;
using Quorvane::RadarSystem_New;

namespace {

// Only the dimensions matter: the tests read quad corners, so no pixels are filled in.
std::shared_ptr<Engine::Texture> Picture(int w, int h) {
    auto t = std::make_shared<Engine::Texture>();
    t->Resize(w, h);
    return t;
}

// A 1920 × 1080 screen, the player carrying the radar at the origin.
class RadarTest : public ::testing::Test {
protected:
    // Component types are registered before AddComponent asks for one, and the screen gets its
    // size before the first frame, because the radar's side follows from the screen width. The
    // closing frame matters too: the first test reads Size without running one itself.
    RadarTest() {
        Quorvane::RegisterCreatureComponents(Engine::Registry::Global());
        Engine::Screen::SetSize(1920, 1080);
        player = Engine::GameObject::Create("Player");
        player->tag = "Player";
        radar = player->AddComponent<RadarSystem_New>();
        radar->PositionAlignment = Alignment_New::LeftTop;
        radar->EnemyTag = {"Enemy"};
        radar->Navtexture = {blip};
        runtime.Frame(1 / 60.f);
    }
    ~RadarTest() override { Engine::Screen::SetSize(1280, 720); }

    Engine::GameObject* Enemy(Vector3 at) {
        Engine::GameObject* e = Engine::GameObject::Create("Raptor");
        e->tag = "Enemy";
        e->transform()->SetPosition(at);
        return e;
    }
    // One GUI pass of the radar; each quad's corners as drawn.
    struct Quad {
        Vector2 corners[4];
        // Corners 0 and 2 are opposite, so their midpoint is the centre even of a turned quad.
        Vector2 centre() const { return (corners[0] + corners[2]) * 0.5f; }
        // The diagonal as a vector. It equals width and height only while the quad is not turned;
        // for a turned one just its length is meaningful.
        Vector2 size() const { return corners[2] - corners[0]; }
    };
    std::vector<Quad> Pass() {
        runtime.Frame(1 / 60.f);
        Engine::UIDrawList list;
        Engine::GUI::BeginPass(&list);
        Engine::GUI::ResetState();
        // Taken after the frame and right before OnGUI, so a test measures the turn of this single
        // pass.
        angleBeforePass = radar->rotAngle;
        radar->OnGUI();
        // Detaches the local list from the GUI before it goes out of scope.
        Engine::GUI::BeginPass(nullptr);
        // Four vertices make a quad: corner 1 of quad 2 is vertex 2 * 4 + 1 = 9.
        std::vector<Quad> quads(static_cast<size_t>(list.quadCount()));
        for (size_t q = 0; q < quads.size(); ++q)
            for (size_t i = 0; i < 4; ++i)
                quads[q].corners[i] = list.vertices[q * 4 + i].position;
        return quads;
    }

    std::shared_ptr<Engine::Texture> blip = Picture(20, 20);
    float angleBeforePass = 0.f;
    Engine::Runtime runtime;
    Engine::GameObject* player = nullptr;
    RadarSystem_New* radar = nullptr;
};

// The offset leaves the compass ring (0.15 of the side past each edge) on the screen.
TEST_F(RadarTest, TheSquareIsFifteenPercentOfTheWidthPlacedByItsAlignment) {
    EXPECT_FLOAT_EQ(radar->Size, 288.f);
    struct Case {
        Alignment_New alignment;
        Vector2 topLeft;
    };
    // With a side of 288, RightTop gives x = 1619.4, LeftBot y = 846 and MiddleTop (878.4, 342);
    // None lands where LeftTop does.
    const Case cases[] = {
        {Alignment_New::LeftTop, {62.4f, 54.f}},
        {Alignment_New::RightTop, {1920.f - 288.f - 75.f + 62.4f, 54.f}},
        {Alignment_New::LeftBot, {62.4f, 1080.f - 288.f + 54.f}},
        {Alignment_New::MiddleTop, {960.f - 144.f + 62.4f, 288.f + 54.f}},
        {Alignment_New::None, {62.4f, 54.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        radar->PositionAlignment = c.alignment;
        runtime.Frame(1 / 60.f);
        EXPECT_NEAR(radar->inposition.x, c.topLeft.x, 1e-3f);
        EXPECT_NEAR(radar->inposition.y, c.topLeft.y, 1e-3f);
    }
}

// Scale is world units per pixel; a blip shrinks by it, and 0 or less reads as 1.
TEST_F(RadarTest, BlipsSitAtTheScaledOffsetFromTheCentreAndTurnWithTheHeadingWhenAsked) {
    struct Case {
        const char* what;
        Vector3 at;
        float scale;
        float yaw;
        bool mapRotation;
        Vector2 offset;
        float blipSize;
    };
    // World x runs right and world z runs up the screen, which is negative y; height is dropped,
    // as the 5 in the north case shows. At scale 2, 10 units become 5 px and the 20-px blip 10 px.
    // With the map turned, what lies ahead of the player goes to the top.
    const Case cases[] = {
        {"east at scale 1", {10, 0, 0}, 1.f, 0.f, false, {10, 0}, 20.f},
        {"east at scale 2", {10, 0, 0}, 2.f, 0.f, false, {5, 0}, 10.f},
        {"east at a negative scale", {10, 0, 0}, -3.f, 0.f, false, {10, 0}, 20.f},
        {"north is up", {0, 5, 10}, 1.f, 0.f, false, {0, -10}, 20.f},
        {"east, facing east, map turned", {10, 0, 0}, 1.f, 90.f, true, {0, -10}, 20.f},
        {"east, facing east, map fixed", {10, 0, 0}, 1.f, 90.f, false, {10, 0}, 20.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::GameObject* e = Enemy(c.at);
        radar->Scale = c.scale;
        radar->MapRotation = c.mapRotation;
        player->transform()->SetRotation(Engine::Quat::Euler(0.f, c.yaw, 0.f));
        const std::vector<Quad> quads = Pass();
        // The corrected scale is written back to the field, which the case with -3 shows.
        EXPECT_GT(radar->Scale, 0.f);
        ASSERT_EQ(quads.size(), 1u);
        const Vector2 d = quads[0].centre() - radar->centre();
        EXPECT_NEAR(d.x, c.offset.x, 1e-3f);
        EXPECT_NEAR(d.y, c.offset.y, 1e-3f);
        // Compares diagonals, 20 * sqrt(2) = 28.28 px for the full blip, so the check does not
        // depend on how the quad is turned.
        EXPECT_NEAR(glm::length(quads[0].size()), c.blipSize * std::sqrt(2.f), 1e-3f);
        // Destroyed at once, or the next case would find two enemies.
        Engine::DestroyImmediate(e);
    }
}

// A 20-px blip shows only while its centre is within 288 / 1.75 - 10 = 154.57 px of the centre.
TEST_F(RadarTest, OnlyBlipsInsideTheDiscAndTheRangeAreDrawn) {
    // Far beyond every case below, so only the disc can hide a blip.
    radar->Distance = 1000.f;
    struct Case {
        Vector3 at;
        bool shown;
    };
    // The last case lies 183.8 px from the centre, although each axis stays under half the side,
    // 144.
    const Case cases[] = {
        {{154.5f, 0, 0}, true},
        {{154.6f, 0, 0}, false},
        {{0, 0, -150.f}, true},
        {{130.f, 0, 130.f}, false},  // Inside the square, outside the disc.
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.x + c.at.z);
        Engine::GameObject* e = Enemy(c.at);
        EXPECT_EQ(Pass().size(), c.shown ? 1u : 0u);
        Engine::DestroyImmediate(e);
    }
    radar->Distance = 20.f;
    Engine::GameObject* beyond = Enemy({0, 15, 15});  // 21.2 units away in 3-D, 15 px on the radar.
    EXPECT_TRUE(Pass().empty());
    radar->Scale = 2.f;  // The range grows with the scale.
    // The limit is now 20 * 2 = 40 units, and 21.2 falls inside it.
    EXPECT_EQ(Pass().size(), 1u);
    Engine::DestroyImmediate(beyond);
}

TEST_F(RadarTest, TheBackgroundAlwaysShowsAndTheScannerTurnsEachPass) {
    // These sizes differ from the sizes on screen, so a quad that took its size from its picture
    // would fail below.
    radar->NavBG = Picture(256, 256);
    radar->NavCompass = Picture(100, 100);
    radar->RadarScanner = Picture(64, 192);
    Enemy({10, 0, 0});
    radar->Show = false;
    std::vector<Quad> quads = Pass();
    ASSERT_EQ(quads.size(), 1u) << "background only";
    EXPECT_EQ(quads[0].corners[0], radar->inposition);
    EXPECT_EQ(quads[0].size(), Vector2(288.f, 288.f));

    radar->Show = true;
    quads = Pass();
    ASSERT_EQ(quads.size(), 4u) << "background, blip, compass, scanner";
    EXPECT_FLOAT_EQ(radar->rotAngle, angleBeforePass + 0.75f);
    // The ring spans 288 * 1.3 = 374.4 px, which is 43.2 px past the square on either side.
    EXPECT_NEAR(quads[2].size().x, 288.f * 1.3f, 1e-3f) << "the ring scales with the square, not its picture";
    EXPECT_NEAR(quads[2].size().y, 288.f * 1.3f, 1e-3f);
    EXPECT_NEAR(glm::distance(quads[2].centre(), radar->centre()), 0.f, 1e-3f);
    // The beam hangs from the centre, 0.17 S wide and S / 2 long, turned by the scanner angle.
    const Quad& beam = quads[3];
    EXPECT_NEAR(glm::distance(beam.corners[0], radar->centre()), 0.f, 1e-3f);
    EXPECT_NEAR(glm::distance(beam.corners[0], beam.corners[1]), 288.f * 0.5f * 0.34f, 1e-3f);
    EXPECT_NEAR(glm::distance(beam.corners[0], beam.corners[3]), 144.f, 1e-3f);
    // Without a turn, corners 0 and 1 would share one y.
    EXPECT_GT(std::abs(beam.corners[1].y - beam.corners[0].y), 0.1f) << "turned, not axis-aligned";
}

// On every screen the ring sits around the disc and inside the screen, W and N included.
TEST(RadarScreens, TheCompassRingFitsOnScreenAroundTheDisc) {
    Quorvane::RegisterCreatureComponents(Engine::Registry::Global());
    for (const Vector2& screen : {Vector2(1280, 720), Vector2(800, 600), Vector2(2400, 1080)}) {
        SCOPED_TRACE(screen.x);
        Engine::Screen::SetSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        // A new runtime for each screen, made after SetSize, so the radar's first frame sees the
        // new size.
        Engine::Runtime runtime;
        Engine::GameObject* player = Engine::GameObject::Create("Player");
        auto* radar = player->AddComponent<RadarSystem_New>();
        radar->PositionAlignment = Alignment_New::LeftTop;
        runtime.Frame(1 / 60.f);
        // From the centre to the ring's outer edge: a 2400-px-wide screen gives 180 + 54 = 234.
        const float reach = radar->Size * 0.5f + radar->CompassOverhang();
        EXPECT_GT(radar->CompassOverhang(), 0.f);
        EXPECT_GE(radar->centre().x - reach, 0.f);
        EXPECT_GE(radar->centre().y - reach, 0.f);
        EXPECT_LE(radar->centre().y + reach, screen.y * 0.5f) << "the ring stays in the top corner";
    }
    // No fixture runs here, so the test restores the global size itself.
    Engine::Screen::SetSize(1280, 720);
}

}  // namespace
