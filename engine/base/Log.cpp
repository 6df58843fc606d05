/*
 * Sends each line either to the innermost LogCapture or to spdlog. Active captures form a stack
 * linked through outer_, and one mutex guards both the stack and the captures' records. Write
 * holds it until the line is delivered, so a capture cannot finish its destructor body in between.
 */
#include "engine/base/Log.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <mutex>

namespace engine {
namespace {

// The log is the one process-wide service of the platform: lines may come from any thread.
std::mutex& LogMutex() {
    // Built on first use, so logging also works while other files' static objects are being
    // constructed.
    static std::mutex mutex;
    return mutex;
}

LogCapture*& InnermostCapture() {
    static LogCapture* capture = nullptr;
    return capture;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    std::lock_guard lock(LogMutex());
    if (LogCapture* capture = InnermostCapture()) {
        capture->Append(level, text);
        return;
    }
    switch (level) {
        case LogLevel::Info:
            spdlog::info("{}", text);
            break;
        case LogLevel::Warning:
            spdlog::warn("{}", text);
            break;
        case LogLevel::Error:
            spdlog::error("{}", text);
            break;
    }
}

LogCapture::LogCapture() {
    std::lock_guard lock(LogMutex());
    outer_ = InnermostCapture();
    InnermostCapture() = this;
}

LogCapture::~LogCapture() {
    std::lock_guard lock(LogMutex());
    // Puts the enclosing capture back, which requires captures to end in the reverse order of
    // their creation.
    InnermostCapture() = outer_;
}

// Takes no lock because Write already holds the mutex, which is not recursive.
void LogCapture::Append(LogLevel level, std::string_view text) {
    records_.push_back({level, std::string(text)});
}

std::vector<LogRecord> LogCapture::Records() const {
    std::lock_guard lock(LogMutex());
    // The copy is made under the lock, so the caller can read it while other threads log.
    return records_;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::lock_guard lock(LogMutex());
    std::vector<std::string> texts;
    for (const LogRecord& record : records_) {
        if (record.level == level) texts.push_back(record.text);
    }
    return texts;
}

// Matches the whole text, not a part of it.
bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    std::lock_guard lock(LogMutex());
    return std::any_of(records_.begin(), records_.end(), [&](const LogRecord& record) {
        return record.level == level && record.text == text;
    });
}

std::size_t LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(LogMutex());
    return static_cast<std::size_t>(std::count_if(
        records_.begin(), records_.end(), [&](const LogRecord& r) { return r.level == level; }));
}

void LogCapture::Clear() {
    std::lock_guard lock(LogMutex());
    records_.clear();
}

}  // namespace engine
