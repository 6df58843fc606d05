#pragma once
// Today's date as short text, for rules that compare days (the daily rewards store the text of
// the day they were last claimed). The program uses the device clock; tests inject a fixed date.

#include <string>

namespace engine {

class DateProvider {
public:
    virtual ~DateProvider() = default;
    /// Today's local date, e.g. "2026/12/23" (year/month/day, zero-padded).
    virtual std::string TodayShortDate() const = 0;
};

class SystemDateProvider final : public DateProvider {
public:
    std::string TodayShortDate() const override;
};

class FixedDateProvider final : public DateProvider {
public:
    explicit FixedDateProvider(std::string today) : today_(std::move(today)) {}
    void Set(std::string today) { today_ = std::move(today); }
    std::string TodayShortDate() const override { return today_; }

private:
    std::string today_;
};

}  // namespace engine
