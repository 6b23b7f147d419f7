/*
 * Draws a label as one quad per visible glyph. Populate works out how large the font appears on
 * screen, fetches an atlas for that size, lets the UI system's shared TextLayout place the glyphs
 * in atlas pixels, then maps them to the screen. The layout is overwritten by the next label, so
 * its glyphs are consumed at once.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/reflect/TypeInfo.h"
#include "engine/ui/UISystem.h"

namespace Engine {

void Text::Describe(TypeInfo<Text>& t) {
    t.Base<Graphic>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("wrap", &Text::wrap)
        .Field("bold", &Text::bold)
        .Field("lineSpacing", &Text::lineSpacing);
}

void Text::Populate(UIDrawList& out, const UIPose& pose, UISystem& ui) {
    if (text.empty() || fontSize < 1)
        return;
    const Matrix4x4& m = pose.toScreen;
    // Length of the transformed x axis, so the scale comes out right for turned text too.
    const float pixelsPerUnit = std::sqrt(m[0][0] * m[0][0] + m[0][1] * m[0][1]);
    const int wanted = static_cast<int>(std::lround(static_cast<float>(fontSize) * pixelsPerUnit));
    if (wanted < 1)
        return;
    const Font::Atlas* atlas = ui.font(bold).GetAtlas(wanted);
    if (!atlas)
        return;

    // One atlas pixel in canvas units; 1 / pixelsPerUnit unless the size was clamped or shared.
    const float unit = static_cast<float>(fontSize) / static_cast<float>(atlas->pixelSize);
    const UIRect& r = pose.rect;
    TextLayout& layout = ui.textLayout();
    // The layout works in atlas pixels, so the box is converted: at fontSize 14 with a 28-pixel
    // atlas, unit is 0.5 and a 200-unit width becomes 400.
    layout.Build(*atlas, text, r.width / unit, r.height / unit, alignment, wrap, lineSpacing);

    const Color c = drawColor();
    // True when the text is not turned, is scaled equally on both axes with y flipped, and one
    // atlas pixel covers one screen pixel. Glyphs can then sit on whole pixels instead of being
    // resampled.
    const bool pixelExact = m[0][1] == 0.f && m[1][0] == 0.f && std::abs(m[0][0] + m[1][1]) < 1e-4f &&
                            std::abs(unit * pixelsPerUnit - 1.f) < 1e-3f;
    const Vector4 topLeft = m * Vector4(r.x, r.y + r.height, 0.f, 1.f);
    const Vector2 origin(std::round(topLeft.x), std::round(topLeft.y));
    for (const TextLayout::PlacedGlyph& g : layout.glyphs()) {
        Vector2 corners[4];
        if (pixelExact) {
            corners[0] = origin + g.min;
            corners[1] = origin + Vector2(g.max.x, g.min.y);
            corners[2] = origin + g.max;
            corners[3] = origin + Vector2(g.min.x, g.max.y);
        } else {
            const Vector2 local[4] = {
                {g.min.x, g.min.y}, {g.max.x, g.min.y}, {g.max.x, g.max.y}, {g.min.x, g.max.y}};
            for (int i = 0; i < 4; ++i) {
                // Glyph y runs down from the top of the box while canvas y runs up, hence the
                // subtraction from the top edge.
                const Vector4 p =
                    m * Vector4(r.x + local[i].x * unit, r.y + r.height - local[i].y * unit, 0.f, 1.f);
                corners[i] = {p.x, p.y};
            }
        }
        out.AddQuad(atlas->texture, corners, g.uvMin, g.uvMax, c);
    }
}

}  // namespace Engine
