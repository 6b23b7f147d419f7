/*
 * Hands a text to the host activity when the Java bridge is available and otherwise copies it to
 * the SDL clipboard, where subject and chooser title play no part.
 */
#include "engine/platform/Share.h"

#include <SDL.h>

#include <utility>

#include "engine/platform/JavaBridge.h"
#include "engine/reflect/TypeInfo.h"

namespace Engine {

void Share::Settings::Describe(TypeInfo<Settings>& t) {
    t.Field("host", &Settings::host).Field("shareMethod", &Settings::shareMethod);
}

Share::Share() = default;

Share::Share(Settings settings) : settings(std::move(settings)) {}

Share::Result Share::Text(std::string_view subject, std::string_view text,
                          std::string_view chooserTitle) const {
    if (JavaBridge::IsAvailable()) {
        const HostActivity host(settings.host);
        return {host.Call(settings.shareMethod, {JavaArg(subject), JavaArg(text), JavaArg(chooserTitle)}),
                ""};
    }
    // SDL reads up to a terminating zero, which a string_view need not have.
    const std::string copy(text);
    if (SDL_SetClipboardText(copy.c_str()) != 0)
        return {false, "Could not copy the link to the clipboard"};
    return {true, "Link copied to the clipboard"};
}

}  // namespace Engine
