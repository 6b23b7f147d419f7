/*
 * Runs the demo scene headless for 15 game seconds with no bot and no input, then checks from the
 * summary that the player has died and from the log that no error was reported.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/reflect/Json.h"

namespace {

TEST(DemoSceneTest, TheSecurityCameraOfTheDemoSceneShootsThePlayerDown) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "quorvane_demo_scene";
    // An old summary or log left here could be mistaken for this run's output.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string summary = (dir / "s.json").string();
    const std::string log = (dir / "log.txt").string();
    const std::string cmd = std::string(QUORVANE_EXE) + " --headless --scene 3 --seconds 15 --prefs " +
                            (dir / "p.sqlite3").string() + " --summary " + summary + " --log " + log +
                            " 2>/dev/null";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::ifstream in(summary);
    const Engine::Json s = Engine::Json::parse(in, nullptr, false);
    ASSERT_TRUE(s.is_object());
    EXPECT_EQ(s["scene"], 3);
    EXPECT_FALSE(s["player"]["alive"].get<bool>());
    std::ifstream lines(log);
    std::string line;
    // The log is searched line by line so that a failure prints the very line holding the error.
    while (std::getline(lines, line))
        EXPECT_EQ(line.find("[error]"), std::string::npos) << line;
    std::filesystem::remove_all(dir);
}

}  // namespace
