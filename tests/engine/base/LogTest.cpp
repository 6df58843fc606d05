/*
 * Checks that LogCapture takes over the log lines written while it lives, in order and with their
 * levels. Captures nest: the newest one receives the lines, and the one before it resumes when
 * that is destroyed.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/base/Log.h"

namespace engine {
namespace {

TEST(LogCapture, RecordsLinesInOrderWithTheirLevels) {
    LogCapture capture;
    Log::Info("one");
    Log::Warning("two");
    Log::Error("三");
    const std::vector<LogRecord> expected = {
        {LogLevel::Info, "one"}, {LogLevel::Warning, "two"}, {LogLevel::Error, "三"}};
    EXPECT_EQ(capture.Records(), expected);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "two"));
    // The text was logged as a warning, so a search must match the level as well as the text.
    EXPECT_FALSE(capture.Contains(LogLevel::Info, "two"));
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
}

TEST(LogCapture, InnermostCaptureTakesTheLinesAndTheOuterOneResumes) {
    LogCapture outer;
    {
        LogCapture inner;
        Log::Info("inner");
        EXPECT_EQ(inner.Texts(LogLevel::Info), std::vector<std::string>{"inner"});
    }
    Log::Info("outer");
    // The inner line must not turn up here, neither while it was logged nor afterwards.
    EXPECT_EQ(outer.Texts(LogLevel::Info), std::vector<std::string>{"outer"});
}

TEST(LogCapture, TakesLinesFromOtherThreads) {
    LogCapture capture;
    std::thread a([] {
        for (int i = 0; i < 100; ++i)
            Log::Info("a");
    });
    std::thread b([] {
        for (int i = 0; i < 100; ++i)
            Log::Warning("b");
    });
    // Both threads must have finished before the lines are counted; 100 of each level shows that
    // none was lost.
    a.join();
    b.join();
    EXPECT_EQ(capture.Count(LogLevel::Info), 100u);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 100u);
}

}  // namespace
}  // namespace engine
