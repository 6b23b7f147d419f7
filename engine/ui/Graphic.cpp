/*
 * Supplies what graphics share: their reflected fields and the mapping of an element-space
 * rectangle through the pose's matrix to four screen corners.
 */
#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/reflect/TypeInfo.h"

namespace Engine {

void Graphic::Describe(TypeInfo<Graphic>& t) {
    t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

void Graphic::ScreenCorners(const UIPose& pose, const UIRect& r, Vector2 out[4]) {
    const Matrix4x4& m = pose.toScreen;
    const Vector2 local[4] = {
        {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}, {r.x, r.y}};
    // A turn or skew makes these terms non-zero; rounding each corner then would bend the quad's
    // edges.
    const bool axisAligned = m[0][1] == 0.f && m[1][0] == 0.f;
    for (int i = 0; i < 4; ++i) {
        const Vector4 p = m * Vector4(local[i], 0.f, 1.f);
        out[i] = axisAligned ? Vector2(std::round(p.x), std::round(p.y)) : Vector2(p.x, p.y);
    }
}

}  // namespace Engine
