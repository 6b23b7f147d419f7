#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace Engine {

// A TrueType face and the glyph atlases baked from it, one per pixel size, each an RGBA8 texture
// (white, coverage in alpha). Covers printable ASCII and Latin-1; other characters draw as '?'.
class Font {
public:
    // One glyph at an atlas's size, in whole pixels relative to the pen on the baseline, y down.
    struct Glyph {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  ///< Box around the ink; empty for blanks.
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  ///< Where that box sits in the atlas, 0..1.
        float advance = 0;                     ///< Pen step to the next glyph, pixels.
    };
    struct Atlas {
        int pixelSize = 0;     ///< Em size the glyphs were baked at, pixels.
        float ascent = 0;      ///< Baseline below the line's top, pixels.
        float descent = 0;     ///< Lowest ink below the baseline, pixels (positive).
        float lineHeight = 0;  ///< Baseline to baseline, pixels.
        std::shared_ptr<Texture> texture;
        Glyph glyphs[256];  ///< By code point; `present` says which were baked.
        bool present[256] = {};
        const Glyph& Find(uint32_t codepoint) const {
            return codepoint < 256 && present[codepoint] ? glyphs[codepoint] : glyphs[static_cast<int>('?')];
        }
    };

    static constexpr int kMinPixelSize = 4;
    static constexpr int kMaxPixelSize = 256;
    static constexpr int kMaxAtlases = 32;  ///< Sizes asked for beyond this reuse the nearest one.

    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Reads a .ttf by file path, or by asset path under the asset roots. False with `error` naming
    // the file and what is wrong; the font then stays unloaded.
    bool Load(const std::string& path, std::string& error);
    bool loaded() const { return face != nullptr; }
    const std::string& path() const { return filePath; }
    // The atlas for `pixelSize` (clamped to the limits), baked on first use; null when not loaded.
    const Atlas* GetAtlas(int pixelSize);
    int atlasCount() const { return static_cast<int>(atlases.size()); }

private:
    struct Face;
    bool Bake(int pixelSize, Atlas& out);

    std::string filePath;
    std::vector<uint8_t> data;
    std::unique_ptr<Face> face;
    std::vector<std::unique_ptr<Atlas>> atlases;
};

}  // namespace Engine
