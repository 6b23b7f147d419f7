/*
 * Lets several stores, or a store and a raw SQLite lock, meet on one database within a single
 * process. Additions and raises are merged with what the file holds at commit time, while plain
 * sets replace it. A commit that meets a lock fails at once and keeps its changes for the next
 * try. If Save fails as well, they go to a side file that the next store to open applies and
 * removes.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "tests/engine/prefs/PrefsTestDir.h"

namespace {

using Engine::LogLevel;
using Engine::PrefStore;

// Another process holding the store's write lock, as a second copy of the game mid-commit does.
class WriteLock {
public:
    // The default statement takes the write lock but lets a store in WAL mode go on reading. Pass
    // an exclusive one to stop a store from loading at all.
    explicit WriteLock(const std::string& path, const char* how = "BEGIN IMMEDIATE") {
        sqlite3_open(path.c_str(), &db);
        // A constructor cannot use ASSERT macros, so the outcome is kept for the test to check.
        locked = sqlite3_exec(db, how, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    // The lock lasts exactly as long as the object, so a test's braces decide when the store can
    // write again.
    ~WriteLock() {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    bool locked = false;

private:
    sqlite3* db = nullptr;
};

class PrefStoreSharingTest : public PrefsTestDir {};

TEST_F(PrefStoreSharingTest, TwoCopiesOnOneStoreBothAddTheirCoinsAndKeepTheHigherLevel) {
    const std::string path = PathOf("prefs.sqlite3");
    {
        PrefStore first(path);
        first.SetInt("TotCoin", 1000);
        first.SetInt("level", 3);
    }
    // Both load 1000 coins and level 3 before either commits. a brings the file to 3500 and level
    // 6; b then adds its 750 to that 3500, not to its own 1000, and its level 4 loses to 6.
    PrefStore a(path), b(path);
    a.AddInt("TotCoin", 2500);
    a.RaiseInt("level", 6);
    ASSERT_TRUE(a.CommitFrame());
    b.AddInt("TotCoin", 750);
    b.RaiseInt("level", 4);
    ASSERT_TRUE(b.CommitFrame());
    EXPECT_EQ(b.GetInt("TotCoin"), 4250) << "the second writer sees the first one's coins too";
    EXPECT_EQ(b.GetInt("level"), 6);
    EXPECT_EQ(PrefStore(path).GetInt("TotCoin"), 4250);
    EXPECT_EQ(PrefStore(path).GetInt("level"), 6);

    // A plain set stays absolute; increments saturate instead of wrapping.
    b.SetInt("TotCoin", 5);
    // 5 + 2147483647 does not fit in an int, so the total stops at 2147483647.
    b.AddInt("TotCoin", 2147483647);
    ASSERT_TRUE(b.CommitFrame());
    EXPECT_EQ(PrefStore(path).GetInt("TotCoin"), 2147483647);
}

TEST_F(PrefStoreSharingTest, ALockedStoreNeverStallsAFrameKeepsTheChangesAndSaysWhy) {
    const std::string path = PathOf("prefs.sqlite3");
    // The store has to open before the lock is taken, so that only its commits are blocked.
    PrefStore store(path);
    store.SetInt("TotCoin", 100);
    ASSERT_TRUE(store.CommitFrame());
    {
        WriteLock other(path);
        ASSERT_TRUE(other.locked);
        Engine::Log::Capture log;
        store.AddInt("TotCoin", 250);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(store.CommitFrame());
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500))
            << "a frame must not wait for the lock";
        EXPECT_TRUE(store.IsWriteFailing());
        EXPECT_EQ(store.UnsavedCount(), 1);
        EXPECT_NE(store.WriteError().find("locked"), std::string::npos) << store.WriteError();
        // "not an error" is SQLite's text for success. Finding it would mean the message was read
        // after the failure had been cleared.
        EXPECT_FALSE(log.Contains(LogLevel::Error, "not an error"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "database is locked"));
        EXPECT_FALSE(store.CommitFrame()) << "retried every frame while locked";
    }
    EXPECT_TRUE(store.CommitFrame()) << "written once the store frees";
    EXPECT_FALSE(store.IsWriteFailing());
    // 100 + 250: the two failed tries must not have added the 250 more than once.
    EXPECT_EQ(PrefStore(path).GetInt("TotCoin"), 350);
}

TEST_F(PrefStoreSharingTest, ChangesThatCannotBeWrittenAtExitAreKeptAndWrittenAtTheNextStart) {
    const std::string path = PathOf("prefs.sqlite3");
    {
        PrefStore first(path);
        first.SetInt("TotCoin", 100);
        first.SetInt("level", 2);
    }
    {
        PrefStore store(path);
        // Locals are destroyed in reverse order, so the lock goes before the store does. The 900
        // coins already in the side file must still count only once.
        WriteLock other(path);
        store.AddInt("TotCoin", 900);
        store.RaiseInt("level", 3);
        store.SetString("MusicOn", "false");
        Engine::Log::Capture log;
        EXPECT_FALSE(store.Save());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "written at the next start"));
        EXPECT_TRUE(std::filesystem::exists(store.UnsavedPath()));
    }
    // Meanwhile another copy won a level of its own.
    {
        PrefStore other(path);
        other.AddInt("TotCoin", 50);
        other.RaiseInt("level", 5);
    }
    PrefStore next(path);
    // The other copy left 100 + 50 = 150, and the kept 900 is added to that. The kept raise to 3
    // changes nothing, as the level already stands at 5.
    EXPECT_EQ(next.GetInt("TotCoin"), 1050);
    EXPECT_EQ(next.GetInt("level"), 5);
    EXPECT_EQ(next.GetString("MusicOn"), "false");
    EXPECT_FALSE(std::filesystem::exists(next.UnsavedPath()));
    EXPECT_EQ(PrefStore(path).GetInt("TotCoin"), 1050) << "applied once, not at every start";
}

TEST_F(PrefStoreSharingTest, AStoreLockedForTheWholeRunKeepsOnlyWhatWasWon) {
    const std::string path = PathOf("prefs.sqlite3");
    {
        PrefStore first(path);
        first.SetInt("TotCoin", 700);
        first.SetInt("level", 9);
    }
    {
        // Here the lock comes before the store, so the store never sees the 700 coins and level 9,
        // and the lock outlives it.
        WriteLock other(path, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;");
        ASSERT_TRUE(other.locked);
        PrefStore store(path);
        ASSERT_FALSE(store.IsPersistent());
        EXPECT_TRUE(store.IsWriteFailing());
        // A fresh start's values must not replace the player's; the win is added.
        store.SetInt("TotCoin", 0);
        store.SetInt("level", 1);
        store.AddInt("TotCoin", 400);
        store.RaiseInt("level", 2);
        // Four calls touched two keys, and the count is by key.
        EXPECT_EQ(store.UnsavedCount(), 2);
        Engine::Log::Capture log;
        EXPECT_FALSE(store.Save());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "kept in"));
    }
    PrefStore next(path);
    // 700 + 400: the set to 0 is dropped and only the addition is carried over. In the same way
    // the raise to 2 loses to the stored 9.
    EXPECT_EQ(next.GetInt("TotCoin"), 1100);
    EXPECT_EQ(next.GetInt("level"), 9);
}

}  // namespace

namespace {

class PrefStoreUnsavedFileTest : public PrefsTestDir {};

TEST_F(PrefStoreUnsavedFileTest, ADamagedFileOfKeptChangesIsSetAsideAndTheStoreOpens) {
    const std::string path = PathOf("prefs.sqlite3");
    {
        PrefStore first(path);
        first.SetInt("TotCoin", 100);
    }
    // One text is JSON cut short; the other opens 100,000 arrays and closes none, so depth is
    // tried as well as syntax.
    for (const std::string& damage : {std::string("{\"set\": 5"), std::string(100000, '[')}) {
        WriteFile(path + ".unsaved.json", damage);
        Engine::Log::Capture log;
        PrefStore store(path);
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_EQ(store.GetInt("TotCoin"), 100);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "is damaged"));
        EXPECT_FALSE(std::filesystem::exists(path + ".unsaved.json"));
    }
}

}  // namespace
