/*
 * Runs the built game as a separate headless process from the start scene, with its bot at the
 * menu, and checks the JSON summary the run leaves behind. The fixture gives a test its own empty
 * directory for the stores, recordings and summaries. PlayCampaign builds the command, waits for
 * it and parses the result. Saved progress reaches the game through the store file, so a test that
 * wants some must write and close that file before the launch.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/prefs/Prefs.h"
#include "engine/reflect/Json.h"

namespace {

// The whole game headless from the start scene, the bot pressing the menu's buttons; the summary.
Engine::Json PlayCampaign(const std::filesystem::path& dir, int levels, const std::string& tag) {
    const std::string summary = (dir / (tag + ".json")).string();
    const std::string prefs = (dir / (tag + ".sqlite3")).string();
    const std::string cmd = std::string(QUORVANE_EXE) + " --headless --scene 0 --seed 7 --campaign " +
                            std::to_string(levels) + " --seconds 2400 --prefs " + prefs + " --summary " +
                            summary + " 2>/dev/null";
    const int status = std::system(cmd.c_str());
    // std::system gives a wait status, not an exit code, so it is unpacked first. The null
    // returned here is no object, and the callers' is_object() check stops the test on it.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return nullptr;
    std::ifstream in(summary);
    // With exceptions off, a missing or malformed summary parses to a discarded value, which fails
    // is_object() just as null does.
    return Engine::Json::parse(in, nullptr, false);
}

class CampaignTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::path(::testing::TempDir()) /
              ("quorvane_campaign_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Leftovers of an interrupted run would hand the game an old store and spoil the fresh
        // start.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(CampaignTest, FromAFreshStoreTheBotWinsTheFirstThreeLevelsInOneRun) {
    const Engine::Json run = PlayCampaign(dir, 3, "fresh");
    ASSERT_TRUE(run.is_object());
    const Engine::Json& won = run["campaign"]["levelsWon"];
    ASSERT_EQ(won.size(), 3u);
    // Each win pays 250 a kill, and a level asks for its number plus 3 kills.
    int coins = 0;
    // The sum runs on because each entry holds the total after its win: 250 * 4 = 1000, then 1000
    // + 1250 = 2250, then 2250 + 1500 = 3750.
    for (int i = 0; i < 3; ++i) {
        const int level = i + 1;
        coins += 250 * (level + 3);
        EXPECT_EQ(won[static_cast<size_t>(i)]["level"], level);
        EXPECT_EQ(won[static_cast<size_t>(i)]["coins"], coins) << "after level " << level;
    }
    EXPECT_EQ(run["prefs"]["level"], 4);
    EXPECT_EQ(run["prefs"]["TotCoin"], coins);
    EXPECT_TRUE(run["campaign"]["gunsBought"].empty()) << "3750 coins buy nothing";
}

TEST_F(CampaignTest, WithFiveThousandCoinsTheBotBuysTheCrossbowAndPlaysWithIt) {
    ASSERT_TRUE(Engine::Prefs::Open((dir / "saved.sqlite3").string()));
    Engine::Prefs::SetString("FirstTime", "false");
    Engine::Prefs::SetInt("level", 1);
    Engine::Prefs::SetInt("Gun", 1);
    Engine::Prefs::SetInt("TotCoin", 5000);
    // Guns 1 and 2 are owned and 3 to 5 are not, so a purchase has to show up as gun 3 or later.
    for (int gun = 1; gun <= 5; ++gun)
        Engine::Prefs::SetString("BGun" + std::to_string(gun), gun <= 2 ? "true" : "false");
    ASSERT_TRUE(Engine::Prefs::Save());
    // The game is another process and sees only what is in the file, hence the save and close
    // before it starts.
    Engine::Prefs::Close();

    const Engine::Json run = PlayCampaign(dir, 1, "saved");
    ASSERT_TRUE(run.is_object());
    ASSERT_EQ(run["campaign"]["gunsBought"].size(), 1u);
    EXPECT_EQ(run["campaign"]["gunsBought"][0]["gun"], 3);
    EXPECT_EQ(run["prefs"]["BGun3"], "true");
    EXPECT_EQ(run["prefs"]["BGun4"], "false");
    EXPECT_EQ(run["prefs"]["Gun"], 3) << "the crossbow is the gun shown when the level starts";
    // The default of 0 turns an absent weapon key into no kills, so the expectation fails instead
    // of throwing.
    EXPECT_GT(run["level"]["killsByWeapon"].value("Corossbow6", 0), 0);
    ASSERT_EQ(run["campaign"]["levelsWon"].size(), 1u);
    // The whole 5000 goes on the crossbow, and level 1 then pays 4 kills * 250 = 1000.
    EXPECT_EQ(run["prefs"]["TotCoin"], 5000 - 5000 + 1000);
}

TEST_F(CampaignTest, TheBotsMenuPressesArePlainInputThatAReplayRepeatsWithoutIt) {
    const std::string prefs = (dir / "bot.sqlite3").string(), again = (dir / "replay.sqlite3").string();
    const std::string rec = (dir / "bot.rec").string();
    const std::string exe = std::string(QUORVANE_EXE) + " --headless --scene 0 --seed 7 ";
    ASSERT_EQ(std::system((exe + "--campaign 1 --seconds 900 --prefs " + prefs + " --record " + rec +
                           " --summary " + (dir / "bot.json").string() + " 2>/dev/null")
                              .c_str()),
              0);
    std::ifstream botIn(dir / "bot.json");
    const Engine::Json bot = Engine::Json::parse(botIn, nullptr, false);
    ASSERT_TRUE(bot.is_object());
    // The replay gets a store of its own, as the bot's already holds the win. It runs for the
    // frame count the bot's run reported, so both end on the same frame and their hashes can be
    // compared.
    ASSERT_EQ(
        std::system((exe + "--frames " + std::to_string(bot["frames"].get<int>()) + " --prefs " + again +
                     " --replay " + rec + " --summary " + (dir / "replay.json").string() + " 2>/dev/null")
                        .c_str()),
        0);
    std::ifstream replayIn(dir / "replay.json");
    const Engine::Json replay = Engine::Json::parse(replayIn, nullptr, false);
    ASSERT_TRUE(replay.is_object());
    // The menu's presses, the level and its NEXT came from the recording alone.
    EXPECT_EQ(replay["scene"], 2);
    EXPECT_EQ(replay["prefs"], bot["prefs"]);
    EXPECT_EQ(replay["stateHash"], bot["stateHash"]);
    EXPECT_EQ(replay["prefs"]["level"], 2);
}

}  // namespace
