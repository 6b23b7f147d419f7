#include "engine/ui/UIOverlayBridge.h"

#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/UIScreen.h"
#include "engine/ui/UISystem.h"

namespace Engine {

void UIOverlayBridge::Render() {
    UIScreen::Set(Screen::width(), Screen::height());
}

void UIOverlayBridge::EndOfFrame() {
    Renderer* renderer = Renderer::Current();
    if (!renderer)
        return;
    OverlayBatch& batch = renderer->overlay();
    const UIDrawList& list = system.drawList();
    for (const UIDrawCommand& cmd : list.commands) {
        // The overlay takes textures as shared, writable handles; it never writes through them.
        const auto texture = std::const_pointer_cast<Texture>(cmd.texture);
        for (uint32_t v = cmd.firstVertex; v < cmd.firstVertex + cmd.vertexCount; v += 4) {
            const UIVertex* q = &list.vertices[v];
            // A UI quad is a rectangle, maybe turned: its size from two edges, its turn from the top edge.
            const Vector2 top = q[1].position - q[0].position, side = q[3].position - q[0].position;
            const float w = std::sqrt(glm::dot(top, top)), h = std::sqrt(glm::dot(side, side));
            const Vector2 centre = (q[0].position + q[2].position) * 0.5f;
            const float angle = glm::degrees(std::atan2(top.y, top.x));
            const Vector4 color(q[0].color[0] / 255.f, q[0].color[1] / 255.f, q[0].color[2] / 255.f,
                                q[0].color[3] / 255.f);
            // The overlay's v runs upwards from the image's bottom row; ours runs down from the top.
            const Vector2 uvTop = q[0].uv, uvBottom = q[2].uv;
            const Vector4 uvRect(uvTop.x, 1.f - uvBottom.y, uvBottom.x - uvTop.x, uvBottom.y - uvTop.y);
            batch.DrawQuad({centre.x - w * 0.5f, centre.y - h * 0.5f, w, h}, texture, color, uvRect, angle);
        }
    }
}

}  // namespace Engine
