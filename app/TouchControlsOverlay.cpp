/*
 * Builds three white textures once, then tints and stretches them each frame over the shapes that
 * the touch controls list. DrawOverlay first settles whether a menu is up, which hides everything,
 * then draws each shape and passes labelled buttons to DrawLabel. DrawLabel lays out the text in a
 * layout object that is reused from one button to the next.
 */
#include "app/TouchControlsOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/input/TouchControls.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "game/frontend/MainMenu.h"

namespace Quorvane {

namespace {

// A white disc (or a ring of the given relative width) with a soft one-pixel edge.
std::shared_ptr<Engine::Texture> MakeRound(int size, float ringWidth) {
    auto t = std::make_shared<Engine::Texture>();
    t->Resize(size, size);
    const float r = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r);
            // Opaque up to one pixel inside the edge: at size 128, r is 64 and alpha falls from 1
            // at d = 62 to 0 at d = 63.
            float a = std::clamp(r - 1.f - d, 0.f, 1.f);
            // Cuts out the middle: at size 128 and width 0.12, alpha rises from 0 at d = 55.32 to
            // 1 at 56.32.
            if (ringWidth > 0.f)
                a *= std::clamp(d - (r - 1.f - ringWidth * r), 0.f, 1.f);
            uint8_t* p =
                &t->pixels[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(a * 255.f);
        }
    }
    t->filter = Engine::Texture::Filter::Bilinear;
    t->wrap = Engine::Texture::Wrap::Clamp;
    return t;
}

}  // namespace

TouchControlsOverlay::TouchControlsOverlay(Engine::TouchControls& c, Engine::Font& f)
    : controls(c), font(f), disc(MakeRound(128, 0.f)), ring(MakeRound(128, 0.12f)), panel(MakeRound(8, 0.f)) {
    // Overwrites the disc with solid white, so only its size, filter and wrap settings remain in
    // use.
    panel->pixels.assign(panel->pixels.size(), 255);
    panel->MarkChanged();
}

void TouchControlsOverlay::DrawOverlay(Engine::OverlayBatch& batch) {
    // The menu is worked by its own buttons: the sticks would only cover them.
    const int scene = Engine::SceneManager::activeSceneIndex();
    // Searches again when the scene index changes or a menu found earlier is gone. menuFound keeps
    // a scene that has no menu from being searched every frame.
    if (scene != sceneLooked || (menuFound && !menu)) {
        sceneLooked = scene;
        menu = Engine::FindObjectOfType<MainMenu>();
        menuFound = menu != nullptr;
    }
    if (!controls.visible() || menu)
        return;
    for (const Engine::TouchShape& s : controls.DrawList()) {
        // An alpha of 0.5 becomes 0.8 while pressed; 0.7 would reach 1.12 and is held at 1.
        const float alpha = std::clamp(s.alpha * (s.pressed ? 1.6f : 1.f), 0.f, 1.f);
        if (alpha <= 0.f)
            continue;
        const Engine::ScreenRect rect{s.center.x - s.size.x * 0.5f, s.center.y - s.size.y * 0.5f, s.size.x,
                                      s.size.y};
        const bool knob = s.role == Engine::TouchShape::Role::StickKnob;
        const Engine::Vector4 tint =
            knob ? Engine::Vector4(1.f, 0.85f, 0.45f, alpha) : Engine::Vector4(0.92f, 0.95f, 1.f, alpha);
        if (s.kind == Engine::TouchShape::Kind::Rect) {
            batch.DrawQuad(rect, panel, Engine::Vector4(tint.x, tint.y, tint.z, alpha * 0.35f));
        } else {
            batch.DrawQuad(rect, knob || s.pressed ? disc : ring, tint);
        }
        if (s.role == Engine::TouchShape::Role::Button && !s.label.empty())
            DrawLabel(batch, s, std::min(1.f, alpha * 2.f));
    }
}

void TouchControlsOverlay::DrawLabel(Engine::OverlayBatch& batch, const Engine::TouchShape& button,
                                     float alpha) {
    // Sized to the circle, then smaller if a long word would not fit across it.
    const float room = button.size.x * 0.9f;
    int pixels = static_cast<int>(button.size.x * 0.3f);
    const Engine::Font::Atlas* atlas = font.GetAtlas(pixels);
    if (!atlas)
        return;
    layout.Build(*atlas, button.label, room, button.size.y, Engine::TextAnchor::MiddleCenter, false, 1.f);
    if (layout.width() > room) {
        // Scaled from the atlas's own size, which the measured width belongs to: 30 pixels giving
        // a width of 120 in a room of 90 become 22. Layout and texture must come from the same
        // atlas, so both are replaced.
        pixels = static_cast<int>(static_cast<float>(atlas->pixelSize) * room / layout.width());
        atlas = font.GetAtlas(pixels);
        if (!atlas)
            return;
        layout.Build(*atlas, button.label, room, button.size.y, Engine::TextAnchor::MiddleCenter, false, 1.f);
    }
    // Whole pixels, so the text box doesn't start between two of them and blur the glyphs.
    const Engine::Vector2 origin(std::round(button.center.x - room * 0.5f),
                                 std::round(button.center.y - button.size.y * 0.5f));
    // A glyph from 0.25 to 0.5 down the atlas gets v = 0.5 with a height of 0.25.
    for (const Engine::TextLayout::PlacedGlyph& g : layout.glyphs()) {
        // The overlay's v runs up from the image's bottom row; the atlas's runs down from the top.
        const Engine::Vector4 uv(g.uvMin.x, 1.f - g.uvMax.y, g.uvMax.x - g.uvMin.x, g.uvMax.y - g.uvMin.y);
        batch.DrawQuad({origin.x + g.min.x, origin.y + g.min.y, g.max.x - g.min.x, g.max.y - g.min.y},
                       atlas->texture, Engine::Vector4(1.f, 1.f, 1.f, alpha), uv);
    }
}

}  // namespace Quorvane
