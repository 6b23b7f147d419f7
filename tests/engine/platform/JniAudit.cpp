/*
 * Compares the state of the VM before and after a stretch of calls. The constructor takes the
 * baseline and points standard output at a temporary file; Finish restores the output, counts
 * again and words the differences. References are counted by walking the heap roots through JVMTI,
 * so the result does not depend on the bridge's own bookkeeping, which is reported separately.
 */
#include "tests/engine/platform/JniAudit.h"

#include <jvmti.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "engine/platform/JavaBridge.h"
#include "tests/engine/platform/TestVm.h"

namespace PlatformTest {

namespace {

struct RootCounts {
    int local = 0;
    int global = 0;
};

// The walk reports other kinds of roots too, such as threads and system classes, so the JNI kinds
// are picked out here.
jint JNICALL CountRoot(jvmtiHeapReferenceKind kind, const jvmtiHeapReferenceInfo*, jlong, jlong, jlong,
                       jlong*, jlong*, jint, void* userData) {
    auto* counts = static_cast<RootCounts*>(userData);
    if (kind == JVMTI_HEAP_REFERENCE_JNI_LOCAL)
        ++counts->local;
    if (kind == JVMTI_HEAP_REFERENCE_JNI_GLOBAL)
        ++counts->global;
    return 0;  // roots only: the objects behind them need not be walked
}

// Set up on first use and then shared. FollowReferences needs the can_tag_objects capability,
// although nothing is tagged here. Failures abort, because made-up counts could let a test pass.
jvmtiEnv* Tools() {
    static jvmtiEnv* tools = [] {
        jvmtiEnv* env = nullptr;
        if (Vm()->GetEnv(reinterpret_cast<void**>(&env), JVMTI_VERSION_1_2) != JNI_OK)
            std::abort();
        jvmtiCapabilities capabilities{};
        capabilities.can_tag_objects = 1;
        if (env->AddCapabilities(&capabilities) != JVMTI_ERROR_NONE)
            std::abort();
        return env;
    }();
    return tools;
}

// With no starting object given, the walk begins at the heap roots.
RootCounts CountRoots() {
    jvmtiHeapCallbacks callbacks{};
    callbacks.heap_reference_callback = CountRoot;
    RootCounts counts;
    if (Tools()->FollowReferences(0, nullptr, nullptr, &callbacks, &counts) != JVMTI_ERROR_NONE)
        std::abort();
    return counts;
}

// Reports a drop as well as a rise: 3 before and 2 after gives "what 3 -> 2; ".
std::string Grown(const char* what, int before, int after) {
    if (after == before)
        return "";
    return std::string(what) + " " + std::to_string(before) + " -> " + std::to_string(after) + "; ";
}

}  // namespace

JniAudit::JniAudit() {
    const RootCounts roots = CountRoots();
    localRoots = roots.local;
    globalRoots = roots.global;
    handles = Engine::JavaBridge::LiveReferences();
    // Checked JNI prints to standard output; catch it in a file for the length of the audit.
    std::fflush(stdout);
    // The duplicated descriptor keeps the temporary file usable after its stream is closed.
    std::FILE* file = std::tmpfile();
    capture = dup(fileno(file));
    std::fclose(file);
    savedStdout = dup(STDOUT_FILENO);
    dup2(capture, STDOUT_FILENO);
}

// Covers a test that leaves early, for example through a failed ASSERT: standard output must be
// restored even though the report is lost.
JniAudit::~JniAudit() {
    if (savedStdout >= 0)
        Finish();
}

std::string JniAudit::Finish() {
    // Pushes buffered text into the capture file before the descriptor is switched back.
    std::fflush(stdout);
    dup2(savedStdout, STDOUT_FILENO);
    close(savedStdout);
    savedStdout = -1;
    std::string printed;
    char buffer[4096];
    // Both descriptors share one file offset, which stands at the end after writing, so reading
    // has to start over from the beginning.
    lseek(capture, 0, SEEK_SET);
    for (ssize_t n; (n = read(capture, buffer, sizeof buffer)) > 0;)
        printed.append(buffer, static_cast<size_t>(n));
    close(capture);
    capture = -1;

    const RootCounts roots = CountRoots();
    std::string report = Grown("JNI local references", localRoots, roots.local) +
                         Grown("JNI global references", globalRoots, roots.global) +
                         Grown("bridge handles", handles, Engine::JavaBridge::LiveReferences());
    if (Env()->ExceptionCheck())
        report += "an exception is pending; ";
    if (!printed.empty())
        report += "the VM printed: " + printed;
    return report;
}

}  // namespace PlatformTest
