#pragma once

namespace Engine {

class JniScope;

// Owns one JNI global reference and frees it exactly once, through the VM that made it. Move-only.
// The handles are opaque so no game header needs jni.h.
class JavaRef {
public:
    JavaRef() = default;
    ~JavaRef() { Reset(); }
    JavaRef(JavaRef&& other) noexcept;
    JavaRef& operator=(JavaRef&& other) noexcept;
    JavaRef(const JavaRef&) = delete;
    JavaRef& operator=(const JavaRef&) = delete;

    // Frees the reference now; later calls do nothing.
    void Reset();
    explicit operator bool() const { return ref != nullptr; }
    // The jobject and the JavaVM* behind the handle.
    void* Get() const { return ref; }
    void* Vm() const { return vm; }

    // Global references held by all JavaRefs of the process right now.
    static int Live();

private:
    friend class JniScope;
    JavaRef(void* vm, void* ref);

    void* vm = nullptr;
    void* ref = nullptr;
};

}  // namespace Engine
