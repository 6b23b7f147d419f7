/*
 * Keeps typed preferences in memory and writes the changed ones to an SQLite file. The constructor
 * loads the file into `committed` and copies it to `values`; getters read `values`, while changes
 * alter it and note the key in `touched`. CommitFrame writes keys that differ from `committed` in
 * one transaction, merging increments and raises with the file's numbers so several running copies
 * add up. Save also syncs, and after a failed write it leaves the changes in a JSON file that
 * ApplyUnsaved replays at the next start.
 */
#include "engine/prefs/PrefStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace Engine {

namespace {

namespace fs = std::filesystem;

// A file with another version is treated as damaged, except version 0 with no objects at all,
// which is a new file.
constexpr int kSchemaVersion = 1;
// Far more than a run's pending changes ever take.
constexpr std::uintmax_t kMaxUnsavedBytes = std::uintmax_t{1} << 20;
// How long the last save at exit waits for a store another copy of the game is writing.
constexpr int kExitWaitMs = 500;

// How each type is recorded in the `type` column.
constexpr int kTypeInt = 0;
// A float is stored as an integer bit pattern, so only this number tells its row from an int row.
// The numbers are in players' files and cannot be reassigned.
constexpr int kTypeFloat = 1;
constexpr int kTypeString = 2;

// Damaged lets the constructor move the file aside and start afresh; Unavailable leaves it in
// place and keeps the run in memory.
enum class OpenOutcome { Ok, Damaged, Unavailable };

using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

// Gives a null statement when the SQL does not compile; callers test for that, and the error stays
// readable on `db`.
Statement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    return Statement(stmt, &sqlite3_finalize);
}

// Runs every statement in `sql` and stops at the first that fails, which can leave a transaction
// open for the caller to roll back.
bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    if (text == nullptr)
        return {};
    // The byte count is asked for after the text, so it measures the UTF-8 form, and zero bytes
    // inside the text are kept.
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
}

// A change of type alone counts as a difference, so replacing int 1 with float 1 is written.
bool SameValue(const PrefValue& a, const PrefValue& b) {
    if (a.index() != b.index())
        return false;
    // Bit compare so NaN equals itself and -0 differs from +0: both must round-trip as set.
    if (const float* fa = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

// Looks at the link itself rather than its target, so a dangling symlink still counts as existing.
bool PathExists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// Checked before SQLite opens the file, as SQLite deletes an unreadable -wal beside a foreign file on close.
bool HasForeignHeader(const std::string& path) {
    // The 15 characters and the literal's closing zero fill the 16 bytes of a real SQLite header.
    static constexpr char kHeader[16] = "SQLite format 3";
    std::error_code ec;
    // A missing or empty file is not foreign: SQLite turns either into a new database.
    if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) == 0 || ec)
        return false;
    std::ifstream in(path, std::ios::binary);
    char header[16] = {};
    in.read(header, sizeof header);
    // A file shorter than the header but not empty is foreign. If nothing could be read, the
    // judgement is left to SQLite's own open.
    return in.gcount() == sizeof header ? !std::equal(header, header + 16, kHeader) : in.gcount() > 0;
}

// Decides what an SQLite failure means for the file and records why.
OpenOutcome Failure(sqlite3* db, bool existed, const std::string& what, std::string& reason) {
    // The code and message belong to the latest call on this connection, so they must be read
    // before the callers close it.
    const int code = sqlite3_errcode(db);
    reason = what + ": " + sqlite3_errmsg(db);
    // Another copy of the game holding the file is no reason to throw the player's progress away.
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
        return OpenOutcome::Unavailable;
    // A file that was not there before the open holds no progress to set aside, so its failure is
    // only Unavailable.
    return existed ? OpenOutcome::Damaged : OpenOutcome::Unavailable;
}

