/*
 * Logs a failed assertion as one line with its place, condition and reason, then aborts the
 * process.
 */
#include "engine/core/Assert.h"

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace Engine {

void AssertionFailed(const char* file, int line, const char* condition, const char* why) {
    Log::Error(std::string(file) + ":" + std::to_string(line) + ": assertion failed: " + condition + ": " +
               why);
    std::abort();
}

}  // namespace Engine
