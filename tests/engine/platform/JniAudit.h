#pragma once

#include <string>

namespace PlatformTest {

// Watches a stretch of bridge calls for what they leave behind: JNI local and global references (counted
// by the VM itself, through JVMTI), handles still alive, an exception still pending, and anything checked
// JNI printed about misuse. Lives on the stack around the calls.
class JniAudit {
public:
    JniAudit();
    ~JniAudit();
    JniAudit(const JniAudit&) = delete;
    JniAudit& operator=(const JniAudit&) = delete;

    // Empty when the calls left nothing behind; otherwise what they left, in words.
    std::string Finish();

private:
    int localRoots = 0;
    int globalRoots = 0;
    int handles = 0;
    int savedStdout = -1;
    int capture = -1;
};

}  // namespace PlatformTest