bool TableFits(sqlite3* db) {
    // The filter skips SQLite's own objects, such as the automatic index behind the text primary
    // key, which would otherwise fail the check below. The escape makes the underscore literal
    // instead of a wildcard.
    Statement objects =
        Prepare(db, "SELECT type, name FROM sqlite_schema WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
    int count = 0;
    while (objects && sqlite3_step(objects.get()) == SQLITE_ROW) {
        if (ColumnText(objects.get(), 0) != "table" || ColumnText(objects.get(), 1) != "prefs")
            return false;
        ++count;
    }
    if (count != 1)
        return false;

    // Rows of table_info: cid, name, type, notnull, dflt_value, pk.
    Statement columns = Prepare(db, "PRAGMA table_info(prefs)");
    const char* const expected[] = {"key", "type", "value"};
    int index = 0;
    while (columns && sqlite3_step(columns.get()) == SQLITE_ROW) {
        // The bound is tested first, so a fourth column fails without reading past `expected`.
        // Names and order must both match.
        if (index >= 3 || ColumnText(columns.get(), 1) != expected[index])
            return false;
        const bool isKey = index == 0;
        // table_info gives 0 for columns outside the primary key, so this demands that `key` alone
        // forms it.
        if ((sqlite3_column_int(columns.get(), 5) != 0) != isKey)
            return false;
        ++index;
    }
    return index == 3;
}

bool CreateSchema(sqlite3* db) {
    static_assert(kSchemaVersion == 1, "the version written below must follow kSchemaVersion");
    // One transaction makes the table and the version appear together, so another copy never sees
    // one without the other. `value` has no declared type, so SQLite does not convert what is
    // stored in it and ReadRow can trust the storage class.
    const bool ok =
        Exec(db,
             "BEGIN IMMEDIATE;"
             "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL);"
             "PRAGMA user_version = 1;"
             "COMMIT;");
    // Autocommit is off only while a transaction is open; when BEGIN itself failed there is
    // nothing to roll back.
    if (!ok && sqlite3_get_autocommit(db) == 0)
        Exec(db, "ROLLBACK");
    return ok;
}

// Reads one row into `out`; false when the row holds something this build cannot read.
bool ReadRow(sqlite3_stmt* stmt, PrefValue& out) {
    // Expects the columns in the order key, type, value, as both SELECT statements that feed it
    // give them. On false `out` is left as it was.
    const int type = sqlite3_column_int(stmt, 1);
    const int storage = sqlite3_column_type(stmt, 2);
    if (type == kTypeString && storage == SQLITE_TEXT) {
        out = ColumnText(stmt, 2);
        return true;
    }
    if (storage != SQLITE_INTEGER)
        return false;
    const sqlite3_int64 raw = sqlite3_column_int64(stmt, 2);
    // An integer outside int's range makes the row unreadable instead of being cut to fit.
    if (type == kTypeInt && raw >= INT_MIN && raw <= INT_MAX) {
        out = static_cast<int>(raw);
        return true;
    }
    // The pattern is stored unsigned: 1.0f is 0x3F800000, so its row holds 1065353216.
    if (type == kTypeFloat && raw >= 0 && raw <= static_cast<sqlite3_int64>(UINT32_MAX)) {
        out = std::bit_cast<float>(static_cast<std::uint32_t>(raw));
        return true;
    }
    return false;
}

// Opens, checks and loads the file; on anything but Ok, `db` stays null, `rows` empty and `reason` says why.
OpenOutcome OpenFile(const std::string& path, sqlite3*& db,
                     std::map<std::string, PrefValue, std::less<>>& rows, std::string& reason) {
    // Must be asked before the open, which creates a missing file and would make every failure
    // look like damage to an existing one.
    const bool existed = PathExists(path);
    if (existed && HasForeignHeader(path)) {
        reason = "not an SQLite database";
        return OpenOutcome::Damaged;
    }
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        // SQLite usually supplies a handle even when the open fails; it holds the message and
        // still has to be closed.
        const OpenOutcome outcome = Failure(handle, existed, "cannot open", reason);
        sqlite3_close_v2(handle);
        return outcome;
    }
    // For errors SQLite reports. The message is taken before the close, and close_v2 is used
    // because the caller's statement is still alive: the connection is freed once that is
    // finalised.
    auto fail = [&](const std::string& what) {
        const OpenOutcome outcome = Failure(handle, existed, what, reason);
        sqlite3_close_v2(handle);
        rows.clear();
        return outcome;
    };
    // For faults found by the checks here, where SQLite itself reports no error and Failure would
    // have nothing to read.
    auto damaged = [&](const std::string& why) {
        reason = why;
        sqlite3_close_v2(handle);
        rows.clear();
        return OpenOutcome::Damaged;
    };
    // While loading, a store locked by another copy is waited for, up to a second for each lock.
    sqlite3_busy_timeout(handle, 1000);

    {
        Statement check = Prepare(handle, "PRAGMA quick_check");
        if (!check || sqlite3_step(check.get()) != SQLITE_ROW)
            return fail("cannot read");
        const std::string verdict = ColumnText(check.get(), 0);
        // A sound file gives the single row "ok"; otherwise the row describes a problem, and only
        // its first line goes into the reason.
        if (verdict != "ok")
            return damaged("quick_check: " + verdict.substr(0, verdict.find('\n')));
    }
    {
        Statement mode = Prepare(handle, "PRAGMA journal_mode = WAL");
        if (!mode || sqlite3_step(mode.get()) != SQLITE_ROW)
            return fail("cannot set journal mode");
        if (ColumnText(mode.get(), 0) != "wal") {
            reason = "journal mode stays " + ColumnText(mode.get(), 0);
            sqlite3_close_v2(handle);
            return OpenOutcome::Unavailable;
        }
    }
    // WAL with NORMAL: a commit survives a killed process; only an OS crash can lose the last few frames.
    if (!Exec(handle, "PRAGMA synchronous = NORMAL"))
        return fail("cannot set synchronous");

    int version = 0;
    bool empty = false;
    {
        Statement stmt = Prepare(handle, "PRAGMA user_version");
        if (!stmt || sqlite3_step(stmt.get()) != SQLITE_ROW)
            return fail("cannot read schema version");
        version = sqlite3_column_int(stmt.get(), 0);
        // Version 0 is also what a database made by another program usually carries, so only one
        // without any objects may be given our table.
        Statement objects = Prepare(handle, "SELECT count(*) FROM sqlite_schema");
        if (!objects || sqlite3_step(objects.get()) != SQLITE_ROW)
            return fail("cannot read schema");
        empty = sqlite3_column_int(objects.get(), 0) == 0;
    }
    if (version == 0 && empty) {
        if (!CreateSchema(handle)) {
            reason = std::string("cannot create table: ") + sqlite3_errmsg(handle);
            sqlite3_close_v2(handle);
            return OpenOutcome::Unavailable;
        }
    } else if (version != kSchemaVersion) {
        return damaged("schema version " + std::to_string(version) + ", expected " +
                       std::to_string(kSchemaVersion));
    } else if (!TableFits(handle)) {
        return damaged("its tables do not match the preferences table");
    }

    Statement select = Prepare(handle, "SELECT key, type, value FROM prefs");
    if (!select)
        return fail("cannot read preferences");
    // Kept outside the loop so that a read error halfway is told apart from the end of the rows;
    // `fail` then drops what was loaded so far.
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        std::string key = ColumnText(select.get(), 0);
        PrefValue value;
        if (ReadRow(select.get(), value)) {
            rows.insert_or_assign(std::move(key), std::move(value));
        } else {
            // One odd row is not worth the player's whole save; the next set of that key replaces it.
            Log::Warning("Prefs: skipping unreadable entry '" + key + "' in '" + path + "'");
        }
    }
    if (rc != SQLITE_DONE)
        return fail("cannot read preferences");
    select.reset();
    // From here on commits run on the frame: a store locked by another copy is retried next frame
    // rather than waited for.
    sqlite3_busy_timeout(handle, 0);
    db = handle;
    return OpenOutcome::Ok;
}

