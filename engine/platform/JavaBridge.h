#pragma once

#include <string_view>

#include "engine/platform/JavaClass.h"

namespace Engine {

// The game's way into the Android runtime: classes by name, their static fields, new objects and calls
// by method name (JavaClass, JavaObject). A desktop build has no VM: then every lookup gives an empty
// handle and every call returns false, quietly (tests make one with EmbeddedJvm). Main thread; a thread
// that calls in is attached for good.
class JavaBridge {
public:
    // Uses the host's VM (the Android runtime hands it to the game's library when it loads). `javaVm` is
    // the host's JavaVM*, kept opaque so no game header needs jni.h. False for null.
    static bool Attach(void* javaVm);
    // Stops using the VM; handles still held free their references through it as they go.
    static void Detach();
    static bool IsAvailable();

    // The class `name`, with slashes or dots ("android/content/Intent", "android.content.Intent").
    static JavaClass FindClass(std::string_view name);

    // Global references held by the game's handles right now; 0 when nothing is held.
    static int LiveReferences();
};

}  // namespace Engine
