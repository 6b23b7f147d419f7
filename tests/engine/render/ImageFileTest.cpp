#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "engine/render/ImageFile.h"

using namespace Engine;

TEST(ImageFileTest, PngRoundTripKeepsPixelsAndOrientation) {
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
