/*
 * Turns a UTF-8 string into positioned glyph boxes in three passes: Decode fills the code points,
 * a greedy scan cuts them into index ranges, and a last loop aligns each line and places its
 * glyphs. Lines refer to code points by index, so they mean something only until the next Build,
 * which clears every list but keeps its capacity.
 */
#include "engine/ui/TextLayout.h"

#include <cmath>
#include <cstdint>

namespace Engine {

namespace {

// Decodes UTF-8; a broken sequence reads as one U+FFFD per bad byte, so nothing is skipped silently.
void Decode(std::string_view s, std::vector<uint32_t>& out) {
    out.clear();
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = p[i];
        size_t extra = 0;
        uint32_t cp = c;
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1Fu;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0Fu;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07u;
        } else if (c >= 0x80) {
            // A stray continuation byte or an invalid lead byte. The marker is tested first below,
            // so it never enters the sum i + extra, where it would wrap.
            extra = SIZE_MAX;
        }
        bool ok = extra != SIZE_MAX && i + extra < n;
        for (size_t k = 1; ok && k <= extra; ++k) {
            ok = (p[i + k] & 0xC0) == 0x80;
            cp = (cp << 6) | (p[i + k] & 0x3Fu);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Steps over one byte only, so decoding picks up again at the next good one: E2 82 41
            // gives U+FFFD, U+FFFD, "A".
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
}

bool IsBlank(uint32_t cp) {
    return cp == ' ' || cp == '\t' || cp == 0xA0;
}

}  // namespace

float TextLayout::LineWidth(const Font::Atlas& atlas, const Line& line) const {
    uint32_t end = line.end;
    while (end > line.begin && IsBlank(codepoints[end - 1]))
        --end;  // trailing blanks take no room
    float w = 0.f;
    for (uint32_t i = line.begin; i < end; ++i)
        w += atlas.Find(codepoints[i]).advance;
    return w;
}

void TextLayout::Build(const Font::Atlas& atlas, std::string_view text, float boxWidth, float boxHeight,
                       TextAnchor anchor, bool wrap, float lineSpacing) {
    Decode(text, codepoints);
    lines.clear();
    placed.clear();
    widest = 0.f;

    const uint32_t n = static_cast<uint32_t>(codepoints.size());
    uint32_t start = 0;
    uint32_t lastBlank = UINT32_MAX;
    float width = 0.f;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t cp = codepoints[i];
        if (cp == '\n') {
            lines.push_back({start, i});
            start = i + 1;
            lastBlank = UINT32_MAX;
            width = 0.f;
            continue;
        }
        const float advance = atlas.Find(cp).advance;
        // Blanks never force a break, and i > start keeps at least one character on a line even in
        // a box narrower than a glyph. With 10-pixel advances and a box of 50, "abc def" overflows
        // at "e" and breaks at the blank, which belongs to neither line.
        if (wrap && !IsBlank(cp) && width + advance > boxWidth && i > start) {
            if (lastBlank != UINT32_MAX && lastBlank >= start) {
                lines.push_back({start, lastBlank});
                start = lastBlank + 1;
            } else {
                lines.push_back({start, i});
                start = i;
            }
            lastBlank = UINT32_MAX;
            width = 0.f;
            // Characters after the blank have moved to the new line, so their width is counted
            // again; in that example it is the 10 of "d".
            for (uint32_t k = start; k < i; ++k)
                width += atlas.Find(codepoints[k]).advance;
        }
        if (IsBlank(cp))
            lastBlank = i;
        width += advance;
    }
    // Runs even for empty text, so there is at least one line and lines.size() - 1 below cannot
    // wrap.
    lines.push_back({start, n});

    // The enum's numbering is relied on here: MiddleRight is 5, giving column 2 and row 1. Times
    // 0.5, these take none, half or all of the free space.
    const int h = static_cast<int>(anchor) % 3;
    const int v = static_cast<int>(anchor) / 3;
    const float step = std::round(atlas.lineHeight * (lineSpacing > 0.f ? lineSpacing : 1.f));
    const float blockHeight = step * static_cast<float>(lines.size() - 1) + atlas.ascent + atlas.descent;
    const float top = std::round((boxHeight - blockHeight) * 0.5f * static_cast<float>(v));
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        const float lineWidth = LineWidth(atlas, line);
        if (lineWidth > widest)
            widest = lineWidth;
        // Negative when the line is wider than the box. A box of width 0 with a centred anchor
        // therefore centres the line on x = 0.
        float pen = std::round((boxWidth - lineWidth) * 0.5f * static_cast<float>(h));
        const float baseline = top + atlas.ascent + step * static_cast<float>(li);
        for (uint32_t i = line.begin; i < line.end; ++i) {
            const Font::Glyph& g = atlas.Find(codepoints[i]);
            if (g.x1 > g.x0 && g.y1 > g.y0) {
                // Only the drawn position is rounded; the pen keeps its fraction, so rounding
                // errors do not add up along the line.
                const float x = std::round(pen) + g.x0;
                placed.push_back(
                    {{x, baseline + g.y0}, {x + (g.x1 - g.x0), baseline + g.y1}, {g.u0, g.v0}, {g.u1, g.v1}});
            }
            pen += g.advance;
        }
    }
}

}  // namespace Engine
