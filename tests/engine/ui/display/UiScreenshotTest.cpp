// The test menu drawn in a real window through the renderer's overlay, saved as ui_canvas.png
// next to the program and checked by reading back its pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/AssetPaths.h"
#include "engine/io/SceneLoader.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIOverlayBridge.h"
#include "engine/ui/UISystem.h"

using namespace Engine;

namespace {

// Accepts the same three messages as the UI fixture's receiver but ignores their values, since
// this test judges only what is drawn.
struct Receiver : public Behaviour {
    void Add(int) {}
    void SetLevel(float) {}
    void SetSound(bool) {}
    static void Describe(TypeInfo<Receiver>& t) {
        t.Message("Add", &Receiver::Add)
            .Message("SetLevel", &Receiver::SetLevel)
            .Message("SetSound", &Receiver::SetSound);
    }
};

// Makes a child of `parent` with its position and size in canvas units. The caller adds the
// graphic to the returned rectangle's object.
RectTransform* Element(GameObject* parent, const char* name, Vector2 position, Vector2 size) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return rt;
}

// Loads the menu scene, adds text, a checkerboard and a tinted image to its canvas, moves the
// slider, then runs three frames and reads the picture back. The checks depend on the menu's
// layout and on a 1280 pixel wide image, so a change to either moves the sample points.
TEST(UiScreenshotTest, ATestCanvasDrawsCrispTextImagesAButtonAndASlider) {
    RegisterRenderComponents(Registry::Global());
    Registry::Global().Register<Receiver>("Receiver");
    // The component types and the asset root must be in place before the scene is loaded by its
    // relative path below.
    AssetPaths::SetRoots({QUORVANE_TEST_FIXTURES});
    RendererConfig config;
    config.vsync = false;
    std::string error;
    std::unique_ptr<Renderer> renderer = Renderer::Create(config, error);
    ASSERT_NE(renderer, nullptr) << error;
    {
        // This scope ends before renderer.reset(), so the runtime, its objects and the UI modules
        // are gone while the renderer still exists.
        Runtime runtime;
        UISystem ui;
        UIOverlayBridge bridge(ui);
        runtime.AddModule(&bridge, -20);
        runtime.AddModule(&ui, -10);
        runtime.AddModule(renderer.get(), 0);
        SceneLoader loader(runtime);
        ASSERT_TRUE(loader.LoadSceneFileNow("ui/menu.json"));
        GameObject::Create("Camera")->AddComponent<Camera>()->clearFlags = Camera::ClearFlags::SolidColor;

        GameObject* canvas = GameObject::Find("Canvas");
        auto* title = Element(canvas, "Title", {0, 400}, {1600, 140})->gameObject()->AddComponent<Text>();
        title->text = "Quorvane  -  Hunt Menu";
        title->fontSize = 96;
        title->bold = true;
        title->alignment = TextAnchor::MiddleCenter;
        auto* body = Element(canvas, "Body", {-560, 0}, {600, 400})->gameObject()->AddComponent<Text>();
        body->text = "Dinosaurs drop in waves. Kill the level's number plus three to win; 200 coins a kill.";
        body->fontSize = 36;
        auto texture = std::make_shared<Texture>();
        texture->Resize(8, 8);
        texture->filter = Texture::Filter::Point;
        for (int i = 0; i < 64; ++i) {
            // Column plus row decides the shade: pixel 0 (0 + 0) is dark, pixel 1 (1 + 0) and
            // pixel 8 (0 + 1) are light. Only the three colour channels are written; alpha stays
            // as Resize left it.
            const bool dark = ((i % 8) + (i / 8)) % 2 == 0;
            for (int c = 0; c < 3; ++c)
                texture->pixels[static_cast<size_t>(i) * 4 + static_cast<size_t>(c)] = dark ? 40 : 220;
        }
        auto* picture = Element(canvas, "Picture", {600, 0}, {320, 320})->gameObject()->AddComponent<Image>();
        picture->sprite = Sprite::FromTexture(texture);
        auto* tinted = Element(canvas, "Tinted", {600, -250}, {320, 80})->gameObject()->AddComponent<Image>();
        tinted->color = {0.1f, 0.8f, 0.3f, 0.6f};
        // The fill check at the end relies on this value showing as 70 % of the track.
        GameObject::Find("Canvas/Volume")->GetComponent<Slider>()->SetValue(7);

        for (int i = 0; i < 3; ++i)
            runtime.Frame(1 / 60.f);
        // Saved before the pixel checks, so the picture is there to look at when one of them
        // fails.
        ASSERT_TRUE(renderer->SaveScreenshot("ui_canvas.png", error)) << error;

        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        ASSERT_TRUE(renderer->ReadPixels(rgba, w, h, error)) << error;
        // The sample points below are fixed pixels that hold only at this width: 1280 / 1920 gives
        // the canvas scale of 2/3.
        ASSERT_EQ(w, 1280);
        // Rows lie one after another with four bytes a pixel, so x and y must be inside the image.
        // The pointer is valid only while rgba keeps its storage.
        auto at = [&](int x, int y) {
            return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
        };
        // The Play button (canvas scale 2/3): blue, with its white label's solid strokes inside.
        const uint8_t* button = at(640 - 120, 293);
        EXPECT_NEAR(button[0], 51, 3);
        EXPECT_NEAR(button[2], 230, 3);
        int white = 0, grey = 0;
        for (int y = 293 - 40; y < 293 + 40; ++y) {
            for (int x = 640 - 133; x < 640 + 133; ++x) {
                const uint8_t* p = at(x, y);
                if (p[0] > 245 && p[1] > 245 && p[2] > 245)
                    ++white;
                // The button's red is 51 and the label's 255, so a red between 100 and 200 means a
                // linear blend with roughly a quarter to three quarters of white: an edge pixel,
                // neither plain button nor solid stroke.
                if (p[0] > 100 && p[0] < 200)
                    ++grey;
            }
        }
        EXPECT_GT(white, 300) << "the label's strokes are solid, not smeared";
        EXPECT_LT(grey, white) << "edges are a thin rim around the strokes";
        // The slider's fill stops at 70 %: 660 + 0.7 × 600 canvas units, in pixels.
        const int fillEnd = static_cast<int>((660 + 420) * 2.f / 3.f);
        EXPECT_GT(at(fillEnd - 12, 560)[0], 200) << "orange fill";
        EXPECT_LT(at(fillEnd + 25, 560)[0], 100) << "dark track after the handle";
        // The renderer belongs to the unique_ptr outside this scope, so the runtime must let go of
        // it before being destroyed.
        runtime.RemoveModule(renderer.get());
    }
    renderer.reset();
}

}  // namespace
