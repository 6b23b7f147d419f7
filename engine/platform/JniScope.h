#pragma once

// Private to engine/platform: with the .cpp files, the only place that sees jni.h.

#include <jni.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/JavaArg.h"
#include "engine/platform/JavaRef.h"

namespace Engine {

// One bridge operation: this thread's JNI environment and a local frame that frees every local reference
// the operation made, whichever way it leaves; a Java exception still pending then is cleared, unseen.
class JniScope {
public:
    // `vm` is a JavaVM*; `args` are the arguments the operation will pass, so the frame is large enough.
    explicit JniScope(void* vm, const std::vector<JavaArg>& args = {});
    ~JniScope();
    JniScope(const JniScope&) = delete;
    JniScope& operator=(const JniScope&) = delete;

    explicit operator bool() const { return env != nullptr; }
    JNIEnv* Env() const { return env; }

    // True when the last JNI call threw; the exception is cleared at once.
    bool Threw() const;
    // A global reference to `local` owned by the returned handle (empty for null).
    JavaRef Keep(jobject local) const;

    // Exact conversions through UTF-16, never through NewStringUTF's modified UTF-8.
    jstring NewString(std::string_view utf8) const;
    std::optional<std::string> ReadString(jstring text) const;

    // `args` as JNI values; false (nothing pending) when one could not be made.
    bool Marshal(const std::vector<JavaArg>& args, std::vector<jvalue>& out) const;

    // Only the public surface of a host class is the game's to call.
    bool IsPublic(jclass owner, jmethodID method, bool isStatic) const;
    // Finds the public method `name` of `owner` whose parameters are exactly the kinds of `args` and that
    // returns `result`, and marshals the arguments into `values`; null when either fails.
    jmethodID PrepareCall(jclass owner, std::string_view name, const std::vector<JavaArg>& args,
                          std::string_view result, bool isStatic, std::vector<jvalue>& values) const;

    // `utf8` in the modified UTF-8 that JNI lookups take.
    static std::string JniName(std::string_view utf8);

    // This thread's environment in `vm`, attaching the thread on its first call; null without a VM.
    static JNIEnv* EnvFor(JavaVM* vm);
    // The VM the bridge works with; null while there is none.
    static JavaVM*& BridgeVm();

private:
    JNIEnv* env = nullptr;
};

}  // namespace Engine
