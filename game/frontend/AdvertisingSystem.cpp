/*
 * Passes requests from the game to the host activity by method name. The methods without an
 * argument go through Call, which logs first. A HostActivity is built from the shared hostSettings
 * for each request, so changed settings apply from the next one.
 */
#include "game/frontend/AdvertisingSystem.h"

#include "engine/core/Log.h"

namespace Quorvane {

void AdvertisingSystem::Call(const char* logLine, const char* method) {
    Engine::Log::Debug(logLine);
    Engine::HostActivity(hostSettings).Call(method);  // Failures are the host's; the game carries on.
}

void AdvertisingSystem::ADShowTable() {
    Call("ADShowTable", "ADShowTable");
}
void AdvertisingSystem::ADShowNative() {
    Call("ADShowNative---", "ShowCpAd");
}
void AdvertisingSystem::ShowCpVideoAd() {
    Call("ShowCpVideoAd---", "ShowCpVideoAd");
}
void AdvertisingSystem::ADShowNativeCall() {
    Call("ADShowNativeCall", "ADShowNativeCall");
}
void AdvertisingSystem::ADShowQuit() {
    Call("ADShowQuit", "ADShowQuit");
}
void AdvertisingSystem::ADShowMoreExciting() {
    Call("ADShowMoreExciting", "ADShowMoreExciting");
}
void AdvertisingSystem::YinSiZhengCe() {
    Call("YinSiZhengCe", "YinSiZhengCe");
}
void AdvertisingSystem::Logout() {
    Call("Logout", "Logout");
}

// Goes to the host directly because Call has no parameter for an argument.
void AdvertisingSystem::ADShowAward(const std::string& award) {
    Engine::HostActivity(hostSettings).Call("ADShowAward", award);
}

}  // namespace Quorvane
