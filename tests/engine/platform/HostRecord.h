#pragma once

#include <string>

#include "engine/platform/JavaBridge.h"

namespace PlatformTest {

// What the Java host classes noted down, read through the bridge.
inline Engine::JavaClass RecordingActivity() {
    return Engine::JavaBridge::FindClass("com/quorvane/test/RecordingActivity");
}
inline std::string RecordedString(const char* field) {
    return RecordingActivity().GetStaticStringField(field).value_or("<null>");
}
inline std::string RecordedCalls() {
    return RecordedString("calls");
}
inline int RecordedCallCount() {
    return RecordingActivity().GetStaticIntField("callCount").value_or(-1);
}

// Puts a fresh recording activity where the player class keeps the current one, with nothing noted yet.
inline void InstallActivity() {
    Engine::JavaClass recorder = RecordingActivity();
    recorder.CallStaticVoid("reset");
    recorder.CallStaticVoid("install");
}
inline void UninstallActivity() {
    RecordingActivity().CallStaticVoid("uninstall");
}

}  // namespace PlatformTest
