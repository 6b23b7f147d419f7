#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"
#include "engine/reflect/TypeInfoFwd.h"

namespace Engine {

// The root of a screen-space UI drawn over the cameras. Its children are laid out in canvas units
// scaled from `referenceResolution` to the screen, so one layout fits every window and phone shape.
// Canvases draw by `sortOrder`, then in creation order; a canvas inside another is an ordinary element.
class Canvas final : public Behaviour {
public:
    int sortOrder = 0;                            ///< Higher draws later (on top).
    Vector2 referenceResolution{1920.f, 1080.f};  ///< Canvas units of the screen at scale 1. [Limit: > 0]
    // 0 scales with the screen's width, 1 with its height, between blends the two (in log space).
    // 0.5 keeps a 16:9 layout usable on 19.5:9 phones and 4:3 tablets alike. [Limit: 0..1]
    float matchWidthOrHeight = 0.5f;

    ~Canvas() override;
    static void Describe(TypeInfo<Canvas>& t);

    // Screen pixels per canvas unit for a screen of `w` × `h` pixels.
    float ScaleFor(int w, int h) const;
    // Results of the last layout.
    float scaleFactor() const { return scale; }
    // Canvas units of the whole screen.
    Vector2 size() const { return units; }

    // Enabled canvases in no particular order; the UI system sorts them.
    static const std::vector<Canvas*>& Enabled() { return enabledCanvases; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UISystem;
    float scale = 1.f;
    Vector2 units{1920.f, 1080.f};
    static inline std::vector<Canvas*> enabledCanvases;
};

}  // namespace Engine
