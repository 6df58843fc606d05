#pragma once
// The engine's log: info, warning and error lines with the exact texts the game rules give.
// Every line goes to the console (through spdlog) unless a LogCapture is active; tests open a
// LogCapture to read back what was logged and to keep the console quiet. Safe from any thread.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogRecord {
    LogLevel level;
    std::string text;

    bool operator==(const LogRecord&) const = default;
};

class Log {
public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);
};

/// Records every log line written while it exists (the innermost capture gets them) and keeps
/// them off the console. Not copyable; open one per test.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogRecord> Records() const;
    /// Lines of one level, in the order they were written.
    std::vector<std::string> Texts(LogLevel level) const;
    bool Contains(LogLevel level, std::string_view text) const;
    std::size_t Count(LogLevel level) const;
    void Clear();

private:
    friend class Log;
    void Append(LogLevel level, std::string_view text);

    LogCapture* outer_ = nullptr;
    std::vector<LogRecord> records_;
};

}  // namespace engine
