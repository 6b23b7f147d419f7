// The renderer in a real window: the showcase scene, several cameras, lights, blending, particles
// and the overlay, checked by reading back pixels of the final frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/io/AssetPaths.h"
#include "engine/io/SceneLoader.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Light.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Terrain.h"

using namespace Engine;

namespace {

struct Pixel {
    int r, g, b;
};

class Frame {
public:
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    // Row 0 is the top of the picture. Four bytes make a pixel, so at width 1280 the pixel (391,
    // 360) starts at byte (360 × 1280 + 391) × 4 = 1844764. Coordinates are not checked and must
    // lie inside the frame.
    Pixel At(int x, int y) const {
        const uint8_t* p =
            &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
        return {p[0], p[1], p[2]};
    }
};

// One window for the whole program: opening and closing GL contexts per test is slow on llvmpipe.
class Display : public ::testing::Environment {
public:
    void SetUp() override {
        RegisterRenderComponents(Registry::Global());
        RendererConfig config;
        config.vsync = false;
        std::string error;
        renderer = Renderer::Create(config, error);
        ASSERT_NE(renderer, nullptr) << error;
    }
    // Destroys the renderer while main is still running. Left to the static pointer, it would go
    // during the program's exit, when libraries it uses may already be gone.
    void TearDown() override { renderer.reset(); }
    static inline std::unique_ptr<Renderer> renderer;
};

// Lends the one shared renderer to each test's own Runtime and takes it back afterwards, as the
// renderer outlives that Runtime. What a test adds to the renderer itself, such as an overlay
// pass, stays there for the next test unless it is removed.
class RendererDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(Display::renderer, nullptr);
        Time::Reset();
        AssetPaths::SetRoots({QUORVANE_ASSETS});
        runtime.AddModule(Display::renderer.get());
    }
    void TearDown() override { runtime.RemoveModule(Display::renderer.get()); }

    // Steps the clock by a fixed 1/60 s per frame, so results do not depend on the machine's
    // speed, and reads back the picture after the last one.
    Frame Run(int frames) {
        for (int i = 0; i < frames; ++i)
            runtime.Frame(1.f / 60.f);
        Frame f;
        std::string error;
        EXPECT_TRUE(Display::renderer->ReadPixels(f.rgba, f.width, f.height, error)) << error;
        return f;
    }

    // A camera at the origin looking along +Z over a plain background.
    Camera* MakeCamera(Camera::ClearFlags clear = Camera::ClearFlags::SolidColor) {
        GameObject* go = GameObject::Create("Camera");
        auto* cam = go->AddComponent<Camera>();
        cam->clearFlags = clear;
        // Black, so a pixel that nothing covers reads 0 in all three channels.
        cam->backgroundColor = Vector4(0, 0, 0, 1);
        return cam;
    }

    // Unlit unless asked, so the pixel shows the material's colour as given and can be compared
    // exactly. The material is new for each box, which lets a test change one box's blending
    // alone.
    MeshRenderer* MakeBox(Vector3 position, Vector4 color, bool lit = false, int layer = 0) {
        GameObject* go = GameObject::Create("Box");
        go->layer = layer;
        go->transform()->SetPosition(position);
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = MeshPrimitives::Cube();
        auto m = std::make_shared<Material>();
        m->color = color;
        m->lit = lit;
        r->materials.push_back(m);
        return r;
    }

    Runtime runtime;
};

TEST_F(RendererDisplayTest, ShowcaseShowsSkyAboveLitTerrainAndPutsPlusXOnTheRight) {
    SceneLoader loader(runtime);
    ASSERT_TRUE(loader.LoadSceneFileNow("scenes/showcase.json"));
    // One frame runs before the main camera is looked up and the marker is placed relative to it.
    // With the 59 below that makes one second of game time, in which the scene's particles must
    // have appeared.
    runtime.Frame(1.f / 60.f);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    // A bright marker six metres to the camera's right, twenty ahead.
    MeshRenderer* marker = MakeBox(cam->transform()->TransformPoint(Vector3(6, 0, 20)), Vector4(1, 0, 1, 1));
    marker->transform()->SetLocalScale(Vector3(1.5f));
    Frame f = Run(59);
    std::string error;
    ASSERT_TRUE(Display::renderer->SaveScreenshot("showcase.png", error)) << error;
    Texture shot;
    ASSERT_TRUE(LoadPng("showcase.png", shot, error)) << error;
    ASSERT_EQ(shot.width, Screen::width());
    ASSERT_EQ(shot.height, Screen::height());

    const Pixel top = f.At(f.width / 2, 4);
    EXPECT_GT(top.b, top.r + 40) << "sky blue at the top";
    EXPECT_GT(top.b, 150);
    const Pixel bottom = f.At(f.width / 2, f.height - 4);
    EXPECT_LT(bottom.b, bottom.g) << "lit ground at the bottom, not sky";
    EXPECT_GT(bottom.g, 40) << "the ground is lit, not black";

    int left = 0, right = 0;
    for (int y = 0; y < f.height; ++y) {
        for (int x = 0; x < f.width; ++x) {
            // Counts pixels close to the marker's magenta. The limits leave room for slight
            // changes on the way to the screen, while sky and ground stay outside them. A mirrored
            // picture would put the marker in the left half, where not one such pixel is allowed.
            const Pixel p = f.At(x, y);
            if (p.r > 200 && p.b > 200 && p.g < 60)
                (x < f.width / 2 ? left : right)++;
        }
    }
    EXPECT_GT(right, 200) << "the marker at +X shows in the right half";
    EXPECT_EQ(left, 0);
    EXPECT_GT(Display::renderer->stats().particles, 0);
    EXPECT_GT(Display::renderer->stats().culledObjects, 0) << "terrain chunks behind the camera are culled";
}

