/*
 * Plays level 1 four times in separate processes and compares the summaries: twice with one seed,
 * once with another, and once from recorded input. RunLevel gives each run its own store and
 * summary by tag, so no run inherits progress from the one before. The recording run has to come
 * before the replay that reads its file.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/reflect/Json.h"

namespace {

// One headless run of level 1 from a fresh store; returns its summary without the wall-clock figures.
Engine::Json RunLevel(const std::filesystem::path& dir, const std::string& options, const std::string& tag) {
    const std::string summary = (dir / (tag + ".json")).string();
    const std::string prefs = (dir / (tag + ".sqlite3")).string();
    const std::string cmd = std::string(QUORVANE_EXE) + " --headless --scene 2 --level 1 --seconds 20 " +
                            options + " --prefs " + prefs + " --summary " + summary + " 2>/dev/null";
    const int status = std::system(cmd.c_str());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return nullptr;
    std::ifstream in(summary);
    Engine::Json s = Engine::Json::parse(in, nullptr, false);
    if (s.is_object()) {
        // These two vary with the machine's speed even between identical runs, so whole summaries
        // could not be compared with them left in.
        s.erase("realSeconds");
        s.erase("frameMs");
    }
    return s;
}

TEST(DeterminismTest, TheSameSeedReplaysTheSameLevelAndAnotherSeedDoesNot) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "quorvane_determinism";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string record = (dir / "input.rec").string();
    const Engine::Json a = RunLevel(dir, "--autoplay --seed 7 --record " + record, "a");
    const Engine::Json b = RunLevel(dir, "--autoplay --seed 7", "b");
    const Engine::Json c = RunLevel(dir, "--autoplay --seed 8", "c");
    // No --autoplay here: the input comes from the file, while the seed must still match the
    // recorded run's.
    const Engine::Json replayed = RunLevel(dir, "--seed 7 --replay " + record, "replayed");
    ASSERT_TRUE(a.is_object() && b.is_object() && c.is_object() && replayed.is_object());
    EXPECT_EQ(a["stateHash"].get<std::string>().size(), 16u);
    EXPECT_EQ(a, b) << "same seed, same frame time, same options";
    EXPECT_NE(a["stateHash"], c["stateHash"]);
    EXPECT_EQ(a, replayed) << "the recorded input played back without the bot";
    std::filesystem::remove_all(dir);
}

}  // namespace
