/*
 * Gets hold of a Java VM and hands it to JavaBridge. A VM already in the process is looked up
 * first; otherwise one is created from an option list built here. Both paths end in
 * JavaBridge::Attach, whose result is returned.
 */
#include "engine/platform/EmbeddedJvm.h"

#include <jni.h>

#include "engine/core/Log.h"
#include "engine/platform/JavaBridge.h"

namespace Engine {

bool EmbeddedJvm::Start(const std::string& classPath, const std::vector<std::string>& options) {
    JavaVM* existing = nullptr;
    jsize count = 0;
    if (JNI_GetCreatedJavaVMs(&existing, 1, &count) == JNI_OK && count > 0)
        return JavaBridge::Attach(existing);

    std::vector<std::string> texts = {"-Djava.class.path=" + classPath,
                                      // The game keeps Ctrl-C and SIGTERM; the VM must not take them over.
                                      "-Xrs"};
    texts.insert(texts.end(), options.begin(), options.end());
    std::vector<JavaVMOption> vmOptions(texts.size());
    // The options point into the strings of `texts`, so that vector must stay alive and unchanged
    // until JNI_CreateJavaVM returns.
    for (size_t i = 0; i < texts.size(); ++i) {
        vmOptions[i].optionString = texts[i].data();
        vmOptions[i].extraInfo = nullptr;
    }
    JavaVMInitArgs init{};
    init.version = JNI_VERSION_1_8;
    init.nOptions = static_cast<jint>(vmOptions.size());
    init.options = vmOptions.data();
    // An option the VM does not know makes creation fail instead of being skipped.
    init.ignoreUnrecognized = JNI_FALSE;

    JavaVM* vm = nullptr;
    void* env = nullptr;
    const jint status = JNI_CreateJavaVM(&vm, &env, &init);
    if (status != JNI_OK) {
        Log::Error("EmbeddedJvm: could not start the Java VM (JNI error " + std::to_string(status) + ")");
        return false;
    }
    return JavaBridge::Attach(vm);
}

}  // namespace Engine