TEST_F(RendererDisplayTest, WeaponCameraDrawsItsLayerOverTheMainView) {
    Camera* main = MakeCamera();
    // The two masks complement each other at bit 8, so an object is drawn by one camera or the
    // other, not by both.
    main->cullingMask = ~(1 << 8);
    Camera* weapon = MakeCamera(Camera::ClearFlags::Depth);
    // The higher depth draws later. Its Depth clear keeps the colours of the main view but forgets
    // its distances; without that, the wall at z = 3 would hide the box at z = 6.
    weapon->depth = 1;
    weapon->cullingMask = 1 << 8;
    MakeBox(Vector3(0, 0, 3), Vector4(0, 0, 1, 1))
        ->transform()
        ->SetLocalScale(Vector3(4, 4, 0.2f));                  // A wall.
    MakeBox(Vector3(0, 0, 6), Vector4(1, 0, 0, 1), false, 8);  // Behind the wall, on the weapon layer.
    Frame f = Run(1);
    const Pixel centre = f.At(f.width / 2, f.height / 2);
    EXPECT_EQ(centre.r, 255);
    EXPECT_EQ(centre.b, 0) << "the weapon layer shows over the wall in front of it";
    // 200 pixels to the side is past the red box but still on the wall, which shows that the
    // second camera did not wipe the picture.
    const Pixel wall = f.At(f.width / 2 + 200, f.height / 2);
    EXPECT_EQ(wall.b, 255);

    weapon->SetEnabled(false);
    f = Run(1);
    EXPECT_EQ(f.At(f.width / 2, f.height / 2).b, 255) << "without it the main camera skips layer 8";
}

TEST_F(RendererDisplayTest, PointLightSwitchesAndSunLightsFacingSurfaces) {
    MakeCamera();
    GameObject* settings = GameObject::Create("Settings");
    auto* rs = settings->AddComponent<RenderSettings>();
    // Without fog, and with the same ambient colour from above and below, an unlit face has one
    // known brightness: 0.1 × 255, about 26, under the limit of 40.
    rs->fog = false;
    rs->ambientSkyColor = rs->ambientGroundColor = Vector4(0.1f, 0.1f, 0.1f, 1);
    MeshRenderer* wall = MakeBox(Vector3(0, 0, 5), Vector4(1, 1, 1, 1), true);
    wall->transform()->SetLocalScale(Vector3(6, 6, 0.5f));
    GameObject* lamp = GameObject::Create("Lamp");
    // The lamp stands between the camera and the wall, just in front of the face that is looked at
    // and well inside its range of 4 m.
    lamp->transform()->SetPosition(Vector3(0, 0, 3.5f));
    auto* light = lamp->AddComponent<Light>();
    light->type = Light::Type::Point;
    light->range = 4;
    light->intensity = 2;
    light->color = Vector4(1, 0.5f, 0.25f, 1);

    const Pixel lit = Run(1).At(640, 360);
    light->SetEnabled(false);
    const Pixel dark = Run(1).At(640, 360);
    EXPECT_GT(lit.r, dark.r + 100) << "the muzzle-flash light brightens the wall while on";
    EXPECT_GT(lit.r, lit.b) << "in its own colour";
    EXPECT_LT(dark.r, 40) << "ambient only";

    GameObject* sunObject = GameObject::Create("Sun");
    // A sun's forward vector is the way its light travels. Towards the camera it strikes the
    // wall's far side, so the visible face gets ambient light alone; turned round, it strikes the
    // visible face.
    sunObject->transform()->SetForward(Vector3(0, 0, -1));  // Shining towards the camera.
    sunObject->AddComponent<Light>();
    EXPECT_LT(Run(1).At(640, 360).r, 40) << "a sun behind the wall leaves its face dark";
    sunObject->transform()->SetForward(Vector3(0, 0, 1));
    EXPECT_GT(Run(1).At(640, 360).r, 180) << "a sun behind the camera lights it";
}

