/*
 * Checks an address and then passes it to the installed handler or, without one, to SDL. Open
 * rejects whatever IsAllowed refuses before either sees it, and log lines show the address through
 * Printable.
 */
#include "engine/platform/UrlOpener.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/core/Log.h"

namespace Engine {

namespace {

// A function-local static is built on first use, so SetHandler works even during static
// initialisation.
UrlOpener::Handler& CurrentHandler() {
    static UrlOpener::Handler handler;
    return handler;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               // std::tolower is undefined for negative values, which a plain char can have, hence
               // the casts.
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

bool IsControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes from 0x80 up pass, so UTF-8 text in an address is not refused.
    return byte < 0x20 || byte == 0x7F;
}

// The address as it may appear in the log: control characters would forge lines.
std::string Printable(std::string_view url) {
    std::string out(url);
    std::replace_if(out.begin(), out.end(), IsControl, '?');
    return out;
}

bool SystemOpen(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0)
        return true;
    Log::Warning("UrlOpener: could not open '" + Printable(url) + "': " + SDL_GetError());
    return false;
}

}  // namespace

bool UrlOpener::IsAllowed(std::string_view url) {
    if (std::any_of(url.begin(), url.end(), IsControl))
        return false;
    for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
        if (!StartsWithNoCase(url, scheme))
            continue;
        const std::string_view rest = url.substr(scheme.size());
        return !rest.empty() && rest.front() != '/' && rest.front() != '?' && rest.front() != '#';
    }
    // The prefix has 7 characters, so a bare "mailto:" fails.
    return StartsWithNoCase(url, "mailto:") && url.size() > 7;
}

bool UrlOpener::Open(std::string_view url) {
    if (!IsAllowed(url)) {
        Log::Warning("UrlOpener: only http, https and mailto addresses open, not '" + Printable(url) + "'");
        return false;
    }
    const std::string text(url);
    const Handler& handler = CurrentHandler();
    return handler ? handler(text) : SystemOpen(text);
}

void UrlOpener::SetHandler(Handler handler) {
    CurrentHandler() = std::move(handler);
}

}  // namespace Engine
