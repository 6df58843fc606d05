#include "engine/base/NumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>

namespace engine::numbers {

namespace {

int Saturate(double whole) {
    if (std::isnan(whole)) return 0;
    if (whole >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (whole <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(whole);
}

// Appends, not operator+: g++ 12 warns falsely (-Wrestrict) on a literal + string here.
void AppendTwoDigits(std::string& out, int value) {
    if (value < 10) out.push_back('0');
    out.append(std::to_string(value));
}

// The shortest round-trip digits of a number in fixed notation.
template <class T>
std::string ShortestFixed(T value) {
    std::array<char, 400> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed);
    return std::string(buffer.data(), result.ptr);
}

// Rounds the written digits of a non-negative number ("2.25") to `decimals` places, a tie
// (exactly 5 and nothing after it) to even or away from zero. Rounding the written digits, not
// the binary value, makes 2.25 and 0.15 round as they read.
std::string RoundDigits(const std::string& digits, int decimals, bool halfEven) {
    decimals = std::max(0, decimals);
    const std::size_t places = static_cast<std::size_t>(decimals);
    const std::size_t dot = digits.find('.');
    const std::string whole = dot == std::string::npos ? digits : digits.substr(0, dot);
    std::string frac = dot == std::string::npos ? std::string() : digits.substr(dot + 1);
    bool up = false;
    if (frac.size() > places) {
        const char next = frac[places];
        const bool rest = frac.find_first_not_of('0', places + 1) != std::string::npos;
        if (next > '5' || (next == '5' && (rest || !halfEven))) {
            up = true;
        } else if (next == '5') {  // an exact tie, to even
            const char last = places > 0 ? frac[places - 1] : whole.back();
            up = (last - '0') % 2 == 1;
        }
    }
    frac.resize(places, '0');
    std::string number = whole;  // every digit, the point left out
    number.append(frac);
    if (up) {
        int i = static_cast<int>(number.size()) - 1;
        for (; i >= 0; --i) {
            char& digit = number[static_cast<std::size_t>(i)];
            if (digit != '9') {
                ++digit;
                break;
            }
            digit = '0';
        }
        if (i < 0) number.insert(number.begin(), '1');
    }
    const std::size_t wholeCount = number.size() - places;
    std::string out = number.substr(0, wholeCount);
    if (places > 0) {
        out.push_back('.');
        out.append(number, wholeCount, std::string::npos);
    }
    return out;
}

}  // namespace

int RoundHalfEven(double value) {
    return Saturate(std::nearbyint(value));  // the default rounding mode is to nearest, even
}

double RoundHalfEven(double value, int decimals) {
    if (!std::isfinite(value)) return value;
    const std::string text = RoundDigits(ShortestFixed(std::abs(value)), decimals, true);
    double out = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), out);
    return value < 0.0 ? -out : out;
}

int Truncate(double value) {
    return Saturate(std::trunc(value));
}

int Ceil(double value) {
    return Saturate(std::ceil(value));
}

std::string MinutesSeconds(double seconds) {
    const int whole = std::max(0, Truncate(seconds));
    std::string out = std::to_string(whole / 60);
    out.push_back(':');
    AppendTwoDigits(out, whole % 60);
    return out;
}

std::string MinutesSecondsPadded(double seconds) {
    const int whole = std::max(0, Truncate(seconds));
    std::string out;
    AppendTwoDigits(out, whole / 60);
    out.push_back(':');
    AppendTwoDigits(out, whole % 60);
    return out;
}

std::string Fixed(float value, int decimals) {
    if (!std::isfinite(value)) return DefaultText(value);
    std::string out = RoundDigits(ShortestFixed(std::abs(value)), decimals, false);
    const bool zero = out.find_first_not_of("0.") == std::string::npos;
    if (value < 0.0f && !zero) out.insert(out.begin(), '-');
    return out;
}

std::string Shortest(float value) {
    if (!std::isfinite(value)) return DefaultText(value);
    if (value == 0.0f) return "0";
    return ShortestFixed(value);
}

std::string DefaultText(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0.0f ? "Infinity" : "-Infinity";
    if (value == 0.0f) return "0";
    std::array<char, 64> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%.7G", static_cast<double>(value));
    // %G already writes the exponent with a sign and at least two digits (E+07, E-05).
    return std::string(buffer.data());
}

}  // namespace engine::numbers
