#pragma once

// Stops a debug build at the first misuse of an engine call, naming the file, the line, the
// condition and what was wrong; release builds neither evaluate nor check the condition.
#ifdef NDEBUG
#define QUORVANE_ASSERT(condition, why) static_cast<void>(sizeof((condition) ? 1 : 0))
#else
#define QUORVANE_ASSERT(condition, why) \
    ((condition) ? static_cast<void>(0) : ::Engine::AssertionFailed(__FILE__, __LINE__, #condition, why))
#endif

namespace Engine {

// Writes the failure to the log (and so stderr) and aborts.
[[noreturn]] void AssertionFailed(const char* file, int line, const char* condition, const char* why);

}  // namespace Engine
