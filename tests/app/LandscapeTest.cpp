#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/reflect/Json.h"

namespace {

// The shipped level scene on each band of levels: the landscape it names, and a level that starts
// (the player stood on an end point, the spawner dropping creatures on that landscape's ground).
TEST(LandscapeTest, EachBandOfTenLevelsPlaysOnItsOwnLandscape) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "quorvane_landscapes";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    struct Case {
        int level;
        const char* landscape;
    };
    for (const Case& c : {Case{1, "Valley"}, Case{10, "Valley"}, Case{11, "Canyon"}, Case{20, "Canyon"},
                          Case{21, "Swamp"}, Case{30, "Swamp"}}) {
        SCOPED_TRACE(c.level);
        const std::string level = std::to_string(c.level);
        const std::string summary = (dir / (level + ".json")).string();
        const std::string cmd = std::string(QUORVANE_EXE) + " --headless --scene 2 --level " + level +
                                " --seed 7 --autoplay --seconds 4 --prefs " + (dir / "p.sqlite3").string() +
                                " --summary " + summary + " 2>/dev/null";
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        std::ifstream in(summary);
        const Engine::Json s = Engine::Json::parse(in, nullptr, false);
        ASSERT_TRUE(s.is_object());
        EXPECT_EQ(s["level"]["landscape"], c.landscape);
        EXPECT_GE(s["level"]["enemiesDropped"].get<int>(), 3) << "creatures dropped by 4 s";
        EXPECT_GT(s["player"]["health"].get<float>(), 0.f);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
