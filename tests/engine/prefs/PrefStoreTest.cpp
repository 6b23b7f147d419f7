/*
 * Covers the store's ordinary behaviour on a healthy file: typed reads, exact round trips, what
 * counts as a change, deletes, and survival of a killed process. Setters act on the values in
 * memory at once, and CommitFrame or Save carries the net difference to the file. Many tests
 * therefore open a second PrefStore on the same path, which sees only what has been committed.
 * Floats that must match exactly are compared by their bits.
 */
#include "engine/prefs/PrefStore.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <bit>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "tests/engine/prefs/PrefsTestDir.h"

namespace {

using Engine::PrefStore;
using Engine::PrefValue;

// std::get_if gives null unless the variant holds that very type, so at most one setter runs for a
// value.
void Put(PrefStore& store, const std::string& key, const PrefValue& value) {
    if (const int* i = std::get_if<int>(&value))
        store.SetInt(key, *i);
    if (const float* f = std::get_if<float>(&value))
        store.SetFloat(key, *f);
    if (const std::string* s = std::get_if<std::string>(&value))
        store.SetString(key, *s);
}

// Ordinary comparison is too loose and too strict at once: -0.0f equals 0.0f, while a NaN does not
// equal itself.
std::uint32_t Bits(float f) {
    return std::bit_cast<std::uint32_t>(f);
}

// A prefix per type keeps the families apart in one store: "i0" is an int and "f0" a float.
std::string Key(const char* prefix, size_t i) {
    return std::string(prefix).append(std::to_string(i));
}

class PrefStoreTest : public PrefsTestDir {};

TEST_F(PrefStoreTest, AbsentKeyGivesTheDefaultOfEachType) {
    PrefStore store(PathOf("prefs.sqlite3"));
    EXPECT_EQ(store.GetInt("missing"), 0);
    EXPECT_EQ(store.GetFloat("missing"), 0.0f);
    EXPECT_EQ(store.GetString("missing"), "");
    EXPECT_FALSE(store.HasKey("missing"));
}

TEST_F(PrefStoreTest, EachKeyAnswersOnlyToItsOwnType) {
    struct Case {
        const char* name;
        std::vector<PrefValue> sets;  // applied in order; the last one decides the type
        // The reads below pass 7, 2.5f and "def" as defaults, so one of these here means that the
        // key is absent or has another type. After 42 and then "raptor", for example, GetInt gives
        // 7, not 42.
        int asInt;
        float asFloat;
        std::string asString;
    };
    const std::vector<Case> cases = {
        {"absent", {}, 7, 2.5f, "def"},
        {"int", {42}, 42, 2.5f, "def"},
        {"float", {1.25f}, 7, 1.25f, "def"},
        {"string", {std::string("raptor")}, 7, 2.5f, "raptor"},
        {"int then string", {42, std::string("raptor")}, 7, 2.5f, "raptor"},
        {"string then float", {std::string("raptor"), 0.5f}, 7, 0.5f, "def"},
        {"float then int", {0.5f, 3}, 3, 2.5f, "def"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = PathOf(std::string(c.name) + ".sqlite3");
        // Run on the live store and again on a reopened one, so the type has to survive in the
        // file and not just in memory.
        auto check = [&](const PrefStore& store) {
            // HasKey ignores the type: it is true even where two of the three getters fall back to
            // their defaults.
            EXPECT_EQ(store.HasKey("k"), !c.sets.empty());
            EXPECT_EQ(store.GetInt("k", 7), c.asInt);
            EXPECT_EQ(store.GetFloat("k", 2.5f), c.asFloat);
            EXPECT_EQ(store.GetString("k", "def"), c.asString);
        };
        {
            PrefStore store(path);
            for (const PrefValue& v : c.sets)
                Put(store, "k", v);
            check(store);
            ASSERT_TRUE(store.Save());
        }
        PrefStore reopened(path);
        check(reopened);
    }
}

TEST_F(PrefStoreTest, EveryValueRoundTripsExactly) {
    const std::vector<int> ints = {0, -1, 1, std::numeric_limits<int>::min(),
                                   std::numeric_limits<int>::max()};
    // These values lose bits easily when converted on the way to the file. SQLite stores a NaN
    // bound as a double as NULL, so the NaN comes back with its payload only if it is written in
    // some other form.
    const std::vector<float> floats = {
        0.1f,
        -0.0f,
        1.0f / 3.0f,
        std::numeric_limits<float>::denorm_min(),
        std::numeric_limits<float>::min(),
        std::numeric_limits<float>::max(),
        std::numeric_limits<float>::lowest(),
        std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(),
        std::bit_cast<float>(std::uint32_t{0x7fc00123}),  // NaN with a payload
    };
    // The quotes and the SQL fragment would break a statement built by pasting text together, and
    // the long string would show any size limit.
    const std::vector<std::string> strings = {
        "",
        "plain",
        "it's a \"T-Rex\"",
        "'); DROP TABLE prefs; --",
        "\xe6\x81\x90\xe7\xab\x9c \xf0\x9f\xa6\x96 \xc3\xa9",  // CJK, an emoji and an accent in UTF-8
        "line\nbreak\ttab\\backslash %s ?1",
        std::string(100000, 'x'),
    };
    // An empty key is as valid as any other. The keys get 100 to 103, so a mix-up between them
    // would show.
    const std::vector<std::string> keys = {"", "key with spaces", "'quoted\" key", "\xf0\x9f\xa6\x96"};

    const std::string path = PathOf("roundtrip.sqlite3");
    {
        PrefStore store(path);
        for (size_t i = 0; i < ints.size(); ++i)
            store.SetInt(Key("i", i), ints[i]);
        for (size_t i = 0; i < floats.size(); ++i)
            store.SetFloat(Key("f", i), floats[i]);
        for (size_t i = 0; i < strings.size(); ++i)
            store.SetString(Key("s", i), strings[i]);
        for (size_t i = 0; i < keys.size(); ++i)
            store.SetInt(keys[i], static_cast<int>(i) + 100);
        ASSERT_TRUE(store.Save());
    }
    PrefStore store(path);
    for (size_t i = 0; i < ints.size(); ++i)
        EXPECT_EQ(store.GetInt(Key("i", i)), ints[i]) << i;
    for (size_t i = 0; i < floats.size(); ++i) {
        EXPECT_EQ(Bits(store.GetFloat(Key("f", i))), Bits(floats[i])) << i;
    }
    for (size_t i = 0; i < strings.size(); ++i) {
        // The default differs from every stored string, so a lost empty string cannot pass for a
        // stored one.
        EXPECT_EQ(store.GetString(Key("s", i), "missing"), strings[i]) << i;
    }
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(store.GetInt(keys[i]), static_cast<int>(i) + 100) << i;
}

TEST_F(PrefStoreTest, SetIsSeenAtOnceButReachesTheFileOnlyOnCommit) {
    const std::string path = PathOf("deep/nested/folder/prefs.sqlite3");
    PrefStore writer(path);
    ASSERT_TRUE(writer.IsPersistent());
    // Opening alone creates the missing parent folders and the file, before any value is set.
    EXPECT_TRUE(std::filesystem::exists(path));

    writer.SetInt("gold", 10);
    EXPECT_EQ(writer.GetInt("gold"), 10);
    // The temporary store loads the file afresh beside the open writer, so it shows what is
    // committed and not what the writer holds.
    EXPECT_FALSE(PrefStore(path).HasKey("gold"));

    ASSERT_TRUE(writer.CommitFrame());
    EXPECT_EQ(PrefStore(path).GetInt("gold"), 10);

    writer.SetString("hunter", "Ada");
    EXPECT_FALSE(PrefStore(path).HasKey("hunter"));
    ASSERT_TRUE(writer.Save());
    EXPECT_EQ(PrefStore(path).GetString("hunter"), "Ada");
    // Save folds the log into the main file, so nothing durable is left only in the WAL.
    std::error_code ec;
    // The writer is still open, so its log file is expected to exist with no bytes in it. If it
    // were missing, file_size would return the largest possible value and the check would fail.
    EXPECT_EQ(std::filesystem::file_size(path + "-wal", ec), 0u);
}

TEST_F(PrefStoreTest, OnlyRealChangesAreWritten) {
    struct Case {
        const char* name;
        std::function<void(PrefStore&)> change;
        // Serves for both the number of pending keys before the commit and the number of rows the
        // commit writes.
        int rows;
    };
    // As a NaN never equals itself, a plain comparison in the store would make the "same NaN" case
    // write a row each time.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Case> cases = {
        {"same int", [](PrefStore& s) { s.SetInt("a", 5); }, 0},
        {"same NaN", [&](PrefStore& s) { s.SetFloat("f", nan); }, 0},
        {"same string", [](PrefStore& s) { s.SetString("s", "rex"); }, 0},
        {"changed and changed back",
         [](PrefStore& s) {
             s.SetInt("a", 6);
             s.SetInt("a", 5);
         },
         0},
        {"deleted and set back",
         [](PrefStore& s) {
             s.DeleteKey("a");
             s.SetInt("a", 5);
         },
         0},
        {"new key deleted before commit",
         [](PrefStore& s) {
             s.SetInt("b", 1);
             s.DeleteKey("b");
         },
         0},
        {"delete of a missing key", [](PrefStore& s) { s.DeleteKey("nope"); }, 0},
        {"new value", [](PrefStore& s) { s.SetInt("a", 6); }, 1},
        {"same number, new type", [](PrefStore& s) { s.SetFloat("a", 5.0f); }, 1},
        {"zero becomes minus zero", [](PrefStore& s) { s.SetFloat("z", -0.0f); }, 1},
        {"two keys, many sets",
         [](PrefStore& s) {
             s.SetInt("a", 1);
             s.SetInt("a", 2);
             s.SetString("s", "x");
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrefStore store(PathOf(std::string(c.name) + ".sqlite3"));
        store.SetInt("a", 5);
        store.SetFloat("f", nan);
        store.SetFloat("z", 0.0f);
        store.SetString("s", "rex");
        ASSERT_TRUE(store.CommitFrame());
        const std::int64_t before = store.RowsWritten();
        // One row for each of the four seeded keys. The count runs on over the store's life, so
        // the case is measured as a difference.
        EXPECT_EQ(before, 4);

        c.change(store);
        // Pending changes are judged against what was last committed, not by calls made: a going
        // 5, 6, 5 leaves nothing, and three sets on two keys leave 2. A change of type or of a
        // zero's sign counts even though the numbers compare equal.
        EXPECT_EQ(store.PendingCount(), c.rows);
        ASSERT_TRUE(store.CommitFrame());
        EXPECT_EQ(store.RowsWritten() - before, c.rows);
        EXPECT_EQ(store.PendingCount(), 0);
    }
}

TEST_F(PrefStoreTest, DeletesReachTheFileOnCommit) {
    const std::string path = PathOf("prefs.sqlite3");
    PrefStore store(path);
    store.SetInt("a", 1);
    store.SetFloat("b", 2.0f);
    store.SetString("c", "three");
    ASSERT_TRUE(store.CommitFrame());

    store.DeleteKey("a");
    EXPECT_FALSE(store.HasKey("a"));
    // The default differs from the 1 that was stored, so a leftover value would be noticed.
    EXPECT_EQ(store.GetInt("a", -1), -1);
    EXPECT_TRUE(PrefStore(path).HasKey("a"));
    ASSERT_TRUE(store.CommitFrame());
    {
        PrefStore reopened(path);
        EXPECT_FALSE(reopened.HasKey("a"));
        EXPECT_TRUE(reopened.HasKey("b"));
    }

    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_FALSE(store.HasKey("c"));
    // Only b and c are left to delete, since a went with the earlier commit.
    EXPECT_EQ(store.PendingCount(), 2);
    ASSERT_TRUE(store.CommitFrame());
    EXPECT_EQ(PrefStore(path).Snapshot(), nlohmann::json::object());
}

TEST_F(PrefStoreTest, KilledProcessKeepsEverythingCommittedInItsLastFrame) {
    const std::string path = PathOf("killed.sqlite3");
    // The fork comes before any store exists, because an SQLite connection must not be carried
    // across one. The parent opens the file only after the child is dead.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The child never returns into the test framework: it dies here however the store behaves.
        PrefStore store(path);
        store.SetInt("kills", 12);
        store.SetInt("deaths", -3);
        store.SetFloat("accuracy", 0.1f);
        store.SetFloat("best_time", 12345.678f);
        store.SetString("weapon", "crossbow");
        store.SetString("last_map", "");
        store.CommitFrame();
        store.SetInt("uncommitted", 1);
        // SIGKILL cannot be caught, so no destructor or exit handler gets a chance to save.
        // Whatever the parent finds was put there by CommitFrame.
        raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // These checks tell the intended kill from a child that crashed or exited earlier.
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    PrefStore store(path);
    EXPECT_EQ(store.GetInt("kills"), 12);
    EXPECT_EQ(store.GetInt("deaths"), -3);
    EXPECT_EQ(Bits(store.GetFloat("accuracy")), Bits(0.1f));
    EXPECT_EQ(Bits(store.GetFloat("best_time")), Bits(12345.678f));
    EXPECT_EQ(store.GetString("weapon"), "crossbow");
    // HasKey is needed here because GetString would return an empty string for a missing key too.
    EXPECT_TRUE(store.HasKey("last_map"));
    EXPECT_FALSE(store.HasKey("uncommitted"));
}

}  // namespace