// Moves the file and its WAL siblings to `path.damaged[.N]`; returns where, or "" on failure.
std::string MoveAside(const std::string& path) {
    const std::string base = path + ".damaged";
    std::string target = base;
    // A leftover WAL under the candidate name also rules it out, as SQLite would take it for the
    // moved file's own. Names run from ".damaged" through ".damaged.1" to ".damaged.1000", then
    // the search gives up.
    for (int n = 1; PathExists(target) || PathExists(target + "-wal"); ++n) {
        if (n > 1000)
            return {};
        target = base + "." + std::to_string(n);
    }
    std::error_code ec;
    // The main file goes first: if it cannot be moved, its siblings are still beside it and
    // nothing has changed.
    fs::rename(path, target, ec);
    if (ec)
        return {};
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string sibling = path + suffix;
        if (!PathExists(sibling))
            continue;
        fs::rename(sibling, target + suffix, ec);
        // A stale WAL left beside the fresh file would be replayed into it, so it must go either way.
        if (ec)
            fs::remove(sibling, ec);
    }
    return target;
}

}  // namespace

PrefStore::PrefStore() = default;

PrefStore::PrefStore(const std::string& path) : path(path) {
    if (path.empty()) {
        Log::Error("Prefs: no file given; keeping preferences in memory only");
        return;
    }
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        // A folder is never the player's store to replace: it is left exactly as it is.
        Log::Error("Prefs: '" + path + "' is a folder, not a store file; keeping preferences in memory only");
        return;
    }
    // A bare file name has no parent to create. An error here is not checked, because a missing
    // folder makes the open below fail with its own reason.
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty())
        fs::create_directories(parent, ec);

    std::string reason;
    OpenOutcome outcome = OpenFile(path, db, committed, reason);
    if (outcome == OpenOutcome::Damaged) {
        const std::string moved = MoveAside(path);
        if (moved.empty()) {
            Log::Error("Prefs: '" + path + "' is damaged (" + reason +
                       ") and could not be moved aside; keeping preferences in memory only");
            return;
        }
        Log::Error("Prefs: '" + path + "' is damaged (" + reason + "); moved it to '" + moved +
                   "' and started a fresh store");
        // The path is free now, so this creates a new store. There is no second move: if this
        // fails too, the run goes on in memory.
        outcome = OpenFile(path, db, committed, reason);
    }
    if (outcome != OpenOutcome::Ok) {
        // What the run earns is still kept beside the file at exit, as increments only: its other
        // values start from nothing and must not replace the player's.
        unreadable = PathExists(path);
        commitFailing = unreadable;
        writeError = reason;
        Log::Error("Prefs: cannot use '" + path + "' (" + reason + "); keeping preferences in memory only" +
                   (unreadable ? "; coins and levels won are kept beside it" : ""));
        return;
    }
    // Both maps start equal, so nothing counts as changed until ApplyUnsaved or the game alters
    // `values`.
    values = committed;
    ApplyUnsaved();
}

