#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/render/Texture.h"

namespace Engine {

// One corner of a UI quad, 20 bytes, tightly packed:
//   offset 0  position  2 × float  screen pixels, origin at the top left, y down
//   offset 8  uv        2 × float  texture coordinates, (0, 0) = first pixel of the first row (top left)
//   offset 16 color     4 × uint8  r, g, b, a; straight (not premultiplied) alpha, multiplies the texel
struct UIVertex {
    Vector2 position;
    Vector2 uv;
    uint8_t color[4];
};
static_assert(sizeof(UIVertex) == 20, "the GL pass reads UIVertex as 20 tightly packed bytes");

// A run of quads drawn with one texture. A null texture means a plain white texel (solid colour).
struct UIDrawCommand {
    std::shared_ptr<const Texture> texture;
    uint32_t firstVertex =
        0;  ///< Index of the run's first vertex in UIDrawList::vertices. [Limit: multiple of 4]
    uint32_t vertexCount = 0;  ///< 4 per quad. [Limit: multiple of 4]
};

// What the UI draws in one frame, in order: the canvases (by sort order, then creation order, each
// in hierarchy order), the floating messages, then the quads issued from OnGUI.
//
// Drawing it (the GL pass): an orthographic projection mapping (0, 0)-(screenWidth, screenHeight)
// to the viewport with y down, depth test and culling off, blending SRC_ALPHA / ONE_MINUS_SRC_ALPHA,
// one dynamic vertex buffer filled from `vertices`, and a static index buffer of the pattern
// QuadIndex() (quad q uses vertices 4q..4q+3 as the triangles 0-1-2 and 0-2-3: corners are
// top-left, top-right, bottom-right, bottom-left). Per command: bind its texture (or a 1×1 white
// one; upload again when Texture::version changes), then draw vertexCount / 4 × 6 indices starting
// at index firstVertex / 4 × 6. Texture filtering follows Texture::filter.
class UIDrawList {
public:
    std::vector<UIVertex> vertices;
    std::vector<UIDrawCommand> commands;
    int screenWidth = 0;   ///< Pixels the list was laid out for.
    int screenHeight = 0;  ///< Pixels the list was laid out for.

    void Clear() {
        vertices.clear();
        commands.clear();
    }
    void Reserve(int quads) { vertices.reserve(static_cast<size_t>(quads) * 4); }
    int quadCount() const { return static_cast<int>(vertices.size() / 4); }

    // Corners in screen pixels: top-left, top-right, bottom-right, bottom-left of the image.
    void AddQuad(const std::shared_ptr<Texture>& texture, const Vector2 corners[4], Vector2 uvMin,
                 Vector2 uvMax, Color color) {
        if (commands.empty() || commands.back().texture.get() != texture.get()) {
            commands.push_back({texture, static_cast<uint32_t>(vertices.size()), 0});
        }
        uint8_t c[4];
        for (int i = 0; i < 4; ++i) {
            const float v = color[i] < 0.f ? 0.f : (color[i] > 1.f ? 1.f : color[i]);
            c[i] = static_cast<uint8_t>(v * 255.f + 0.5f);
        }
        const Vector2 uvs[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
        for (int i = 0; i < 4; ++i)
            vertices.push_back({corners[i], uvs[i], {c[0], c[1], c[2], c[3]}});
        commands.back().vertexCount += 4;
    }

    // The six indices of quad `q` (two triangles, clockwise on screen).
    static void QuadIndex(uint32_t q, uint32_t out[6]) {
        const uint32_t b = q * 4;
        out[0] = b;
        out[1] = b + 1;
        out[2] = b + 2;
        out[3] = b;
        out[4] = b + 2;
        out[5] = b + 3;
    }
};

}  // namespace Engine
