#include "engine/io/UserFolders.h"

#include <cstdlib>

namespace Engine {

namespace {

// An absolute folder from `variable`, else `home` under $HOME, else `fallback` in the working folder.
std::string Folder(const char* variable, const char* home, const char* fallback) {
    const char* xdg = std::getenv(variable);
    if (xdg != nullptr && xdg[0] == '/')
        return std::string(xdg) + "/quorvane";
    const char* user = std::getenv("HOME");
    if (user != nullptr && user[0] != '\0')
        return std::string(user) + home;
    return fallback;
}

}  // namespace

std::string UserFolders::Data() {
    return Folder("XDG_DATA_HOME", "/.local/share/quorvane", "./quorvane-data");
}

std::string UserFolders::Cache() {
    return Folder("XDG_CACHE_HOME", "/.cache/quorvane", "./quorvane-cache");
}

}  // namespace Engine
