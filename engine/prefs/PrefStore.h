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

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the keys changed since the last commit in one transaction, once a frame; false on error.
    bool CommitFrame();
    // Commits and forces everything to disk so it survives an OS crash too. False on error.
    bool Save();

    // Every key with its typed value, keys sorted.
    nlohmann::json Snapshot() const;

    // True when backed by a file, false when memory only.
    bool IsPersistent() const { return db != nullptr; }
    const std::string& Path() const { return path; }
    // Keys the next commit would write (changed or deleted since the last commit).
    int PendingCount() const;
    // Rows inserted, updated or deleted in the file since the store was opened.
    std::int64_t RowsWritten() const { return rowsWritten; }

private:
    using ValueMap = std::map<std::string, PrefValue, std::less<>>;

    void Set(std::string_view key, PrefValue value);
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
    // Keeps a failing disk from logging an error every frame.
    bool commitFailing = false;
};

}  // namespace Engine
