#pragma once

#include <string>

#include "engine/platform/HostActivity.h"

namespace Quorvane {

// Calls into the host activity by method name and forgets them: no result, no callback.
// Each call writes its log line first; a host without the method changes nothing.
class AdvertisingSystem {
public:
    static void ADShowTable();
    static void ADShowNative();  ///< The host method is "ShowCpAd".
    static void ShowCpVideoAd();
    static void ADShowNativeCall();
    static void ADShowQuit();
    static void ADShowMoreExciting();
    static void YinSiZhengCe();
    static void Logout();
    static void ADShowAward(const std::string& award);  ///< No log line; the text goes through unchanged.

    // Where the host keeps its activity (the player class and its static field).
    static inline Engine::HostActivity::Settings hostSettings;

private:
    static void Call(const char* logLine, const char* method);
};

}  // namespace Quorvane
