/*
 * Owns a global reference together with its VM and counts the held ones in g_live. A move empties
 * its source, so a reference is counted down once, by its last owner.
 */
#include "engine/platform/JavaRef.h"

#include <jni.h>

#include <atomic>
#include <utility>

#include "engine/platform/JniScope.h"

namespace Engine {

namespace {
std::atomic<int> g_live{0};
}  // namespace

JavaRef::JavaRef(void* vm, void* ref) : vm(vm), ref(ref) {
    if (ref)
        ++g_live;
}

// The count stays as it is, since the reference only changes owner.
JavaRef::JavaRef(JavaRef&& other) noexcept
    : vm(std::exchange(other.vm, nullptr)), ref(std::exchange(other.ref, nullptr)) {}

JavaRef& JavaRef::operator=(JavaRef&& other) noexcept {
    if (this != &other) {
        // Frees the reference held so far, which would otherwise leak when overwritten.
        Reset();
        vm = std::exchange(other.vm, nullptr);
        ref = std::exchange(other.ref, nullptr);
    }
    return *this;
}

void JavaRef::Reset() {
    if (!ref)
        return;
    // DeleteGlobalRef is allowed with an exception pending, so this also works while a call unwinds.
    if (JNIEnv* env = JniScope::EnvFor(static_cast<JavaVM*>(vm)))
        env->DeleteGlobalRef(static_cast<jobject>(ref));
    ref = nullptr;
    vm = nullptr;
    // Counted down even when no environment was there to delete the reference.
    --g_live;
}

int JavaRef::Live() {
    return g_live.load();
}

}  // namespace Engine