// Flat ground is drawn with triangles 16 m wide and lit at their corners; a flash must still show
// between them, and fog must still reach what is far.
TEST_F(RendererDisplayTest, FlashLightsFlatGroundBetweenCornersAndFogHidesTheFar) {
    Camera* cam = MakeCamera();
    auto* rs = GameObject::Create("Settings")->AddComponent<RenderSettings>();
    // Fog runs from 10 to 60 m. The large box's face is at 90 m, past the end, so its green must
    // vanish in the magenta; the small box at 6 m lies before the start and keeps its green.
    rs->fogStartDistance = 10;
    rs->fogEndDistance = 60;
    rs->fogColor = Vector4(1, 0, 1, 1);
    rs->ambientSkyColor = rs->ambientGroundColor = Vector4(0.1f, 0.1f, 0.1f, 1);
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition(Vector3(-64, -2, -10));
    auto* terrain = ground->AddComponent<Terrain>();
    terrain->terrainData = std::make_shared<TerrainData>();
    terrain->terrainData->SetResolution(129, Vector3(128, 10, 128));
    GameObject* lamp = GameObject::Create("Flash");
    // Corners lie 16 m apart from x = -64 and z = -10, so this spot is the middle of a cell, 8 m
    // from its corners along both axes. With a range of 2 m the flash reaches none of them, and
    // lighting computed at corners alone would show nothing.
    lamp->transform()->SetPosition(Vector3(8, -1.5f, 14));  // 11 m from the nearest corner.
    auto* flash = lamp->AddComponent<Light>();
    flash->type = Light::Type::Point;
    flash->range = 2;
    flash->intensity = 3;
    MakeBox(Vector3(0, 3, 100), Vector4(0, 1, 0, 1))->transform()->SetLocalScale(Vector3(20));
    MakeBox(Vector3(-3, 0, 6), Vector4(0, 1, 0, 1));

    const Vector3 spot = cam->WorldToScreenPoint(Vector3(8, -2, 14));
    // Screen points count y from the bottom, frame rows from the top, hence the flip.
    const int x = static_cast<int>(spot.x), y = Screen::height() - 1 - static_cast<int>(spot.y);
    // This frame is kept for the fog checks further down; the flash is switched off in a second
    // one. The same pixel is compared in both, so its fog and ambient light cancel out.
    Frame f = Run(1);
    const Pixel lit = f.At(x, y);
    flash->SetEnabled(false);
    const Pixel dark = Run(1).At(x, y);
    EXPECT_GT(lit.r, dark.r + 60) << "the flash lights the ground under it";

    const Vector3 far = cam->WorldToScreenPoint(Vector3(0, 3, 90));
    const Pixel fogged = f.At(static_cast<int>(far.x), Screen::height() - 1 - static_cast<int>(far.y));
    EXPECT_GT(fogged.r, 240) << "past the fog's end only its colour shows";
    EXPECT_LT(fogged.g, 15);
    const Vector3 nearBox = cam->WorldToScreenPoint(Vector3(-3, 0, 6));
    const Pixel clear = f.At(static_cast<int>(nearBox.x), Screen::height() - 1 - static_cast<int>(nearBox.y));
    EXPECT_EQ(clear.g, 255) << "before the fog starts the colour is untouched";
}

