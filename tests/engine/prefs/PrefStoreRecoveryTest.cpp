/*
 * Puts broken, foreign, locked or unreachable paths in front of a PrefStore and checks what
 * survives. Each test prepares the path on disk, constructs a store under a log capture, then
 * looks at the log, at the store and at the files beside it. Where the old file is rejected as
 * damaged, its bytes must turn up under a ".damaged" name and a new store must work at the old
 * path. Where the path is merely busy or is a folder, nothing may be moved.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "tests/engine/prefs/PrefsTestDir.h"

namespace {

using Engine::LogLevel;
using Engine::PrefStore;

class PrefStoreRecoveryTest : public PrefsTestDir {
protected:
    // Builds a database the way some other program (or an older build) might have left it.
    static void MakeDatabase(const std::string& path, const std::string& sql) {
        sqlite3* db = nullptr;
        // ASSERT macros return from this helper only, so after a failure here the calling test
        // still runs on.
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
        // The text is copied before sqlite3_free releases it, and the handle is closed before the
        // result is asserted, so bad SQL still prints its reason and leaks nothing.
        const std::string message = error ? error : "";
        sqlite3_free(error);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << message;
    }

    // How many of this process's file descriptors are open on `path`.
    static int OpenHandlesOn(const std::string& path) {
        std::error_code ec;
        // The links under /proc/self/fd name resolved paths, so the target has to be resolved too
        // or a symlinked temp folder would hide every match.
        const auto target = std::filesystem::weakly_canonical(path, ec);
        int count = 0;
        for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
            // A link that cannot be read gives an empty path here instead of throwing, and so is
            // not counted.
            std::error_code link;
            if (std::filesystem::read_symlink(fd.path(), link) == target)
                ++count;
        }
        return count;
    }

    // The store at `path` must work as new and keep what it is given.
    static void ExpectFreshWorkingStore(const std::string& path) {
        {
            // This store is destroyed before the second one opens, so the value read back must
            // come from the file.
            PrefStore store(path);
            EXPECT_TRUE(store.IsPersistent());
            EXPECT_EQ(store.Snapshot(), nlohmann::json::object());
            store.SetString("after", "recovery");
            EXPECT_TRUE(store.Save());
        }
        Engine::Log::Capture cap;
        PrefStore reopened(path);
        EXPECT_EQ(reopened.GetString("after"), "recovery");
        // The second open must log no error, which shows that the replacement file is itself
        // accepted and recovery does not run again.
        EXPECT_EQ(cap.Count(LogLevel::Error), 0);
    }
};

TEST_F(PrefStoreRecoveryTest, GarbageFileIsMovedAsideAndReplaced) {
    const std::string path = PathOf("prefs.sqlite3");
    std::string garbage;
    // 37 shares no factor with 256, so each run of 256 bytes holds every byte value once. The
    // sequence begins 11, 48, 85, which cannot pass for SQLite's header text.
    for (int i = 0; i < 4096; ++i)
        garbage += static_cast<char>((i * 37 + 11) % 256);
    WriteFile(path, garbage);
    // The log left beside a rejected database has to move with it, or the replacement would start
    // life next to a log that is not its own.
    WriteFile(path + "-wal", "stale log");
    {
        Engine::Log::Capture cap;
        PrefStore store(path);
        EXPECT_TRUE(cap.Contains(LogLevel::Error, "'" + path + "'"));
        EXPECT_TRUE(cap.Contains(LogLevel::Error, "'" + path + ".damaged'"));
        EXPECT_TRUE(store.IsPersistent());
    }
    EXPECT_EQ(ReadFile(path + ".damaged"), garbage);
    EXPECT_EQ(ReadFile(path + ".damaged-wal"), "stale log");
    ExpectFreshWorkingStore(path);

    // A second damaged file must not overwrite the first one kept aside.
    WriteFile(path, "also garbage, but different garbage than before");
    {
        Engine::Log::Capture cap;
        PrefStore store(path);
        // The plain ".damaged" name is still taken by the first file, so this one gets a number.
        EXPECT_TRUE(cap.Contains(LogLevel::Error, path + ".damaged.1"));
    }
    EXPECT_EQ(ReadFile(path + ".damaged"), garbage);
    EXPECT_EQ(ReadFile(path + ".damaged.1"), "also garbage, but different garbage than before");
    ExpectFreshWorkingStore(path);
}

TEST_F(PrefStoreRecoveryTest, CorruptPageIsMovedAside) {
    const std::string path = PathOf("prefs.sqlite3");
    {
        PrefStore store(path);
        // 50 values of 200 bytes make 10,000 bytes, enough to push the file past the two 4096-byte
        // pages checked below.
        for (int i = 0; i < 50; ++i)
            store.SetString(std::string("k").append(std::to_string(i)), std::string(200, 'v'));
        ASSERT_TRUE(store.Save());
    }
    // Keep SQLite's header but scribble over the table's pages, as a torn write would.
    std::string bytes = ReadFile(path);
    ASSERT_GT(bytes.size(), 8192u);
    // With 4096-byte pages this leaves the first page whole and starts on the first byte of the
    // second, then hits every seventh byte after it.
    for (size_t i = 4096; i < bytes.size(); i += 7)
        bytes[i] = static_cast<char>(0xA5);
    WriteFile(path, bytes);
    {
        Engine::Log::Capture cap;
        PrefStore store(path);
        EXPECT_TRUE(cap.Contains(LogLevel::Error, path + ".damaged"));
        // An open descriptor follows a file through a rename, so a handle left from the failed
        // open would show up under the new name. It is counted while the replacement store is
        // still open.
        EXPECT_EQ(OpenHandlesOn(path + ".damaged"), 0) << "the damaged file is let go of";
    }
    EXPECT_EQ(ReadFile(path + ".damaged"), bytes);
    ExpectFreshWorkingStore(path);
}

TEST_F(PrefStoreRecoveryTest, AFolderNamedAsTheStoreIsLeftAlone) {
    const std::string path = PathOf("saves");
    std::filesystem::create_directories(path);
    WriteFile(path + "/mine.txt", "the player's own file");
    Engine::Log::Capture cap;
    PrefStore store(path);
    // The store falls back to memory here: a folder is neither renamed nor emptied to make room.
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "is a folder"));
    EXPECT_EQ(ReadFile(path + "/mine.txt"), "the player's own file");
    EXPECT_FALSE(std::filesystem::exists(path + ".damaged"));
}

TEST_F(PrefStoreRecoveryTest, FileLockedByAnotherCopyOfTheGameIsLeftAlone) {
    const std::string path = PathOf("prefs.sqlite3");
    {
        PrefStore store(path);
        store.SetInt("gold", 9);
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // In WAL mode BEGIN EXCLUSIVE alone still admits readers. The exclusive locking mode shuts
    // them out too, so the store cannot even load its rows.
    ASSERT_EQ(
        sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
        SQLITE_OK);
    {
        Engine::Log::Capture cap;
        PrefStore store(path);
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_TRUE(cap.Contains(LogLevel::Error, path));
    }
    // Closing drops the open transaction and its locks, which the last check needs in order to
    // open the file again.
    sqlite3_close(other);
    EXPECT_FALSE(std::filesystem::exists(path + ".damaged"));
    EXPECT_EQ(PrefStore(path).GetInt("gold"), 9);
}

TEST_F(PrefStoreRecoveryTest, DatabaseThatDoesNotFitIsMovedAside) {
    // Together with user_version 1 this is the layout that UnreadableRowIsSkippedAndTheRestKept
    // expects to load, so "extra table" and "newer version" each differ from a good file in one
    // respect.
    const std::string goodTable =
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL);";
    struct Case {
        const char* name;
        std::string sql;
    };
    const std::vector<Case> cases = {
        {"wrong columns",
         "CREATE TABLE prefs(name TEXT PRIMARY KEY, score INTEGER); PRAGMA user_version = 1;"},
        {"extra table", goodTable + "CREATE TABLE other(x); PRAGMA user_version = 1;"},
        {"newer version", goodTable + "PRAGMA user_version = 99;"},
        {"another program's file", "CREATE TABLE saves(slot INTEGER, data BLOB);"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A file per case keeps one case's ".damaged" name from being taken when the next case
        // runs.
        const std::string path = PathOf(std::string(c.name) + ".sqlite3");
        MakeDatabase(path, c.sql);
        {
            Engine::Log::Capture cap;
            PrefStore store(path);
            EXPECT_TRUE(cap.Contains(LogLevel::Error, path + ".damaged"));
        }
        EXPECT_TRUE(std::filesystem::exists(path + ".damaged"));
        ExpectFreshWorkingStore(path);
    }
}

TEST_F(PrefStoreRecoveryTest, UnreadableRowIsSkippedAndTheRestKept) {
    const std::string path = PathOf("prefs.sqlite3");
    // Only 'gold' can load: 'odd' carries type 9, and 'huge' is marked as an integer like 'gold'
    // but 99999999999 is beyond the int limit of 2147483647.
    MakeDatabase(path,
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL);"
                 "INSERT INTO prefs VALUES('gold', 0, 250), ('odd', 9, 'x'), ('huge', 0, 99999999999);"
                 "PRAGMA user_version = 1;");
    Engine::Log::Capture cap;
    PrefStore store(path);
    EXPECT_EQ(store.GetInt("gold"), 250);
    EXPECT_FALSE(store.HasKey("odd"));
    EXPECT_FALSE(store.HasKey("huge"));
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, "'odd'"));
    // Bad rows cost only themselves. They are reported below error level and the database stays
    // where it is.
    EXPECT_EQ(cap.Count(LogLevel::Error), 0);
    EXPECT_FALSE(std::filesystem::exists(path + ".damaged"));
}

TEST_F(PrefStoreRecoveryTest, NoUsableFolderKeepsWorkingInMemory) {
    // A regular file where the folder should be stops even root from creating the store.
    WriteFile(PathOf("blocker"), "not a folder");
    const std::string path = PathOf("blocker/quorvane/prefs.sqlite3");
    Engine::Log::Capture cap;
    PrefStore store(path);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, path));
    EXPECT_FALSE(store.IsPersistent());

    store.SetInt("kills", 3);
    store.SetString("weapon", "bow");
    EXPECT_EQ(store.GetInt("kills"), 3);
    EXPECT_EQ(store.GetString("weapon"), "bow");
    EXPECT_TRUE(store.CommitFrame());
    EXPECT_TRUE(store.Save());
    // CommitFrame and Save both return true in this mode, so their result does not prove that
    // anything reached a disk. The row count of 0 does show it.
    EXPECT_EQ(store.RowsWritten(), 0);
    EXPECT_EQ(store.GetInt("kills"), 3);
    EXPECT_EQ(ReadFile(PathOf("blocker")), "not a folder");
}

}  // namespace
