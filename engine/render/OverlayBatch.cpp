/*
 * Turns a screen rectangle into a quad with rotated corners and appends it to the batch, whose
 * order is the drawing order.
 */
#include "engine/render/OverlayBatch.h"

#include <cmath>

namespace Engine {

void OverlayBatch::DrawQuad(const ScreenRect& rect, const std::shared_ptr<Texture>& texture, Vector4 color,
                            Vector4 uvRect, float rotation, Vector2 pivot) {
    Quad q;
    // The pivot may lie outside the rect. For a 100x50 rect at (10, 20) and pivot (0.5, 0.5) it is
    // (60, 45); a 90 degree turn then takes the top left corner to (85, -5).
    const Vector2 origin(rect.x + rect.width * pivot.x, rect.y + rect.height * pivot.y);
    const Vector2 local[4] = {{rect.x, rect.y},
                              {rect.x + rect.width, rect.y},
                              {rect.x + rect.width, rect.y + rect.height},
                              {rect.x, rect.y + rect.height}};
    const float c = std::cos(glm::radians(rotation)), s = std::sin(glm::radians(rotation));
    for (int i = 0; i < 4; ++i) {
        const Vector2 d = local[i] - origin;
        // y grows downwards on the screen, so this turn is clockwise as seen.
        q.corners[i] = origin + Vector2(d.x * c - d.y * s, d.x * s + d.y * c);
    }
    // Changes position and size into two opposite corners.
    q.uv = Vector4(uvRect.x, uvRect.y, uvRect.x + uvRect.z, uvRect.y + uvRect.w);
    q.color = color;
    q.texture = texture;
    quads.push_back(std::move(q));
}

}  // namespace Engine