// Commits what is pending but neither syncs nor writes the side file; an owner that needs those
// calls Save first.
PrefStore::~PrefStore() {
    CommitFrame();
    if (db)
        sqlite3_close(db);
}

// Types are not converted: a key holding a float or a string gives `def`, just as a missing one
// does.
int PrefStore::GetInt(std::string_view key, int def) const {
    const auto it = values.find(key);
    if (it == values.end())
        return def;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : def;
}

float PrefStore::GetFloat(std::string_view key, float def) const {
    const auto it = values.find(key);
    if (it == values.end())
        return def;
    const float* value = std::get_if<float>(&it->second);
    return value ? *value : def;
}

std::string PrefStore::GetString(std::string_view key, std::string def) const {
    const auto it = values.find(key);
    if (it == values.end())
        return def;
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : def;
}

void PrefStore::SetInt(std::string_view key, int value) {
    Set(key, value);
}

void PrefStore::SetFloat(std::string_view key, float value) {
    Set(key, value);
}

void PrefStore::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

// Records the change as well as the sum, so the commit can add it to whatever the file holds by
// then. Adding 5 and then 3 to 10 shows 18 and leaves 8 pending; if another copy has meanwhile
// written 20, the commit stores 28.
void PrefStore::AddInt(std::string_view key, int delta) {
    const auto it = increments.find(key);
    // Read before the call to Set, which erases the pending entry. Both sums use 64 bits, so they
    // cannot overflow the way an int would.
    const std::int64_t pending = (it == increments.end() ? 0 : it->second) + delta;
    const std::int64_t sum = std::int64_t{GetInt(key)} + delta;
    Set(key, static_cast<int>(std::clamp<std::int64_t>(sum, INT_MIN, INT_MAX)));
    // Has to follow Set, or the entry would be erased at once.
    increments.insert_or_assign(std::string(key), pending);
}

void PrefStore::RaiseInt(std::string_view key, int value) {
    // HasKey comes first so that the find below cannot return end(). A value of another type is
    // replaced whatever `value` is.
    if (HasKey(key) && std::holds_alternative<int>(values.find(key)->second) && GetInt(key) >= value)
        return;
    Set(key, value);
    // Added after Set, which removes the key from `raised`. The mark makes the commit keep the
    // larger of this value and the file's.
    raised.emplace(key);
}

