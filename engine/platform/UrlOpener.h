#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Engine {

// Opens web and mail addresses in the system's handler (SDL_OpenURL: no shell ever sees the text).
// Only http://, https:// and mailto: addresses are opened.
class UrlOpener {
public:
    using Handler = std::function<bool(const std::string& url)>;

    // An http or https address with a host, or a mailto address with a recipient part; no control characters.
    static bool IsAllowed(std::string_view url);
    // False, with a warning, for an address that is not allowed or that the handler could not open.
    static bool Open(std::string_view url);
    // Replaces the system handler (tests, runs that must not start a browser); empty restores it.
    static void SetHandler(Handler handler);
};

}  // namespace Engine
