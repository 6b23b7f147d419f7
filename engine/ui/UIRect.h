#pragma once

#include "engine/math/Vector.h"

namespace Engine {

// An axis-aligned rectangle: the corner with the smallest coordinates and a size. Canvas space has
// y up, so (x, y) is the bottom-left there; in screen pixels (GUI, draw lists) y grows down and
// (x, y) is the top-left.
struct UIRect {
    float x = 0.f;       ///< Left edge.
    float y = 0.f;       ///< Edge with the smaller y.
    float width = 0.f;   ///< [Limit: >= 0 for a visible rectangle]
    float height = 0.f;  ///< [Limit: >= 0 for a visible rectangle]

    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
};

}  // namespace Engine
