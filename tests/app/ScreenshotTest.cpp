#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

// The median step in brightness from column x - 1 to column x down the whole picture, in 1/255: an
// edge of the picture's content crosses some rows, a seam (one half drawn lighter) every row.
float ColumnStep(const Engine::Texture& t, int x) {
    std::vector<float> steps;
    for (int y = 0; y < t.height; ++y)
        steps.push_back(Brightness(t, x, y) - Brightness(t, x - 1, y));
    std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() / 2), steps.end());
    return steps[steps.size() / 2] * 255.f;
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
    const std::string begin = "--dt 0.0166667 --frames 30 --prefs " + (dir / "s.sqlite3").string();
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
    // The level drawn, wherever the bot stands (under the lookout, before a hill): a lit ground under
    // the bottom middle and a picture of many shades, not a cleared screen.
    EXPECT_GT(Brightness(shot, 400, 600), 0.15f) << "lit ground at the bottom";
    float darkest = 1.f, brightest = 0.f;
    for (int y = 0; y < 720; y += 16) {
        for (int x = 0; x < 1280; x += 16) {
            darkest = std::min(darkest, Brightness(shot, x, y));
            brightest = std::max(brightest, Brightness(shot, x, y));
        }
    }
    EXPECT_GT(brightest - darkest, 0.3f) << "a scene, not a cleared screen";
    std::filesystem::remove_all(dir);
}

}  // namespace
