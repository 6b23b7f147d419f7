#pragma once

#include <string>
#include <string_view>

#include "engine/platform/HostActivity.h"
#include "engine/reflect/TypeInfoFwd.h"

namespace Engine {

// Shares a text (the game's store link). With a VM a host activity method opens the system's share
// sheet; on desktop the text goes to the clipboard and the caller gets a line to show on screen.
class Share {
public:
    struct Settings {
        HostActivity::Settings host;  ///< Where the current activity lives.
        std::string shareMethod =
            "ShareText";  ///< Its public void (String subject, String text, String title).

        static void Describe(TypeInfo<Settings>& t);
    };

    struct Result {
        bool delivered = false;  ///< The host took it, or the clipboard holds the text.
        std::string message;     ///< What to show the player; empty when the host's sheet speaks for itself.
    };

    Share();
    explicit Share(Settings settings);

    // The clipboard needs SDL's video subsystem; without it (headless) the result says it failed.
    Result Text(std::string_view subject, std::string_view text, std::string_view chooserTitle) const;

    const Settings& GetSettings() const { return settings; }

private:
    Settings settings;
};

}  // namespace Engine
