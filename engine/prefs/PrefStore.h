#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json_fwd.hpp>

struct sqlite3;

namespace Engine {

// One saved value; the alternative held is the key's type.
using PrefValue = std::variant<int, float, std::string>;

// Saved preferences and progress as typed key-value pairs, held in memory and written to SQLite; main thread.
class PrefStore {
public:
    // A store that lives in memory only: everything works, nothing is written.
    PrefStore();
    // Opens or creates `path`, replacing a damaged file; falls back to memory only when no file can be used.
    explicit PrefStore(const std::string& path);
    // Commits what is pending, so a clean shutdown never loses a change.
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // A key read as another type than it holds gives `def`.
    int GetInt(std::string_view key, int def = 0) const;
    float GetFloat(std::string_view key, float def = 0.0f) const;
    std::string GetString(std::string_view key, std::string def = "") const;

    // A set is seen by every later get at once and gives the key the set's type.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    // Adds `delta` (saturating at the int range) and writes it as an increment: the commit adds it to
    // what the file holds then, so another copy of the game writing the same key loses nothing.
    void AddInt(std::string_view key, int delta);
    // Sets the key to `value` if that is higher; the commit keeps the higher of it and the file's value.
    void RaiseInt(std::string_view key, int value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the keys changed since the last commit in one transaction, once a frame; false on error.
    bool CommitFrame();
    // Commits and forces everything to disk so it survives an OS crash too. False on error.
    bool Save();

    // Every key with its typed value, keys sorted.
    nlohmann::json Snapshot() const;

    // Where changes that could not be written at exit wait for the next start: beside the store.
    std::string UnsavedPath() const { return path + ".unsaved.json"; }

    // True when backed by a file, false when memory only.
    bool IsPersistent() const { return db != nullptr; }
    const std::string& Path() const { return path; }
    // Keys the next commit would write (changed or deleted since the last commit).
    int PendingCount() const;
    // Changes not yet in the file: pending ones, or with an unreadable file the increments and raises.
    int UnsavedCount() const;
    // True while commits fail (a locked or unwritable file); what is pending is kept and retried.
    bool IsWriteFailing() const { return commitFailing; }
    // Why the last commit failed, as SQLite said it.
    const std::string& WriteError() const { return writeError; }
    // Rows inserted, updated or deleted in the file since the store was opened.
    std::int64_t RowsWritten() const { return rowsWritten; }

private:
    using ValueMap = std::map<std::string, PrefValue, std::less<>>;

    void Set(std::string_view key, PrefValue value);
    // Writes what is pending to UnsavedPath(); false when even that fails.
    bool KeepUnsaved();
    // Applies changes an earlier run kept in UnsavedPath() and commits them.
    void ApplyUnsaved();
    // The value the commit writes for `key`: increments and raises merge with what the file holds now.
    PrefValue MergedValue(const std::string& key, const PrefValue& ours);
    void Touch(std::string_view key);
    bool IsChanged(const std::string& key) const;

    std::string path;
    sqlite3* db = nullptr;
    // The truth every get reads.
    ValueMap values;
    // What the file holds, so a commit writes only real changes.
    ValueMap committed;
    // Keys set or deleted since the last commit.
    std::set<std::string, std::less<>> touched;
    std::int64_t rowsWritten = 0;
    // Increments not yet committed, by key; and keys that keep the higher value.
    std::map<std::string, std::int64_t, std::less<>> increments;
    std::set<std::string, std::less<>> raised;
    // Keeps a failing disk from logging an error every frame.
    bool commitFailing = false;
    std::string writeError;
    // UnsavedPath() holds changes that are pending here too: the next good commit removes it.
    bool holdsUnsavedFile = false;
    // The file exists but could not be opened (another copy holds it locked): memory only for this run.
    bool unreadable = false;
};

}  // namespace Engine
