#pragma once

#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json_fwd.hpp>

#include "engine/prefs/PrefStore.h"

namespace Engine {

// The game's preference store; with none open, calls go to a memory-only store so nothing crashes.
class Prefs {
public:
    // Closes any open store, then opens `path`. False when it fell back to memory only.
    static bool Open(const std::string& path);
    // Commits what is pending and closes the store.
    static void Close();
    static bool IsOpen();
    // Under $XDG_DATA_HOME, else $HOME/.local/share, else the working folder.
    static std::string DefaultPath();

    static int GetInt(std::string_view key, int def = 0) { return Store().GetInt(key, def); }
    static float GetFloat(std::string_view key, float def = 0.0f) { return Store().GetFloat(key, def); }
    static std::string GetString(std::string_view key, std::string def = "") {
        return Store().GetString(key, std::move(def));
    }
    static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
    static void AddInt(std::string_view key, int delta) { Store().AddInt(key, delta); }
    static void RaiseInt(std::string_view key, int value) { Store().RaiseInt(key, value); }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    static bool Save() { return Store().Save(); }
    static bool CommitFrame() { return Store().CommitFrame(); }
    // Every key with its typed value, keys sorted; the run summary prints it.
    static nlohmann::json Snapshot();
    // Changes the store holds that have not reached its file (it is locked or cannot be written).
    static int UnsavedCount() { return Store().UnsavedCount(); }
    static bool IsWriteFailing() { return Store().IsWriteFailing(); }
    static std::string WriteError() { return Store().WriteError(); }
    static std::string Path() { return Store().Path(); }

private:
    static PrefStore& Store();
};

}  // namespace Engine
