/*
 * Holds the process's one open preference store and forwards the static calls to it. Opening
 * replaces the store, and closing destroys it, which commits what is pending. While none is open,
 * calls reach a separate memory-only store, whose values do not carry over into a store opened
 * later.
 */
#include "engine/prefs/Prefs.h"

#include <cstdlib>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace Engine {

namespace {

std::unique_ptr<PrefStore>& OpenStore() {
    static std::unique_ptr<PrefStore> store;
    return store;
}

const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0' ? value : nullptr;
}

}  // namespace

bool Prefs::Open(const std::string& path) {
    // The old store must commit before the new one opens its file; otherwise reopening the same
    // path could miss changes still pending.
    Close();
    OpenStore() = std::make_unique<PrefStore>(path);
    return OpenStore()->IsPersistent();
}

void Prefs::Close() {
    OpenStore().reset();
}

bool Prefs::IsOpen() {
    return OpenStore() != nullptr;
}

std::string Prefs::DefaultPath() {
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    const char* xdg = NonEmptyEnv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/')
        return std::string(xdg) + "/quorvane/prefs.sqlite3";
    if (const char* home = NonEmptyEnv("HOME"))
        return std::string(home) + "/.local/share/quorvane/prefs.sqlite3";
    return "./prefs.sqlite3";
}

nlohmann::json Prefs::Snapshot() {
    return Store().Snapshot();
}

PrefStore& Prefs::Store() {
    if (OpenStore())
        return *OpenStore();
    static PrefStore memoryOnly;
    static bool warned = false;
    if (!warned) {
        Log::Warning("Prefs: used with no store open; values are kept in memory only");
        warned = true;
    }
    return memoryOnly;
}

}  // namespace Engine
