/*
 * Turns a screen rectangle into a textured quad on the draw list set by BeginPass. The shared
 * matrix is applied to the corners as each quad is added, so changing it affects only later draws.
 */
#include "engine/ui/GUI.h"

namespace Engine {

void GUI::DrawTexture(const UIRect& r, const std::shared_ptr<Texture>& image) {
    if (!drawTarget || !image)
        return;
    const Vector2 local[4] = {
        {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    Vector2 corners[4];
    for (int i = 0; i < 4; ++i) {
        const Vector4 p = matrix * Vector4(local[i], 0.f, 1.f);
        corners[i] = {p.x, p.y};
    }
    drawTarget->AddQuad(image, corners, {0.f, 0.f}, {1.f, 1.f}, color);
}

void GUI::BeginPass(UIDrawList* target) {
    drawTarget = target;
    ResetState();
}

void GUI::ResetState() {
    matrix = Matrix4x4(1.f);
    color = Color(1.f, 1.f, 1.f, 1.f);
}

}  // namespace Engine
