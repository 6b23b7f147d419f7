/*
 * Holds the VM behind JniScope::BridgeVm, which FindClass reads, so Attach must come before a
 * lookup. Detach only clears that pointer and does not stop the VM.
 */
#include "engine/platform/JavaBridge.h"

#include <algorithm>
#include <string>

#include "engine/platform/JniScope.h"

namespace Engine {

bool JavaBridge::Attach(void* javaVm) {
    if (!javaVm)
        return false;
    JniScope::BridgeVm() = static_cast<JavaVM*>(javaVm);
    return true;
}

void JavaBridge::Detach() {
    JniScope::BridgeVm() = nullptr;
}

bool JavaBridge::IsAvailable() {
    return JniScope::BridgeVm() != nullptr;
}

JavaClass JavaBridge::FindClass(std::string_view name) {
    JavaVM* vm = JniScope::BridgeVm();
    if (!vm || name.empty())
        return {};
    JniScope jni(vm);
    if (!jni)
        return {};
    std::string jniName = JniScope::JniName(name);
    // JNI wants slashes between packages, so "android.content.Intent" becomes
    // "android/content/Intent".
    std::replace(jniName.begin(), jniName.end(), '.', '/');
    jclass found = jni.Env()->FindClass(jniName.c_str());
    // A class that is not found raises a Java exception, which ends here as an empty handle.
    if (jni.Threw())
        return {};
    return JavaClass(jni.Keep(found));
}

int JavaBridge::LiveReferences() {
    return JavaRef::Live();
}

}  // namespace Engine
