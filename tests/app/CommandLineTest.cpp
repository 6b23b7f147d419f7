/*
 * Checks the command line at two levels: the parser called directly, and the built game run
 * through the shell for its exit codes and files. The parser tests look at the filled Options or
 * at the error text. The process tests go through RunGame and read back the summary, the
 * preferences store and the side file that keeps unsaved progress. Exit code 0 stands for a good
 * run, 2 for a refused command line and 3 for progress that could not be saved.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/CommandLine.h"
#include "engine/reflect/Json.h"

namespace {

TEST(CommandLineTest, ReadsEveryOption) {
    Quorvane::Options o;
    std::string error;
    ASSERT_TRUE(
        Quorvane::ParseCommandLine({"--headless", "--scene", "2", "--frames", "600", "--seconds", "2.5",
                                    "--dt", "0.02", "--seed", "7", "--prefs", "p.db", "--summary", "s.json"},
                                   o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.scene, 2);
    EXPECT_EQ(o.frames, 600);
    EXPECT_DOUBLE_EQ(o.seconds, 2.5);
    EXPECT_FLOAT_EQ(o.dt, 0.02f);
    // No argument above asks for a fixed step by name; it follows from the others.
    EXPECT_TRUE(o.fixedStep);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.prefsPath, "p.db");
    EXPECT_EQ(o.summaryPath, "s.json");

    // A fresh Options shows that --campaign alone switches the bot on, with no --autoplay given.
    Quorvane::Options campaign;
    ASSERT_TRUE(Quorvane::ParseCommandLine({"--campaign", "3"}, campaign, error)) << error;
    EXPECT_EQ(campaign.campaign, 3);
    EXPECT_TRUE(campaign.autoplay) << "a campaign is the bot's";
}

TEST(CommandLineTest, RefusesUnknownOptionsAndMalformedValuesNamingThem) {
    struct Case {
        std::vector<std::string> args;
        const char* named;
    };
    // Several values parse as numbers and must still be refused: 1e-50 is above zero as a double
    // but becomes 0 as a float, 0.00001 is positive but too short a frame, and 1e999 overflows a
    // double. The path cases spell one file in two ways, r.txt and ./r.txt, so comparing the raw
    // strings would not catch them.
    for (const Case& c :
         {Case{{"--bogus"}, "--bogus"}, Case{{"--frames", "ten"}, "--frames"},
          Case{{"--frames", "-1"}, "--frames"}, Case{{"--dt", "0"}, "--dt"}, Case{{"--dt", "nan"}, "--dt"},
          Case{{"--dt", "1e-50"}, "--dt"}, Case{{"--dt", "0.00001"}, "--dt"}, Case{{"--scene"}, "--scene"},
          Case{{"--seed", "1.5"}, "--seed"}, Case{{"--seconds", "1e999"}, "--seconds"},
          Case{{"--campaign", "0"}, "--campaign"},
          // Paths that would destroy what the run reads.
          Case{{"--prefs", ::testing::TempDir()}, "--prefs"},
          Case{{"--record", "r.txt", "--replay", "./r.txt"}, "--record"},
          Case{{"--prefs", "p.db", "--summary", "p.db"}, "--summary"},
          Case{{"--log", "./p.db", "--prefs", "p.db"}, "--log"}}) {
        Quorvane::Options o;
        std::string error;
        EXPECT_FALSE(Quorvane::ParseCommandLine(c.args, o, error)) << c.named;
        // The message has to contain the option's name, so that a user can tell which argument was
        // refused.
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
    }
}

// The arguments go to the shell as they stand, so a caller can add a redirection such as
// >/dev/null. A run that did not exit normally gives -1, which no real exit code (0 to 255) can
// equal.
int RunGame(const std::string& args) {
    int status = std::system((std::string(QUORVANE_EXE) + " " + args + " 2>/dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(QuorvaneTest, ExitCodesSayWhatHappened) {
    EXPECT_EQ(RunGame("--help >/dev/null"), 0);
    EXPECT_EQ(RunGame("--version >/dev/null"), 0);
    EXPECT_EQ(RunGame("--no-such-option"), 2);
    EXPECT_EQ(RunGame("--scene two"), 2);
}

TEST(QuorvaneTest, HeadlessRunWritesItsSummary) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "quorvane_app_summary";
    std::filesystem::create_directories(dir);
    const std::string summary = (dir / "s.json").string();
    const std::string prefs = (dir / "prefs.sqlite3").string();
    ASSERT_EQ(RunGame("--headless --scene 0 --frames 10 --seed 7 --prefs " + prefs + " --summary " + summary),
              0);
    std::ifstream in(summary);
    Engine::Json s = Engine::Json::parse(in, nullptr, false);
    ASSERT_FALSE(s.is_discarded());
    EXPECT_EQ(s["frames"], 10);
    EXPECT_EQ(s["seed"], 7);
    EXPECT_EQ(s["scene"], 1) << "the start scene moves on to the menu at once";
    // With no --dt given a frame lasts 1/60 s, so 10 frames make about 0.1667 s; the tolerance
    // leaves room for rounding.
    EXPECT_NEAR(s["gameSeconds"].get<double>(), 10.0 / 60.0, 1e-5);
    for (const char* key : {"version", "realSeconds", "frameMs", "timeScale", "prefs"})
        EXPECT_TRUE(s.contains(key)) << key;

    // --seconds counts run time, frames × frame time.
    ASSERT_EQ(RunGame("--headless --seconds 1 --dt 0.05 --prefs " + prefs + " --summary " + summary), 0);
    // The second run writes over the same summary: 1 s at 0.05 s a frame is 20 frames.
    std::ifstream again(summary);
    EXPECT_EQ(Engine::Json::parse(again)["frames"], 20);
    std::filesystem::remove_all(dir);
}

// Another copy of the game holding the store for the whole run: the run says so, exits with 3, and
// its progress reaches the store at the next start.
TEST(QuorvaneTest, ARunWhoseProgressCannotBeSavedSaysSoAndKeepsIt) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "quorvane_app_locked";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string prefs = (dir / "prefs.sqlite3").string();
    // An empty store, so the level's first-run values are changes to write.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(prefs.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, and this connection keeps it until the
    // ROLLBACK below; under WAL others can still read. The statements before it commit on their
    // own, so the table and its version outlast the rollback.
    ASSERT_EQ(
        sqlite3_exec(other,
                     "PRAGMA journal_mode = WAL; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, "
                     "type INTEGER NOT NULL, value NOT NULL); PRAGMA user_version = 1; BEGIN IMMEDIATE;",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    const std::string level = "--headless --scene 2 --level 1 --frames 5 --prefs " + prefs;
    EXPECT_EQ(RunGame(level), 3);
    EXPECT_TRUE(std::filesystem::exists(prefs + ".unsaved.json"));
    // The lock must be gone before the next run, or that run could not write the kept changes
    // either.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    const std::string summary = (dir / "s.json").string();
    // This start merges the side file into the store and then removes it, so the changes are not
    // applied again later.
    EXPECT_EQ(RunGame("--headless --scene 0 --frames 1 --prefs " + prefs + " --summary " + summary), 0);
    EXPECT_FALSE(std::filesystem::exists(prefs + ".unsaved.json"));
    std::ifstream in(summary);
    const Engine::Json s = Engine::Json::parse(in, nullptr, false);
    EXPECT_EQ(s["prefs"]["FirstTime"], "false") << "written from the kept changes";
    std::filesystem::remove_all(dir);
}

}  // namespace
