/*
 * Writes small files to the working directory and reads them back to check PNG saving and loading
 * on good and bad input. A refusal is a false return, mostly checked together with an error text
 * that names the path and a texture that keeps its size. The bad files are built by hand, some
 * from a header helper that can claim far more pixels than the bytes behind it hold.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "engine/render/ImageFile.h"

using namespace Engine;

TEST(ImageFileTest, PngRoundTripKeepsPixelsAndOrientation) {
    // Four pixels, two per row. The last has alpha 0 but colour 10, 20, 30, so a codec that
    // cleared or premultiplied colour under zero alpha would fail the comparison.
    const uint8_t pixels[2 * 2 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 128, 10, 20, 30, 0};
    std::string error;
    ASSERT_TRUE(WritePng("roundtrip.png", 2, 2, pixels, error)) << error;
    Texture t;
    ASSERT_TRUE(LoadPng("roundtrip.png", t, error)) << error;
    ASSERT_EQ(t.width, 2);
    ASSERT_EQ(t.height, 2);
    EXPECT_EQ(std::vector<uint8_t>(pixels, pixels + 16), t.pixels) << "rows from the top, RGBA kept";
}

TEST(ImageFileTest, BadInputIsReportedAndLeavesTheTextureAlone) {
    Texture t;
    t.Resize(1, 1);
    std::string error;
    EXPECT_FALSE(LoadPng("no/such/file.png", t, error));
    EXPECT_NE(error.find("no/such/file.png"), std::string::npos) << error;

    { std::ofstream("broken.png") << "\x89PNG not really"; }
    EXPECT_FALSE(LoadPng("broken.png", t, error));
    EXPECT_NE(error.find("broken.png"), std::string::npos) << error;

    const uint8_t junk[] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_FALSE(DecodeImage(junk, sizeof(junk), t, error));
    EXPECT_FALSE(DecodeImage(nullptr, 0, t, error));
    EXPECT_EQ(t.width, 1) << "nothing was overwritten";

    const uint8_t one[4] = {1, 2, 3, 4};
    EXPECT_FALSE(WritePng("no/such/folder/x.png", 1, 1, one, error));
    EXPECT_NE(error.find("no/such/folder/x.png"), std::string::npos);
    EXPECT_FALSE(WritePng("zero.png", 0, 1, one, error));
}

namespace {

// A PNG signature and header chunk claiming `w` × `h` pixels, with no pixels after it.
std::string PngHeader(uint32_t w, uint32_t h) {
    // The length is spelled out because the literal holds NUL bytes, at which a plain conversion
    // would stop: 8 signature bytes, 4 for the chunk length 13 and 4 for its name make 16.
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // PNG stores numbers high byte first, so 60000 (0xEA60) goes out as 00 00 EA 60.
    for (uint32_t v : {w, h}) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<char>((v >> shift) & 0xff));
    }
    bytes += std::string("\x08\x06\0\0\0", 5);
    bytes += std::string(4, '\0');  // The chunk's CRC, never reached.
    return bytes;
}

}  // namespace

// Only PNG is read, and only at sizes a game texture could have: a hostile header costs nothing.
TEST(ImageFileTest, RefusesOtherFormatsAndHugeSizesNamingTheFile) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    };
    const Case cases[] = {
        {"pnm.png", std::string("P6\n1 1\n255\n", 11), "not a PNG image"},
        {"bitmap.png", std::string("BM") + std::string(60, '\0'), "not a PNG image"},
        {"claims-huge.png", PngHeader(60000, 60000), "image"},
        {"claims-16k.png", PngHeader(16384, 16384), "out of range"},
        // A small image whose pixel chunk claims 4 GB: once read as a 2 GB allocation.
        {"chunk-claims-4gb.png", PngHeader(4, 3) + std::string("\xff\xff\xff\x05IDATx\x9c", 10),
         "runs past the end"},
    };
    for (const Case& c : cases) {
        { std::ofstream(c.name, std::ios::binary) << c.bytes; }
        // A fresh texture per case, so width 0 at the end shows that nothing was written.
        Texture t;
        std::string error;
        EXPECT_FALSE(LoadPng(c.name, t, error)) << c.name;
        EXPECT_NE(error.find(c.name), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(t.width, 0) << c.name;
    }
    Texture t;
    std::string error;
    EXPECT_FALSE(LoadPng(".", t, error)) << "a folder is no image";
}
