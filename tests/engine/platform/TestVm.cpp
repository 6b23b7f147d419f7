#include "tests/engine/platform/TestVm.h"

#include <gtest/gtest.h>

#include "engine/platform/EmbeddedJvm.h"

namespace PlatformTest {

namespace {

// A process can create its JVM only once, so every test of the program shares this one.
class TestVmEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // Checked JNI turns misuse (a call with an exception pending, a bad reference) into printed
        // complaints or a crash, which the audits of the tests then see.
        ASSERT_TRUE(Engine::EmbeddedJvm::Start(kJavaClasses, {"-Xcheck:jni"}));
    }
};

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new TestVmEnvironment);

}  // namespace

JavaVM* Vm() {
    JavaVM* vm = nullptr;
    jsize count = 0;
    if (JNI_GetCreatedJavaVMs(&vm, 1, &count) != JNI_OK || count == 0)
        return nullptr;
    return vm;
}

JNIEnv* Env() {
    JavaVM* vm = Vm();
    void* env = nullptr;
    if (!vm || vm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK)
        return nullptr;
    return static_cast<JNIEnv*>(env);
}

}  // namespace PlatformTest
