#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/reflect/Json.h"

namespace {

// One headless run of level 1; returns its summary.
Engine::Json RunLevel(const std::filesystem::path& dir, int seed, const std::string& tag) {
    const std::string summary = (dir / (tag + ".json")).string();
    const std::string prefs = (dir / (tag + ".sqlite3")).string();
    const std::string cmd = std::string(QUORVANE_EXE) +
                            " --headless --scene 2 --level 1 --seconds 6 --seed " + std::to_string(seed) +
                            " --prefs " + prefs + " --summary " + summary + " 2>/dev/null";
    const int status = std::system(cmd.c_str());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return nullptr;
    std::ifstream in(summary);
    return Engine::Json::parse(in, nullptr, false);
}

TEST(DeterminismTest, TheSameSeedReplaysTheSameLevelAndAnotherSeedDoesNot) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "quorvane_determinism";
    std::filesystem::create_directories(dir);
    const Engine::Json a = RunLevel(dir, 7, "a"), b = RunLevel(dir, 7, "b"), c = RunLevel(dir, 8, "c");
    ASSERT_TRUE(a.is_object() && b.is_object() && c.is_object());
    EXPECT_EQ(a["level"]["enemiesDropped"], 3);
    EXPECT_EQ(a["level"]["progressLabel"], "0 % ");
    EXPECT_EQ(a["stateHash"].get<std::string>().size(), 16u);
    EXPECT_EQ(a["stateHash"], b["stateHash"]);
    EXPECT_NE(a["stateHash"], c["stateHash"]);
    std::filesystem::remove_all(dir);
}

}  // namespace
