/*
 * Draws anti-aliased shapes into an array of float RGBA pixels and converts the result to bytes.
 * The shape methods scan a padded bounding box, work out how much of each pixel the shape covers
 * and hand that to Blend, which composites the colour and drops pixels off the canvas, so shapes
 * may overhang the edges. Gradient writes its pixels directly instead and does its own clipping.
 * Calls take effect in order, so later shapes lie over earlier ones.
 */
#include "tools/assetgen/Image.h"

#include <algorithm>
#include <cmath>

namespace Assetgen {

Image::Image(int width, int height, Vector4 fill)
    : w(width), h(height), pixels(static_cast<size_t>(width * height), fill) {}

// The second addition and modulo are needed because % keeps the sign of its left side: at width 8,
// x = -1 gives -1, then 7, the last column.
Vector4 Image::Wrapped(int x, int y) const {
    return At(((x % w) + w) % w, ((y % h) + h) % h);
}

void Image::Blend(int x, int y, Vector4 colour, float coverage) {
    if (x < 0 || y < 0 || x >= w || y >= h)
        return;
    const float a = std::clamp(colour.a * coverage, 0.f, 1.f);
    if (a <= 0.f)
        return;
    Vector4& d = At(x, y);
    // Source-over with straight alpha: colours are weighted by their alpha, then divided by the
    // combined alpha. Opaque white at coverage 0.5 over opaque black gives outA 1 and a grey of
    // 0.5; over a fully clear pixel it stays white with alpha 0.5.
    const float outA = a + d.a * (1.f - a);
    const Engine::Vector3 rgb =
        (Engine::Vector3(colour) * a + Engine::Vector3(d) * d.a * (1.f - a)) / std::max(outA, 1e-6f);
    d = Vector4(rgb, outA);
}

void Image::Circle(float cx, float cy, float radius, Vector4 colour) {
    for (int y = static_cast<int>(cy - radius - 2); y <= static_cast<int>(cy + radius + 2); ++y)
        for (int x = static_cast<int>(cx - radius - 2); x <= static_cast<int>(cx + radius + 2); ++x) {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
            // Distance is taken from the pixel's centre, so coverage falls from 1 to 0 over one
            // pixel: with radius 5, d = 4.5 is full, 5 is half and 5.5 is nothing.
            Blend(x, y, colour, std::clamp(radius - d + 0.5f, 0.f, 1.f));
        }
}

void Image::Ring(float cx, float cy, float radius, float thickness, Vector4 colour) {
    for (int y = static_cast<int>(cy - radius - thickness - 2);
         y <= static_cast<int>(cy + radius + thickness + 2); ++y)
        for (int x = static_cast<int>(cx - radius - thickness - 2);
             x <= static_cast<int>(cx + radius + thickness + 2); ++x) {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
            // The band is centred on the radius, with half the thickness on either side.
            Blend(x, y, colour, std::clamp(thickness * 0.5f - std::abs(d - radius) + 0.5f, 0.f, 1.f));
        }
}

void Image::RoundRect(float x0, float y0, float x1, float y1, float radius, Vector4 colour) {
    const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    // Half extents of the inner box that remains once the corner radius is taken off each side; a
    // pixel belongs to the shape when it lies within radius of that box. For x from 0 to 10 with
    // radius 2, hx is 3.
    const float hx = (x1 - x0) * 0.5f - radius, hy = (y1 - y0) * 0.5f - radius;
    for (int y = static_cast<int>(y0) - 1; y <= static_cast<int>(y1) + 1; ++y)
        for (int x = static_cast<int>(x0) - 1; x <= static_cast<int>(x1) + 1; ++x) {
            const float qx = std::abs(static_cast<float>(x) + 0.5f - cx) - hx;
            const float qy = std::abs(static_cast<float>(y) + 0.5f - cy) - hy;
            // Signed distance to the inner box: the first term counts outside it, the second is
            // the negative depth inside it, and one of them is always zero.
            const float outside =
                std::hypot(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f);
            Blend(x, y, colour, std::clamp(radius - outside + 0.5f, 0.f, 1.f));
        }
}

void Image::Line(float x0, float y0, float x1, float y1, float thickness, Vector4 colour) {
    const float minX = std::min(x0, x1) - thickness - 2, maxX = std::max(x0, x1) + thickness + 2;
    const float minY = std::min(y0, y1) - thickness - 2, maxY = std::max(y0, y1) + thickness + 2;
    const Engine::Vector2 a(x0, y0), b(x1, y1);
    const Engine::Vector2 ab = b - a;
    // The lower bound keeps t finite for a zero-length line, which then comes out as a round dot
    // at a.
    const float len2 = std::max(glm::dot(ab, ab), 1e-6f);
    for (int y = static_cast<int>(minY); y <= static_cast<int>(maxY); ++y)
        for (int x = static_cast<int>(minX); x <= static_cast<int>(maxX); ++x) {
            const Engine::Vector2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f);
            const float d = glm::length(p - (a + ab * t));
            Blend(x, y, colour, std::clamp(thickness * 0.5f - d + 0.5f, 0.f, 1.f));
        }
}

void Image::Polygon(const std::vector<Engine::Vector2>& points, Vector4 colour) {
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const auto& p : points) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    // 4 x 4 samples per pixel give the edges their coverage.
    for (int y = static_cast<int>(minY) - 1; y <= static_cast<int>(maxY) + 1; ++y)
        for (int x = static_cast<int>(minX) - 1; x <= static_cast<int>(maxX) + 1; ++x) {
            int inside = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    const float px = static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4.f;
                    const float py = static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4.f;
                    bool in = false;
                    // Each edge that crosses the sample's row to its right flips the state.
                    // Comparing the y values first also rules out horizontal edges, which would
                    // divide by zero.
                    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                        const auto& pi = points[i];
                        const auto& pj = points[j];
                        if ((pi.y > py) != (pj.y > py) &&
                            px < (pj.x - pi.x) * (py - pi.y) / (pj.y - pi.y) + pi.x)
                            in = !in;
                    }
                    inside += in ? 1 : 0;
                }
            Blend(x, y, colour, static_cast<float>(inside) / 16.f);
        }
}

void Image::Gradient(int x0, int y0, int x1, int y1, Vector4 top, Vector4 bottom) {
    for (int y = std::max(0, y0); y < std::min(h, y1); ++y) {
        // Dividing by one less than the row count lets the last row reach bottom exactly: four
        // rows give 0, 1/3, 2/3 and 1. Counting from the unclipped y0 keeps the slope when the
        // rectangle starts above the canvas.
        const float t = y1 - y0 > 1 ? static_cast<float>(y - y0) / static_cast<float>(y1 - y0 - 1) : 0.f;
        for (int x = std::max(0, x0); x < std::min(w, x1); ++x)
            At(x, y) = top + (bottom - top) * t;
    }
}

std::vector<uint8_t> Image::Rgba8() const {
    std::vector<uint8_t> out;
    out.reserve(pixels.size() * 4);
    // Clamping comes before the rounding because a value above 1 would wrap around in the byte
    // cast.
    for (const Vector4& p : pixels)
        for (int c = 0; c < 4; ++c)
            out.push_back(static_cast<uint8_t>(std::lround(std::clamp(p[c], 0.f, 1.f) * 255.f)));
    return out;
}

}  // namespace Assetgen
