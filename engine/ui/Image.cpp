/*
 * Draws one quad over the element's rectangle, first shrunk to the sprite's proportions when
 * asked.
 */
#include "engine/ui/Image.h"

#include "engine/reflect/TypeInfo.h"

namespace Engine {

void Image::Describe(TypeInfo<Image>& t) {
    t.Base<Graphic>().Field("sprite", &Image::sprite).Field("preserveAspect", &Image::preserveAspect);
}

void Image::Populate(UIDrawList& out, const UIPose& pose, UISystem&) {
    UIRect r = pose.rect;
    if (preserveAspect && sprite && sprite->width() > 0 && sprite->height() > 0 && r.width > 0.f &&
        r.height > 0.f) {
        const float aspect = static_cast<float>(sprite->width()) / static_cast<float>(sprite->height());
        // Too wide: a 200x100 sprite (aspect 2) in a 300x100 rectangle gets w = 200 and moves
        // right by 50, staying centred. In a 100x100 one the other branch gives h = 50, moved by
        // 25.
        if (r.width / r.height > aspect) {
            const float w = r.height * aspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            const float h = r.width / aspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    Vector2 corners[4];
    ScreenCorners(pose, r, corners);
    static const std::shared_ptr<Texture> kNone;
    out.AddQuad(sprite ? sprite->texture : kNone, corners, {0.f, 0.f}, {1.f, 1.f}, drawColor());
}

}  // namespace Engine
