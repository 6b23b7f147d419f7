#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/ui/Font.h"

namespace Engine {

// Where a text block sits in its rectangle.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

// Breaks UTF-8 text into lines (at newlines, and at blanks when wrapping) and places each glyph in
// whole pixels of an atlas. Keeps its storage between calls, so laying out the same labels every
// frame allocates nothing.
class TextLayout {
public:
    struct PlacedGlyph {
        Vector2 min;    ///< Top-left of the glyph box, pixels from the layout box's top-left, y down.
        Vector2 max;    ///< Bottom-right of the glyph box.
        Vector2 uvMin;  ///< Atlas coordinates of `min`.
        Vector2 uvMax;  ///< Atlas coordinates of `max`.
    };

    // Lays out `text` in a box of `boxWidth` × `boxHeight` atlas pixels. With `wrap`, lines break
    // at blanks (or inside a word longer than the box) to stay within `boxWidth`; text may still
    // overflow the box vertically. `lineSpacing` multiplies the font's line height.
    void Build(const Font::Atlas& atlas, std::string_view text, float boxWidth, float boxHeight,
               TextAnchor anchor, bool wrap, float lineSpacing);

    const std::vector<PlacedGlyph>& glyphs() const { return placed; }
    int lineCount() const { return static_cast<int>(lines.size()); }
    // Width of the widest line, pixels.
    float width() const { return widest; }

private:
    struct Line {
        uint32_t begin;  ///< Index of the first code point.
        uint32_t end;    ///< One past the last code point.
    };
    float LineWidth(const Font::Atlas& atlas, const Line& line) const;

    std::vector<uint32_t> codepoints;
    std::vector<Line> lines;
    std::vector<PlacedGlyph> placed;
    float widest = 0.f;
};

}  // namespace Engine
