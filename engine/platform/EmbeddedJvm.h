#pragma once

#include <string>
#include <vector>

namespace Engine {

// A Java VM inside this process, for tests and tools that exercise the bridge without a phone. It needs
// libjvm at link time (CMake's JNI::JVM); the game itself never links it, so it starts without a JDK.
class EmbeddedJvm {
public:
    // Creates the VM with `classPath` and extra VM `options` ("-Xcheck:jni") and attaches the bridge to it.
    // A process holds one VM for good: once one exists, this attaches to it and ignores the arguments.
    // False, with an error logged, when no VM could be made.
    static bool Start(const std::string& classPath, const std::vector<std::string>& options = {});
};

}  // namespace Engine
