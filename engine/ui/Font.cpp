/*
 * Loads a TrueType file and rasterises its characters into one texture atlas per pixel size. Load
 * must succeed first: it checks the file's structure before the rasteriser reads it, and leaves no
 * face behind on failure. GetAtlas then bakes sizes on demand through Bake and reuses them until
 * the next Load clears them.
 */
#include "engine/ui/Font.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/io/AssetPaths.h"

// The project's one copy of the TrueType rasteriser.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace Engine {

namespace {

// Fonts larger than this are refused rather than read whole into memory.
constexpr size_t kMaxFontBytes = 64u << 20;
// Limit for each side. At 4096 × 4096 the coverage buffer takes 16 MiB, and the four-byte pixels
// 64 MiB.
constexpr int kMaxAtlasSide = 4096;

// TrueType stores numbers high byte first; building them by shifts works whatever the machine's
// byte order.
uint32_t ReadU32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
uint16_t ReadU16(const uint8_t* p) {
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

// The rasteriser trusts table offsets; a table reaching past the end of the file is refused first.
bool TablesInside(const std::vector<uint8_t>& d, size_t start, std::string& why) {
    // The directory is a 12-byte header, with the table count at byte 4, then 16 bytes per table:
    // 10 tables need 12 + 160 = 172 bytes.
    if (start + 12 > d.size()) {
        why = "the table directory is cut short";
        return false;
    }
    const uint16_t count = ReadU16(&d[start + 4]);
    if (count == 0 || start + 12 + size_t(count) * 16 > d.size()) {
        why = "the table directory is cut short";
        return false;
    }
    for (uint16_t i = 0; i < count; ++i) {
        const uint8_t* rec = &d[start + 12 + size_t(i) * 16];
        // Summed in 64 bits, because two 32-bit values could wrap round and pass the check.
        // Offsets count from the start of the file, not from `start`.
        const uint64_t offset = ReadU32(rec + 8), length = ReadU32(rec + 12);
        if (offset + length > d.size()) {
            why = "a table reaches past the end of the file";
            return false;
        }
    }
    return true;
}

}  // namespace

struct Font::Face {
    stbtt_fontinfo info;
};

Font::Font() = default;
Font::~Font() = default;

bool Font::Load(const std::string& path, std::string& error) {
    // The face points into `data`, so it must go before the bytes are replaced. Every early return
    // below then leaves the font unloaded, and GetAtlas gives null.
    face.reset();
    atlases.clear();
    std::string file = path;
    // Absolute paths are used as they are; a relative one that does not resolve is tried as given.
    if (!path.empty() && path.front() != '/') {
        if (std::string found = AssetPaths::Resolve(path); !found.empty())
            file = found;
    }
    filePath = file;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file + ": cannot be read (is the font installed?)";
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // Also catches a failed tellg, which returns -1.
    if (size < 12 || static_cast<size_t>(size) > kMaxFontBytes) {
        error = file + ": not a TrueType font (size " + std::to_string(size) + " bytes)";
        return false;
    }
    in.seekg(0);
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (data.size() != static_cast<size_t>(size)) {
        error = file + ": the font cannot be read whole";
        return false;
    }
    if (stbtt_GetNumberOfFonts(data.data()) < 1) {
        error = file + ": not a TrueType font";
        return false;
    }
    const int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
    std::string why;
    if (offset < 0 || !TablesInside(data, static_cast<size_t>(offset), why)) {
        error = file + ": a broken TrueType font (" + (why.empty() ? "bad offset" : why) + ")";
        return false;
    }
    auto f = std::make_unique<Face>();
    if (!stbtt_InitFont(&f->info, data.data(), offset)) {
        error = file + ": a broken TrueType font (required tables missing)";
        return false;
    }
    if (stbtt_FindGlyphIndex(&f->info, '?') == 0) {
        error = file + ": the font has no '?' glyph to stand in for missing characters";
        return false;
    }
    face = std::move(f);
    return true;
}

const Font::Atlas* Font::GetAtlas(int pixelSize) {
    if (!face)
        return nullptr;
    // Clamped before the lookup, so all sizes beyond a limit share one atlas.
    pixelSize =
        pixelSize < kMinPixelSize ? kMinPixelSize : (pixelSize > kMaxPixelSize ? kMaxPixelSize : pixelSize);
    const Atlas* nearest = nullptr;
    for (const auto& a : atlases) {
        if (a->pixelSize == pixelSize)
            return a.get();
        if (!nearest || std::abs(a->pixelSize - pixelSize) < std::abs(nearest->pixelSize - pixelSize)) {
            nearest = a.get();
        }
    }
    // Once the cache is full, a new size gets the closest baked one, so callers must scale by the
    // atlas's own `pixelSize`. Of two equally close sizes, the one baked first is kept.
    if (static_cast<int>(atlases.size()) >= kMaxAtlases)
        return nearest;
    auto atlas = std::make_unique<Atlas>();
    if (!Bake(pixelSize, *atlas))
        return nearest;
    atlases.push_back(std::move(atlas));
    // Each atlas has its own heap allocation, so pointers handed out earlier survive the list
    // growing, though not the next Load.
    return atlases.back().get();
}

bool Font::Bake(int pixelSize, Atlas& out) {
    const stbtt_fontinfo& info = face->info;
    // Two runs of characters: 32 to 126 is 95 codes, and 160 to 255 is 96. The control codes
    // between them are left out.
    stbtt_packedchar ascii[95];
    stbtt_packedchar latin[96];
    stbtt_pack_range ranges[2] = {};
    // The macro makes the size mean pixels per em, matching the em-based scale used for the line
    // metrics below.
    ranges[0].font_size = STBTT_POINT_SIZE(static_cast<float>(pixelSize));
    ranges[0].first_unicode_codepoint_in_range = 32;
    ranges[0].num_chars = 95;
    ranges[0].chardata_for_range = ascii;
    ranges[1].font_size = ranges[0].font_size;
    ranges[1].first_unicode_codepoint_in_range = 160;
    ranges[1].num_chars = 96;
    ranges[1].chardata_for_range = latin;

    // Start from an estimate of the glyphs' area and double until everything fits.
    int w = 64, h = 64;
    // Doubles the shorter side, width first. At 32 px the target is 32 * 32 * 120 = 122880, so 64
    // × 64 grows to 512 × 256 = 131072.
    while (w * h < pixelSize * pixelSize * 120 && w < kMaxAtlasSide)
        (w <= h ? w : h) *= 2;
    std::vector<uint8_t> coverage;
    for (;;) {
        // Each attempt starts from a blank buffer, because a failed one may have drawn some glyphs
        // already.
        coverage.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, coverage.data(), w, h, 0, 1, nullptr))
            return false;
        stbtt_PackSetOversampling(&pc, 1, 1);
        const int ok =
            stbtt_PackFontRanges(&pc, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0), ranges, 2);
        stbtt_PackEnd(&pc);
        if (ok)
            break;
        if (w >= kMaxAtlasSide && h >= kMaxAtlasSide)
            return false;
        (w <= h ? w : h) *= 2;
    }

    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));
    out.pixelSize = pixelSize;
    // The font's descent is negative below the baseline, so it is negated here and subtracted in
    // the line height. With ascent 1900, descent -500, gap 0 and scale 0.016 the results are 30, 8
    // and 38.
    out.ascent = std::round(ascent * scale);
    out.descent = std::round(-descent * scale);
    out.lineHeight = std::round((ascent - descent + gap) * scale);
    auto texture = std::make_shared<Texture>();
    texture->name = "font " + filePath + " " + std::to_string(pixelSize) + "px";
    texture->filter = Texture::Filter::Bilinear;
    texture->wrap = Texture::Wrap::Clamp;
    texture->Resize(w, h);
    // Coverage goes into the fourth byte of each pixel, the alpha; the other three stay as Resize
    // left them.
    for (size_t i = 0; i < coverage.size(); ++i)
        texture->pixels[i * 4 + 3] = coverage[i];
    out.texture = std::move(texture);

    const float iw = 1.f / static_cast<float>(w), ih = 1.f / static_cast<float>(h);
    auto take = [&](const stbtt_packedchar& pc, uint32_t cp) {
        Glyph& g = out.glyphs[cp];
        // Offsets snap to whole pixels and the size comes from the packed box, so at the baked
        // size one texel covers one pixel. The advance stays fractional.
        g.x0 = std::round(pc.xoff);
        g.y0 = std::round(pc.yoff);
        g.x1 = g.x0 + static_cast<float>(pc.x1 - pc.x0);
        g.y1 = g.y0 + static_cast<float>(pc.y1 - pc.y0);
        g.u0 = pc.x0 * iw;
        g.v0 = pc.y0 * ih;
        g.u1 = pc.x1 * iw;
        g.v1 = pc.y1 * ih;
        g.advance = pc.xadvance;
        out.present[cp] = true;
    };
    for (uint32_t i = 0; i < 95; ++i)
        take(ascii[i], 32 + i);
    for (uint32_t i = 0; i < 96; ++i)
        take(latin[i], 160 + i);
    return true;
}

}  // namespace Engine
