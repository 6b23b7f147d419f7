#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vector.h"

namespace Assetgen {

using Engine::Vector4;

// An RGBA picture with float channels (0..1, straight alpha) and the few drawing operations the sprites
// and textures are made of. Shapes are anti-aliased by coverage over a one-pixel edge.
class Image {
public:
    Image(int width, int height, Vector4 fill = Vector4(0.f));

    int width() const { return w; }
    int height() const { return h; }
    Vector4& At(int x, int y) { return pixels[static_cast<size_t>(y * w + x)]; }
    Vector4 At(int x, int y) const { return pixels[static_cast<size_t>(y * w + x)]; }
    /// Wraps around the edges (tileable textures).
    Vector4 Wrapped(int x, int y) const;

    /// Blends `colour` over the pixel with extra opacity `coverage`.
    void Blend(int x, int y, Vector4 colour, float coverage);
    void Circle(float cx, float cy, float radius, Vector4 colour);
    void Ring(float cx, float cy, float radius, float thickness, Vector4 colour);
    /// A rectangle with rounded corners (radius 0 for square ones).
    void RoundRect(float x0, float y0, float x1, float y1, float radius, Vector4 colour);
    void Line(float x0, float y0, float x1, float y1, float thickness, Vector4 colour);
    /// A filled convex or concave polygon (even-odd rule).
    void Polygon(const std::vector<Engine::Vector2>& points, Vector4 colour);
    /// A vertical gradient from `top` to `bottom` over the rectangle, replacing what is there.
    void Gradient(int x0, int y0, int x1, int y1, Vector4 top, Vector4 bottom);

    /// 8-bit RGBA, rows from the top.
    std::vector<uint8_t> Rgba8() const;

private:
    int w, h;
    std::vector<Vector4> pixels;
};

}  // namespace Assetgen
