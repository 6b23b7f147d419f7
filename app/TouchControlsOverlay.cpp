#include "app/TouchControlsOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/input/TouchControls.h"
#include "engine/render/Texture.h"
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
            float a = std::clamp(r - 1.f - d, 0.f, 1.f);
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

TouchControlsOverlay::TouchControlsOverlay(Engine::TouchControls& c)
    : controls(c), disc(MakeRound(128, 0.f)), ring(MakeRound(128, 0.12f)), panel(MakeRound(8, 0.f)) {
    panel->pixels.assign(panel->pixels.size(), 255);
    panel->MarkChanged();
}

void TouchControlsOverlay::DrawOverlay(Engine::OverlayBatch& batch) {
    // The menu is worked by its own buttons: the sticks would only cover them.
    const int scene = Engine::SceneManager::activeSceneIndex();
    if (scene != sceneLooked || (menuFound && !menu)) {
        sceneLooked = scene;
        menu = Engine::FindObjectOfType<MainMenu>();
        menuFound = menu != nullptr;
    }
    if (!controls.visible() || menu)
        return;
    for (const Engine::TouchShape& s : controls.DrawList()) {
        const float alpha = std::clamp(s.alpha * (s.pressed ? 1.6f : 1.f), 0.f, 1.f);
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
    }
}

}  // namespace Quorvane
