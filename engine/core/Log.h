#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

// The engine's debug log: stderr, optionally a file, and captures for tests.
class Log {
public:
    // Developer detail (each swing, each reload, each host call): echoed only when asked for.
    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // Also append every line to `path`; an empty path closes the file. False if it cannot be opened.
    static bool SetFile(const std::string& path);
    // Lines below `level` are not echoed to stderr (captures and the file still get them).
    static void SetEchoLevel(LogLevel level);

    // Collects every line written while it lives; captures nest.
    class Capture {
    public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;

        const std::vector<LogEntry>& Entries() const { return entries; }
        // True when some line at `level` contains `text`.
        bool Contains(LogLevel level, std::string_view text) const;
        int Count(LogLevel level) const;
        void Clear() { entries.clear(); }

    private:
        friend class Log;
        std::vector<LogEntry> entries;
        Capture* outer = nullptr;
    };
};

}  // namespace Engine
