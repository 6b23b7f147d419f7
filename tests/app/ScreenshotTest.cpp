#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/reflect/Json.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Texture.h"

namespace {

// Runs the game under a virtual display and loads the picture it wrote.
bool ShotUnderXvfb(const std::string& args, const std::string& png, Engine::Texture& out) {
    const std::string cmd = "LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s '-screen 0 1280x720x24' " +
                            std::string(QUORVANE_EXE) + " --size 1280x720 " + args + " --screenshot " + png +
                            " >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    std::string error;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && Engine::LoadPng(png, out, error);
}

float Brightness(const Engine::Texture& t, int x, int y) {
    const uint8_t* p =
        &t.pixels[(static_cast<size_t>(y) * static_cast<size_t>(t.width) + static_cast<size_t>(x)) * 4];
    return (p[0] + p[1] + p[2]) / (3.f * 255.f);
}

// The mean step in brightness from column x - 1 to column x down the whole picture: picture content
// comes and goes, a seam (one half drawn lighter than the other) stays.
float ColumnStep(const Engine::Texture& t, int x) {
    float sum = 0.f;
    for (int y = 0; y < t.height; ++y)
        sum += Brightness(t, x, y) - Brightness(t, x - 1, y);
    return sum / static_cast<float>(t.height) * 255.f;
}

TEST(WindowedRunTest, TheTouchControlsShowInTheLevelWithTouchAndNotInTheStartScene) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "quorvane_touch_shot";
    std::filesystem::create_directories(dir);
    const std::string level =
        "--scene 2 --level 1 --seed 7 --dt 0.0166667 --frames 30 --prefs " + (dir / "p.sqlite3").string();
    Engine::Texture plain, touch, start, startTouch;
    ASSERT_TRUE(ShotUnderXvfb(level, (dir / "plain.png").string(), plain));
    ASSERT_TRUE(ShotUnderXvfb(level + " --touch", (dir / "touch.png").string(), touch));
    ASSERT_EQ(plain.width, 1280);
    ASSERT_EQ(touch.width, 1280);
    // Somewhere in the lower left quarter the move stick lightens the picture; the top middle is untouched.
    float most = 0.f;
    for (int y = 360; y < 720; y += 4) {
        for (int x = 0; x < 320; x += 4)
            most = std::max(most, Brightness(touch, x, y) - Brightness(plain, x, y));
    }
    EXPECT_GT(most, 0.15f);
    EXPECT_NEAR(Brightness(touch, 640, 200), Brightness(plain, 640, 200), 0.02f);
    // No seam down the middle, with or without the controls.
    EXPECT_LT(std::abs(ColumnStep(plain, 640)), 0.5f);
    EXPECT_LT(std::abs(ColumnStep(touch, 640)), 0.5f);

    // The start scene keeps its picture: no control over it.
    const std::string begin = "--frames 30 --prefs " + (dir / "s.sqlite3").string();
    ASSERT_TRUE(ShotUnderXvfb(begin, (dir / "start.png").string(), start));
    ASSERT_TRUE(ShotUnderXvfb(begin + " --touch", (dir / "start_touch.png").string(), startTouch));
    ASSERT_EQ(start.pixels.size(), startTouch.pixels.size());
    EXPECT_TRUE(start.pixels == startTouch.pixels);
    std::filesystem::remove_all(dir);
}

TEST(WindowedRunTest, AWindowOnAFixedStepPlaysTheLevelFrameForFrameAsHeadlessDoes) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "quorvane_window_level";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string level = "--scene 2 --level 1 --autoplay --seed 7 --dt 0.0166667 --frames 600";
    Engine::Texture shot;
    ASSERT_TRUE(ShotUnderXvfb(
        level + " --prefs " + (dir / "w.sqlite3").string() + " --summary " + (dir / "w.json").string(),
        (dir / "level.png").string(), shot));
    const std::string headless = std::string(QUORVANE_EXE) + " --headless " + level + " --prefs " +
                                 (dir / "h.sqlite3").string() + " --summary " + (dir / "h.json").string() +
                                 " >/dev/null 2>&1";
    ASSERT_EQ(std::system(headless.c_str()), 0);
    std::ifstream windowFile(dir / "w.json"), headlessFile(dir / "h.json");
    const Engine::Json window = Engine::Json::parse(windowFile, nullptr, false);
    const Engine::Json alone = Engine::Json::parse(headlessFile, nullptr, false);
    ASSERT_TRUE(window.is_object() && alone.is_object());
    EXPECT_EQ(window["stateHash"], alone["stateHash"]);
    EXPECT_EQ(window["level"], alone["level"]);
    // The level drawn: sky along the top edge (the bot may face a hill), a lit ground under the bottom
    // middle.
    const uint8_t* sky = &shot.pixels[(static_cast<size_t>(10) * 1280 + 800) * 4];
    EXPECT_GT(sky[2], sky[0]) << "blue sky at the top";
    EXPECT_GT(Brightness(shot, 400, 600), 0.15f) << "lit ground at the bottom";
    std::filesystem::remove_all(dir);
}

}  // namespace
