/*
 * Runs the built game as a child process and checks what it leaves behind: a JSON summary from
 * PlayLevel in the first two tests, the printed lines and the files on disk in the last. Each test
 * works in a directory of its own, emptied at the start because a failed ASSERT returns before the
 * removal at the end.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/prefs/Prefs.h"
#include "engine/reflect/Json.h"

namespace {

// A level headless from the store `tag`.sqlite3 (fresh unless a test wrote it); returns the run's summary.
Engine::Json PlayLevel(const std::filesystem::path& dir, int level, const std::string& extra,
                       const std::string& tag) {
    const std::string summary = (dir / (tag + ".json")).string();
    const std::string prefs = (dir / (tag + ".sqlite3")).string();
    const std::string cmd = std::string(QUORVANE_EXE) + " --headless --scene 2 --level " +
                            std::to_string(level) + " --seed 7 --stop-on-outcome --seconds 1500 --prefs " +
                            prefs + " --summary " + summary + " " + extra + " 2>/dev/null";
    const int status = std::system(cmd.c_str());
    // std::system returns a wait status, so the exit code has to be unpacked. A crash or a nonzero
    // code becomes a null Json, which the callers' is_object check rejects.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return nullptr;
    std::ifstream in(summary);
    // With exceptions turned off, a missing or broken summary yields a discarded value, which is
    // not an object either.
    return Engine::Json::parse(in, nullptr, false);
}

TEST(AutoplayTest, TheBotWinsLevelsAndAPlayerWhoNeverMovesLosesThem) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "quorvane_autoplay";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);

    struct Case {
        int level, kills, unlocked, coins;
    };
    // The kill target is the level plus 3, so 4 and 13. A win unlocks the level after the one
    // played, even from a fresh store: winning 10 stores 11.
    for (const Case& c : {Case{1, 4, 2, 1000}, Case{10, 13, 11, 3250}}) {
        SCOPED_TRACE(c.level);
        const Engine::Json won = PlayLevel(dir, c.level, "--autoplay", "bot" + std::to_string(c.level));
        // Has to be an ASSERT: indexing a null Json by key below would throw.
        ASSERT_TRUE(won.is_object());
        EXPECT_EQ(won["level"]["panel"], "success");
        EXPECT_EQ(won["level"]["dinoKilled"], c.kills);
        int byWeapon = 0;
        for (const auto& [weapon, count] : won["level"]["killsByWeapon"].items())
            byWeapon += count.get<int>();
        EXPECT_EQ(byWeapon, c.kills) << "every kill is counted for the gun in hand";
        EXPECT_GT(won["level"]["killsByWeapon"].value("Pistol1", 0), 0);
        EXPECT_EQ(won["prefs"]["level"], c.unlocked);
        EXPECT_EQ(won["prefs"]["TotCoin"], c.coins);
        EXPECT_EQ(won["timeScale"], 0.0);
    }

    // The separate tag gives this run a fresh store, so the level of 1 and the 0 coins checked
    // below owe nothing to the wins above.
    const Engine::Json lost = PlayLevel(dir, 1, "", "idle");
    ASSERT_TRUE(lost.is_object());
    EXPECT_EQ(lost["level"]["panel"], "failure");
    EXPECT_TRUE(lost["level"]["levelFailedSeen"].get<bool>());
    EXPECT_EQ(lost["player"]["health"], 0);
    EXPECT_FALSE(lost["player"]["alive"].get<bool>());
    EXPECT_EQ(lost["prefs"]["level"], 1) << "a lost level unlocks nothing";
    EXPECT_EQ(lost["prefs"]["TotCoin"], 0);
    EXPECT_EQ(lost["prefs"]["TakeHealth"], 0);
    std::filesystem::remove_all(dir);
}

TEST(AutoplayTest, WithEveryGunBoughtTheBotKillsWithEachOfThem) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "quorvane_every_gun";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // A store after a shopping spree: every gun owned, the shotgun chosen.
    ASSERT_TRUE(Engine::Prefs::Open((dir / "rich.sqlite3").string()));
    // Any text here makes FirstRun::Apply return early; otherwise it would take guns 3 to 5 away
    // again and select gun 1.
    Engine::Prefs::SetString("FirstTime", "false");
    Engine::Prefs::SetInt("level", 10);
    for (int gun = 1; gun <= 5; ++gun)
        Engine::Prefs::SetString("BGun" + std::to_string(gun), "true");
    Engine::Prefs::SetInt("Gun", 5);
    ASSERT_TRUE(Engine::Prefs::Save());
    // The child process opens this same file, so it is saved and closed first.
    Engine::Prefs::Close();

    // The tag must match the file name above, or the run would begin with a fresh store.
    const Engine::Json won = PlayLevel(dir, 10, "--autoplay", "rich");
    ASSERT_TRUE(won.is_object());
    EXPECT_EQ(won["level"]["panel"], "success");
    const Engine::Json& kills = won["level"]["killsByWeapon"];
    // value returns 0 for a gun without an entry, so an unused gun fails the check with its name
    // and the whole table.
    for (const char* gun : {"Pistol1", "Corossbow6", "AssaultRifle2", "Shotgun3"})
        EXPECT_GT(kills.value(gun, 0), 0) << gun << " in " << kills.dump();
    std::filesystem::remove_all(dir);
}

TEST(AutoplayTest, TheDemoWithoutADisplayPlaysInAStoreOfItsOwn) {
    const std::filesystem::path home = std::filesystem::path(::testing::TempDir()) / "quorvane_demo_home";
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    const std::string out = (home / "out.txt").string();
    // With the display variables removed and no --headless, --autoplay or --prefs given, the game
    // has to settle on all three by itself. HOME and XDG_DATA_HOME point into the test's
    // directory, so a store made in the player's usual place would turn up in the search below.
    const std::string cmd =
        "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_DATA_HOME=" + home.string() +
        " HOME=" + home.string() + " " + QUORVANE_EXE + " --scene 2 --level 1 --seed 7 --seconds 400 >" +
        out + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(out);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string lines((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(lines.find("level 1 ends with success"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("[info] shooting"), std::string::npos) << "debug lines stay out unless asked for";
    // The player's own store was never made, let alone given the bot's coins.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home))
        EXPECT_NE(entry.path().extension(), ".sqlite3") << entry.path();
    std::filesystem::remove_all(home);
}

}  // namespace
