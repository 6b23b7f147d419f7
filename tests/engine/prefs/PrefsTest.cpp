/*
 * Exercises the static Prefs front end, which forwards to one open store shared by the whole
 * process and still takes values when none is open. Open and Close switch that shared state, so
 * tests must close it behind them. The last fixture checks how the default path is chosen from the
 * environment.
 */
#include "engine/prefs/Prefs.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/PrefStore.h"
#include "tests/engine/prefs/PrefsTestDir.h"

namespace {

using Engine::Prefs;

class PrefsTest : public PrefsTestDir {
protected:
    void TearDown() override {
        // The store is closed while its folder still exists, and so that the next test does not
        // inherit it.
        Prefs::Close();
        PrefsTestDir::TearDown();
    }
};

TEST_F(PrefsTest, WorksBeforeOpenAndAfterClose) {
    // Closing with nothing open is allowed, and puts the test in a known state.
    Prefs::Close();
    EXPECT_FALSE(Prefs::IsOpen());
    Prefs::SetInt("gold", 5);
    EXPECT_EQ(Prefs::GetInt("gold"), 5);
    EXPECT_TRUE(Prefs::CommitFrame());
}

TEST_F(PrefsTest, ForwardsToTheOpenStoreAndCloseKeepsChanges) {
    const std::string path = PathOf("saves/prefs.sqlite3");
    ASSERT_TRUE(Prefs::Open(path));
    EXPECT_TRUE(Prefs::IsOpen());
    Prefs::SetInt("kills", 4);
    Prefs::SetString("weapon", "rifle");
    Prefs::SetFloat("volume", 0.75f);
    Prefs::DeleteKey("weapon");
    Prefs::Close();
    EXPECT_FALSE(Prefs::IsOpen());
    // Values of the closed store are no longer visible, though Close has written them to its file.
    EXPECT_FALSE(Prefs::HasKey("kills"));

    ASSERT_TRUE(Prefs::Open(path));
    EXPECT_EQ(Prefs::GetInt("kills"), 4);
    EXPECT_EQ(Prefs::GetFloat("volume"), 0.75f);
    EXPECT_FALSE(Prefs::HasKey("weapon"));
}

TEST_F(PrefsTest, SnapshotHoldsTypedValuesInKeyOrder) {
    ASSERT_TRUE(Prefs::Open(PathOf("prefs.sqlite3")));
    Prefs::SetString("zone", "swamp");
    Prefs::SetFloat("accuracy", 3.0f);
    Prefs::SetInt("kills", 3);
    const nlohmann::json snapshot = Prefs::Snapshot();
    // Keys come out sorted, not in the order they were set, and 3.0 keeps its fraction so that it
    // stays a float beside the int 3.
    EXPECT_EQ(snapshot.dump(), R"({"accuracy":3.0,"kills":3,"zone":"swamp"})");
    EXPECT_TRUE(snapshot["kills"].is_number_integer());
    EXPECT_TRUE(snapshot["accuracy"].is_number_float());
}

class PrefsDefaultPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            // An unset variable is kept apart from an empty one, so that TearDown can restore
            // either.
            saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        // The indexes follow the order of the names in SetUp's loop; change both together.
        Set("XDG_DATA_HOME", saved[0]);
        Set("HOME", saved[1]);
    }
    static void Set(const char* name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    std::vector<std::optional<std::string>> saved;
};

TEST_F(PrefsDefaultPathTest, FollowsXdgThenHome) {
    struct Case {
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        std::string expected;
    };
    // Only an absolute XDG_DATA_HOME is used: unset, empty and relative values all fall back to
    // HOME, and with neither the file lands in the current folder.
    const std::vector<Case> cases = {
        {"/data", "/home/ada", "/data/quorvane/prefs.sqlite3"},
        {std::nullopt, "/home/ada", "/home/ada/.local/share/quorvane/prefs.sqlite3"},
        {"", "/home/ada", "/home/ada/.local/share/quorvane/prefs.sqlite3"},
        {"relative/data", "/home/ada", "/home/ada/.local/share/quorvane/prefs.sqlite3"},
        {std::nullopt, std::nullopt, "./prefs.sqlite3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected + " from XDG_DATA_HOME=" + c.xdg.value_or("<unset>"));
        Set("XDG_DATA_HOME", c.xdg);
        Set("HOME", c.home);
        EXPECT_EQ(Prefs::DefaultPath(), c.expected);
    }
}

}  // namespace