TEST_F(RendererDisplayTest, BlendingParticlesAndOverlayCompose) {
    MakeCamera();
    MakeBox(Vector3(0, 0, 10), Vector4(0, 0, 1, 1))->transform()->SetLocalScale(Vector3(20, 20, 1));
    MeshRenderer* glass = MakeBox(Vector3(-2, 0, 5), Vector4(1, 0, 0, 0.5f));
    glass->materials[0]->blend = Material::Blend::Alpha;
    GameObject* fx = GameObject::Create("Sparks");
    fx->transform()->SetPosition(Vector3(2, 0, 5));
    auto* sparks = fx->AddComponent<ParticleSystem>();
    // One particle placed by hand: no speed and a life of 10 s, so it stays where the pixel is
    // read for both runs of this test. The white texture leaves its colour as set.
    sparks->playOnAwake = false;
    sparks->startSpeed = 0;
    sparks->startSize = 1.5f;
    sparks->startLifetime = 10;
    sparks->startColor = Vector4(1, 1, 0, 1);
    sparks->blend = ParticleSystem::Blend::Additive;
    sparks->texture = RenderAssets::White();
    sparks->Emit(1);
    auto tex = std::make_shared<Texture>();
    tex->Resize(2, 2);  // White.
    struct Hud : IOverlayPass {
        std::shared_ptr<Texture> t;
        void DrawOverlay(OverlayBatch& b) override { b.DrawQuad({10, 20, 30, 40}, t, Vector4(0, 1, 0, 1)); }
    } hud;
    hud.t = tex;
    // The renderer keeps the pass after this test while hud is a local, so the pass must be taken
    // out again before the test returns.
    Display::renderer->AddOverlayPass(&hud);
    Frame f = Run(1);
    Display::renderer->RemoveOverlayPass(&hud);

    // The view maps one unit of x / z to about 623 pixels, so -2 / 5 lands 249 left of the centre:
    // 640 - 249 = 391. The spark at +2 mirrors it at 889.
    const Pixel behindGlass = f.At(391, 360);  // (-2, 0, 5) seen from the origin.
    EXPECT_NEAR(behindGlass.r, 128, 8) << "half the red glass over the blue wall";
    EXPECT_NEAR(behindGlass.b, 128, 8);
    const Pixel spark = f.At(889, 360);
    // Additive blending sums the channels: (1, 1, 0) over (0, 0, 1) is full in all three.
    EXPECT_EQ(spark.r, 255) << "additive yellow over blue adds up to white";
    EXPECT_EQ(spark.g, 255);
    EXPECT_EQ(spark.b, 255);
    const Pixel hudInside = f.At(15, 25), hudOutside = f.At(45, 25);
    EXPECT_EQ(hudInside.g, 255) << "overlay rect from the top-left corner";
    EXPECT_EQ(hudInside.b, 0);
    EXPECT_NE(hudOutside.g, 255);
    EXPECT_GE(Display::renderer->stats().overlayQuads, 1);

    // A clear quad over the whole screen (a fade at rest) changes no pixel and costs no draw.
    struct Fade : IOverlayPass {
        void DrawOverlay(OverlayBatch& b) override {
            b.DrawQuad({0, 0, 1280, 720}, nullptr, Vector4(0, 0, 0, 0));
        }
    } fade;
    // The count belongs to the last frame, which included the hud. The hud is therefore added
    // again below; if the clear quad were drawn, the second count would be one higher.
    const int drawsWithout = Display::renderer->stats().drawCalls;
    Display::renderer->AddOverlayPass(&hud);
    Display::renderer->AddOverlayPass(&fade, 1);
    const Frame faded = Run(1);
    Display::renderer->RemoveOverlayPass(&fade);
    Display::renderer->RemoveOverlayPass(&hud);
    EXPECT_EQ(faded.At(15, 25).g, 255);
    EXPECT_EQ(Display::renderer->stats().drawCalls, drawsWithout) << "the hud's quad alone";
}

// The sky's gradient is shaded at the corners of a grid, the sun's disc per pixel on a quad of its own.
TEST_F(RendererDisplayTest, SunDiscShowsWhereTheSunIsAndTheSkyAroundItStaysAGradient) {
    Camera* cam = MakeCamera(Camera::ClearFlags::Skybox);
    cam->transform()->SetForward(Vector3(0, 0.5f, 1));
    GameObject* sunObject = GameObject::Create("Sun");
    // The light travels along this vector, so the sun stands at its opposite, (-0.1, 0.5, 1). That
    // has the same upward slope as the camera's view, which puts the disc on the middle row, y =
    // 360.
    sunObject->transform()->SetForward(Vector3(0.1f, -0.5f, -1));  // The sun a little left of centre.
    sunObject->AddComponent<Light>();
    const Frame f = Run(1);
    int brightest = 0, bx = 0;
    for (int x = 0; x < f.width; ++x) {
        // The strict comparison keeps the first of equally bright pixels, so where the disc is
        // evenly bright bx is the leftmost of them.
        const Pixel p = f.At(x, 360);
        if (p.r + p.g + p.b > brightest)
            brightest = p.r + p.g + p.b, bx = x;
    }
    EXPECT_GT(brightest, 3 * 240) << "the disc is near white";
    EXPECT_NEAR(bx, 555, 20) << "centred where the sun's direction falls on the screen";
    // Both samples share a column clear of the disc, so a difference between them comes from the
    // sky's height on the screen and not from the sun.
    const Pixel aside = f.At(bx + 200, 360), top = f.At(bx + 200, 20);
    EXPECT_LT(aside.r + aside.g + aside.b, brightest - 60) << "the disc is small";
    EXPECT_NE(top.b, aside.b) << "the gradient runs up the screen";
}

}  // namespace

// The program has its own main because the shared window must be registered before the tests run.
// gtest takes ownership of the environment and deletes it, so it is created with new and not freed
// here.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new Display());
    return RUN_ALL_TESTS();
}
