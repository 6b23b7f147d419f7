#pragma once

#include <string>

namespace Engine {

// The folders of the user's own that the game writes to, by the XDG rules (a relative XDG value is
// ignored): never the build's or the assets' folders.
class UserFolders {
public:
    // $XDG_DATA_HOME/quorvane, else $HOME/.local/share/quorvane, else ./quorvane-data.
    static std::string Data();
    // $XDG_CACHE_HOME/quorvane, else $HOME/.cache/quorvane, else ./quorvane-cache.
    static std::string Cache();
};

}  // namespace Engine
