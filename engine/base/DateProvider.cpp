/*
 * Formats the system clock's local date; localtime_r fills a local struct, so concurrent calls
 * share no result buffer.
 */
#include "engine/base/DateProvider.h"

#include <ctime>

namespace engine {

std::string SystemDateProvider::TodayShortDate() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    const std::size_t size = std::strftime(text, sizeof text, "%Y/%m/%d", &local);
    return std::string(text, size);
}

}  // namespace engine
