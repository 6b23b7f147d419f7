/*
 * Sends a log line to the innermost capture, to stderr if its level is high enough, and to the log
 * file if one is open. The three outputs are independent and share file-wide state without
 * locking.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace Engine {

namespace {
Log::Capture* g_capture = nullptr;
std::FILE* g_file = nullptr;
LogLevel g_echoLevel = LogLevel::Info;

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    if (g_capture) {
        g_capture->entries.push_back({level, std::string(text)});
    }
    if (level >= g_echoLevel) {
        // The explicit length is needed because a string_view need not end in a zero byte.
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
    }
    if (g_file) {
        std::fprintf(g_file, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
        // Flushing per line keeps the log readable up to a crash.
        std::fflush(g_file);
    }
}

bool Log::SetFile(const std::string& path) {
    if (g_file) {
        std::fclose(g_file);
        g_file = nullptr;
    }
    if (path.empty())
        return true;
    g_file = std::fopen(path.c_str(), "a");
    return g_file != nullptr;
}

void Log::SetEchoLevel(LogLevel level) {
    g_echoLevel = level;
}

// Captures form a stack through `outer`, so they must end in reverse order of creation.
Log::Capture::Capture() : outer(g_capture) {
    g_capture = this;
}

Log::Capture::~Capture() {
    g_capture = outer;
    // The outer capture saw none of these lines while this one was active, so it receives them
    // now.
    if (outer)
        outer->entries.insert(outer->entries.end(), entries.begin(), entries.end());
}

bool Log::Capture::Contains(LogLevel level, std::string_view text) const {
    for (const LogEntry& e : entries) {
        if (e.level == level && e.text.find(text) != std::string::npos)
            return true;
    }
    return false;
}

int Log::Capture::Count(LogLevel level) const {
    int n = 0;
    for (const LogEntry& e : entries)
        n += e.level == level ? 1 : 0;
    return n;
}

}  // namespace Engine