bool PrefStore::HasKey(std::string_view key) const {
    return values.find(key) != values.end();
}

void PrefStore::DeleteKey(std::string_view key) {
    const auto it = values.find(key);
    if (it == values.end())
        return;
    values.erase(it);
    // `committed` still has the key, and that difference is what makes CommitFrame delete the row.
    Touch(key);
}

void PrefStore::DeleteAll() {
    // The keys come from `values`, so they must be noted before it is cleared.
    for (const auto& [key, value] : values)
        Touch(key);
    values.clear();
}

void PrefStore::Set(std::string_view key, PrefValue value) {
    // A plain set is absolute: it ends any increment or raise waiting for the commit.
    if (const auto inc = increments.find(key); inc != increments.end())
        increments.erase(inc);
    if (const auto r = raised.find(key); r != raised.end())
        raised.erase(r);
    const auto it = values.find(key);
    if (it != values.end()) {
        // Setting the value already held leaves `touched` alone, so repeating it every frame
        // causes no write.
        if (SameValue(it->second, value))
            return;
        it->second = std::move(value);
    } else {
        values.emplace(std::string(key), std::move(value));
    }
    Touch(key);
}

// Works out what to store for a key with a pending increment or raise; a plain set is returned
// unchanged. It runs inside CommitFrame's write transaction, so no other copy can alter the row
// between this read and the write.
PrefValue PrefStore::MergedValue(const std::string& key, const PrefValue& ours) {
    const auto inc = increments.find(key);
    const bool raise = raised.find(key) != raised.end();
    const int* mine = std::get_if<int>(&ours);
    if ((inc == increments.end() && !raise) || !mine)
        return ours;
    // What the file holds now: another copy of the game may have written the key since we read it.
    Statement read = Prepare(db, "SELECT key, type, value FROM prefs WHERE key = ?1");
    PrefValue onFile;
    const int* theirs = nullptr;
    if (read) {
        sqlite3_bind_text64(read.get(), 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (sqlite3_step(read.get()) == SQLITE_ROW && ReadRow(read.get(), onFile))
            theirs = std::get_if<int>(&onFile);
    }
    // With 18 in memory, 8 of it pending, and 20 on file the result is 28. If the row is missing
    // or not an int, 18 - 8 + 8 stays 18. For a raise to 7 with 9 on file, 9 remains.
    std::int64_t merged = *mine;
    if (inc != increments.end())
        merged = (theirs ? std::int64_t{*theirs} : merged - inc->second) + inc->second;
    if (raise && theirs)
        merged = std::max<std::int64_t>(merged, *theirs);
    return static_cast<int>(std::clamp<std::int64_t>(merged, INT_MIN, INT_MAX));
}

// Only marks the key as worth checking; IsChanged decides whether it is written. The lookup first
// avoids building a string for a key already noted.
void PrefStore::Touch(std::string_view key) {
    if (touched.find(key) == touched.end())
        touched.emplace(key);
}

bool PrefStore::IsChanged(const std::string& key) const {
    const auto now = values.find(key);
    const auto before = committed.find(key);
    // With a side missing, the key has changed only if the other side has it: one set and deleted
    // again before a commit needs no write.
    if (now == values.end() || before == committed.end())
        return (now == values.end()) != (before == committed.end());
    return !SameValue(now->second, before->second);
}

int PrefStore::PendingCount() const {
    int count = 0;
    for (const std::string& key : touched)
        count += IsChanged(key) ? 1 : 0;
    return count;
}

// Writes the changed keys in one transaction, all or none, and then brings `values` and
// `committed` in line with the file. True means nothing was left unwritten by an error; without a
// database the changes are simply accepted in memory.
bool PrefStore::CommitFrame() {
    if (touched.empty())
        return true;
    std::vector<std::string> changed;
    for (const std::string& key : touched) {
        if (IsChanged(key))
            changed.push_back(key);
    }

    std::vector<std::pair<std::string, PrefValue>> merged;
    if (db && !changed.empty()) {
        std::string error;
        auto check = [&](bool ok) {
            // Read at once: finalising the statements below resets SQLite's message.
            if (!ok && error.empty())
                error = sqlite3_errmsg(db);
            return ok;
        };
        // Takes the write lock at the start, so a store in use by another copy fails here before
        // any row is read or written.
        bool ok = check(Exec(db, "BEGIN IMMEDIATE"));
        Statement upsert =
            Prepare(db,
                    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
        Statement erase = Prepare(db, "DELETE FROM prefs WHERE key = ?1");
        ok = ok && check(upsert && erase);
        for (size_t i = 0; ok && i < changed.size(); ++i) {
            const std::string& key = changed[i];
            const auto it = values.find(key);
            sqlite3_stmt* stmt = it == values.end() ? erase.get() : upsert.get();
            // A statement that has been stepped must be reset before it accepts new bindings.
            sqlite3_reset(stmt);
            sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
            if (it != values.end()) {
                merged.emplace_back(key, MergedValue(key, it->second));
                // The bindings point into this entry without copying. The step below runs before
                // the next emplace_back can move it.
                const PrefValue& value = merged.back().second;
                if (const int* v = std::get_if<int>(&value)) {
                    sqlite3_bind_int(stmt, 2, kTypeInt);
                    sqlite3_bind_int64(stmt, 3, *v);
                } else if (const float* f = std::get_if<float>(&value)) {
                    // Kept as its bit pattern: exact for every float, even NaN, which SQLite stores as NULL.
                    sqlite3_bind_int(stmt, 2, kTypeFloat);
                    sqlite3_bind_int64(stmt, 3, std::bit_cast<std::uint32_t>(*f));
                } else {
                    const std::string& s = std::get<std::string>(value);
                    sqlite3_bind_int(stmt, 2, kTypeString);
                    sqlite3_bind_text64(stmt, 3, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
                }
            }
            ok = check(sqlite3_step(stmt) == SQLITE_DONE);
        }
        upsert.reset();
        erase.reset();
        ok = ok && check(Exec(db, "COMMIT"));
        if (!ok) {
            // A failed COMMIT can leave the transaction open, and the next frame's BEGIN would
            // then fail inside it.
            if (sqlite3_get_autocommit(db) == 0)
                Exec(db, "ROLLBACK");
            // The commit is tried again each frame, so only the first failure of a run is logged.
            if (!commitFailing) {
                Log::Error("Prefs: cannot write '" + path + "' (" + error +
                           "); the changes are kept and written once it can be");
            }
            commitFailing = true;
            writeError = error;
            // `touched`, `increments` and `raised` are still untouched, so the next call repeats
            // the whole work and merges with the file anew.
            return false;
        }
        if (commitFailing)
            Log::Info("Prefs: writing '" + path + "' works again");
        commitFailing = false;
        writeError.clear();
        rowsWritten += static_cast<std::int64_t>(changed.size());
    }

    if (!db && unreadable)
        return true;  // Increments and raises wait for Save to keep them beside the file.
    // The database now holds these changes. A file left behind would have its increments added a
    // second time at the next start.
    if (holdsUnsavedFile) {
        std::error_code ec;
        fs::remove(UnsavedPath(), ec);
        holdsUnsavedFile = false;
        Log::Info("Prefs: wrote the changes an earlier run kept in '" + UnsavedPath() + "'");
    }
    // Increments and raises now show what the file holds, other copies' writes included.
    for (auto& [key, value] : merged)
        values.insert_or_assign(key, std::move(value));
    increments.clear();
    raised.clear();
    // Runs after the merged values are in place, so `committed` records what was really stored: 28
    // in the AddInt example, not 18.
    for (const std::string& key : changed) {
        const auto it = values.find(key);
        if (it == values.end()) {
            committed.erase(key);
        } else {
            committed.insert_or_assign(key, it->second);
        }
    }
    touched.clear();
    return true;
}

// With a store this counts differing keys. Beside an unreadable one it counts pending increments
// and raises, as KeepUnsaved keeps nothing else then; a store held purely in memory reports 0.
int PrefStore::UnsavedCount() const {
    if (db)
        return PendingCount();
    return unreadable ? static_cast<int>(increments.size() + raised.size()) : 0;
}

bool PrefStore::Save() {
    if (!db && unreadable && UnsavedCount() > 0) {
        const int count = UnsavedCount();
        if (KeepUnsaved())
            Log::Error("Prefs: " + std::to_string(count) + " changes could not be written to '" + path +
                       "' (" + writeError + "); they are kept in '" + UnsavedPath() +
                       "' and written at the next start");
        else
            Log::Error("Prefs: " + std::to_string(count) + " changes could not be written to '" + path +
                       "' (" + writeError + ") nor kept beside it; they are lost");
        // Changes kept beside the store still count as not saved.
        return false;
    }
    if (!db)
        return CommitFrame();
    // FULL syncs the WAL on this commit, and with it every NORMAL commit written before. At exit a
    // short wait lets another copy of the game finish its own write first.
    Exec(db, "PRAGMA synchronous = FULL");
    sqlite3_busy_timeout(db, kExitWaitMs);
    const bool committedOk = CommitFrame();
    // Frame commits must not wait for locks, so the timeout goes back to 0 whether or not the
    // commit worked.
    sqlite3_busy_timeout(db, 0);
    Exec(db, "PRAGMA synchronous = NORMAL");
    if (!committedOk) {
        if (KeepUnsaved()) {
            Log::Error("Prefs: " + std::to_string(PendingCount()) + " changes could not be written to '" +
                       path + "' (" + writeError + "); they are kept in '" + UnsavedPath() +
                       "' and written at the next start");
        } else {
            Log::Error("Prefs: " + std::to_string(PendingCount()) + " changes could not be written to '" +
                       path + "' (" + writeError + ") nor kept beside it; they are lost");
        }
        return false;
    }

    // Folding the WAL into the main file also syncs commits from earlier frames when nothing was pending.
    Statement checkpoint = Prepare(db, "PRAGMA wal_checkpoint(TRUNCATE)");
    if (!checkpoint || sqlite3_step(checkpoint.get()) != SQLITE_ROW) {
        Log::Error("Prefs: cannot sync '" + path + "' (" + sqlite3_errmsg(db) + ")");
        return false;
    }
    // The first column is nonzero when another connection kept the checkpoint from finishing. The
    // commits remain in the WAL, so this is a warning and Save still succeeds.
    if (sqlite3_column_int(checkpoint.get(), 0) != 0) {
        Log::Warning("Prefs: '" + path + "' is busy; saved changes may reach the disk later");
    }
    return true;
}

namespace {

// The member's name carries the type: 1.5f becomes {"floatBits": 1069547520}. Bits are used
// because JSON has no way to write NaN.
nlohmann::json Encode(const PrefValue& value) {
    if (const int* v = std::get_if<int>(&value))
        return {{"int", *v}};
    if (const float* f = std::get_if<float>(&value))
        return {{"floatBits", std::bit_cast<std::uint32_t>(*f)}};
    return {{"string", std::get<std::string>(value)}};
}

// Accepts exactly the one-member objects Encode writes; anything else gives false and leaves `out`
// alone.
bool Decode(const nlohmann::json& j, PrefValue& out) {
    if (!j.is_object() || j.size() != 1)
        return false;
    if (j.contains("int") && j["int"].is_number_integer()) {
        out = j["int"].get<int>();
    } else if (j.contains("floatBits") && j["floatBits"].is_number_unsigned()) {
        out = std::bit_cast<float>(j["floatBits"].get<std::uint32_t>());
    } else if (j.contains("string") && j["string"].is_string()) {
        out = j["string"].get<std::string>();
    } else {
        return false;
    }
    return true;
}

}  // namespace

// Writes the pending changes as JSON beside the store, sorted by how they must be replayed: "set"
// replaces, "add" carries a difference, "raise" names keys that may only grow, "delete" removes.
bool PrefStore::KeepUnsaved() {
    nlohmann::json keep = {{"set", nlohmann::json::object()},
                           {"add", nlohmann::json::object()},
                           {"raise", nlohmann::json::array()},
                           {"delete", nlohmann::json::array()}};
    for (const std::string& key : touched) {
        // Without the file's values only increments and raises mean the same on any store.
        if (!IsChanged(key) ||
            (!db && increments.find(key) == increments.end() && raised.find(key) == raised.end()))
            continue;
        // A pending increment is kept as its difference, not its sum: 8 is added to whatever the
        // store holds at the next start.
        const auto it = values.find(key);
        if (it == values.end())
            keep["delete"].push_back(key);
        else if (const auto inc = increments.find(key); inc != increments.end())
            keep["add"][key] = inc->second;
        else
            keep["set"][key] = Encode(it->second);
        // A raised key has its value under "set" and its name here; ApplyUnsaved needs both to
        // call RaiseInt.
        if (raised.find(key) != raised.end())
            keep["raise"].push_back(key);
    }
    const std::string file = UnsavedPath();
    // The text is written under another name and then renamed, so an interrupted write does not
    // leave half a file under the real one. The inner block closes the stream before the rename.
    const std::string temporary = file + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << keep.dump(1);
        // Flushing brings out errors such as a full disk, which buffered output could still be
        // hiding.
        if (!out.flush())
            return false;
    }
    std::error_code ec;
    fs::rename(temporary, file, ec);
    // What it holds is still pending here: the first commit that writes it removes the file.
    holdsUnsavedFile = holdsUnsavedFile || !ec;
    return !ec;
}

// Replays a kept file through the ordinary setters, so its changes become pending like any others.
// It needs `values` already loaded, since raises and increments build on them.
void PrefStore::ApplyUnsaved() {
    const std::string file = UnsavedPath();
    if (!db || !PathExists(file))
        return;
    std::ifstream in(file, std::ios::binary);
    std::error_code sizeError;
    // The file is ours, but may be damaged: values nested deeper than its own shape are dropped unbuilt.
    const bool small = fs::file_size(file, sizeError) <= kMaxUnsavedBytes && !sizeError;
    // The final false turns exceptions off: a syntax error yields a discarded value, which is no
    // object and fails the test below. So does the null used for a file above 1 MiB.
    const nlohmann::json kept =
        small ? nlohmann::json::parse(
                    in, [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) { return depth <= 3; },
                    false)
              : nlohmann::json();
    // A missing section reads as null and fails too, so the constant lookups further down find all
    // four.
    const bool fits = kept.is_object() && kept.value("set", nlohmann::json()).is_object() &&
                      kept.value("add", nlohmann::json()).is_object() &&
                      kept.value("raise", nlohmann::json()).is_array() &&
                      kept.value("delete", nlohmann::json()).is_array();
    if (!fits) {
        Log::Error("Prefs: '" + file + "' is damaged; the changes it held are lost");
        std::error_code ec;
        // Renamed so that the next start does not read it again.
        fs::rename(file, file + ".damaged", ec);
        return;
    }
    // Gathered first because the "set" loop has to know which of its values are raises.
    std::set<std::string> raises;
    for (const nlohmann::json& key : kept["raise"]) {
        if (key.is_string())
            raises.insert(key.get<std::string>());
    }
    for (const auto& [key, value] : kept["set"].items()) {
        PrefValue v;
        // An entry that cannot be decoded is dropped alone; the rest still apply.
        if (!Decode(value, v))
            continue;
        if (raises.count(key) && std::holds_alternative<int>(v))
            RaiseInt(key, std::get<int>(v));
        else
            Set(key, std::move(v));
    }
    // The kept difference is 64-bit while AddInt takes an int, so it is clamped to int's range.
    for (const auto& [key, delta] : kept["add"].items()) {
        if (delta.is_number_integer())
            AddInt(key,
                   static_cast<int>(std::clamp<std::int64_t>(delta.get<std::int64_t>(), INT_MIN, INT_MAX)));
    }
    for (const nlohmann::json& key : kept["delete"]) {
        if (key.is_string())
            DeleteKey(key.get<std::string>());
    }
    // The file goes with the first commit that writes what it held.
    holdsUnsavedFile = true;
    // If the store already holds everything, `touched` may be empty and CommitFrame would return
    // before removing the file, so it is removed here.
    if (PendingCount() == 0) {
        std::error_code ec;
        fs::remove(file, ec);
        holdsUnsavedFile = false;
    }
    // Should this fail, the changes stay pending, the file stays on disk, and later commits try
    // again.
    CommitFrame();
}

// Shows the values as the game sees them now, including those not yet committed.
nlohmann::json PrefStore::Snapshot() const {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, value] : values) {
        std::visit([&out, &key](const auto& v) { out[key] = v; }, value);
    }
    return out;
}

}  // namespace Engine
