#pragma once

#include <jni.h>

namespace PlatformTest {

// Where the build put the compiled Java host classes.
inline constexpr const char* kJavaClasses = QUORVANE_JAVA_CLASSES;

// The one VM of the test process, started before the first test; null if it could not be.
JavaVM* Vm();
// This thread's environment in it.
JNIEnv* Env();

}  // namespace PlatformTest
