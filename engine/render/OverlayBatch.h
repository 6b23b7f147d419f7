#pragma once

#include <memory>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/render/Texture.h"

namespace Engine {

// A rectangle on the screen in pixels, from the top-left corner (the GUI's convention).
struct ScreenRect {
    float x = 0;
    float y = 0;
    float width = 0;   ///< [Limit: >= 0]
    float height = 0;  ///< [Limit: >= 0]
};

// Textured screen quads drawn over every camera at the end of the frame, in the order they were
// added: the UI canvases, the immediate-mode GUI, text glyphs. Filled anew every frame.
class OverlayBatch {
public:
    struct Quad {
        Vector2 corners[4];  ///< Pixels from the top left: top left, top right, bottom right, bottom left.
        Vector4 uv;          ///< (u0, v0, u1, v1) of the texture, v0 at the bottom of the image.
        Vector4 color;
        std::shared_ptr<Texture> texture;  ///< Null draws the colour alone.
    };

    OverlayBatch() { quads.reserve(4096); }

    // `uvRect` is (x, y, width, height) in texture coordinates; `rotation` turns the quad clockwise
    // on the screen by that many degrees about `pivot` (fractions of the rect from its top left).
    void DrawQuad(const ScreenRect& rect, const std::shared_ptr<Texture>& texture, Vector4 color = Vector4(1),
                  Vector4 uvRect = Vector4(0, 0, 1, 1), float rotation = 0.f,
                  Vector2 pivot = Vector2(0.5f, 0.5f));
    void Clear() { quads.clear(); }
    const std::vector<Quad>& Quads() const { return quads; }

private:
    std::vector<Quad> quads;
};

// Something drawn into the overlay after the cameras each frame (the UI module's canvases).
class IOverlayPass {
public:
    virtual ~IOverlayPass() = default;
    virtual void DrawOverlay(OverlayBatch& batch) = 0;
};

}  // namespace Engine
