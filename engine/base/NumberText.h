#pragma once
// NumberText: the number and text rules game screens use, in one place: rounding half to even,
// truncation toward zero, ceiling, clock texts ("m:ss", "mm:ss"), fixed decimals, the shortest
// decimal form of a float and the default float text. Screens and rules call these instead of
// writing their own casts and formats, so a 2.5 shows the same everywhere.
//
// Integer results saturate at the int range; NaN gives 0.

#include <string>

namespace engine::numbers {

/// Nearest whole number, halves to the even neighbour: 2.5 -> 2, 3.5 -> 4, -2.5 -> -2.
int RoundHalfEven(double value);
/// Rounded to `decimals` places, ties to even on the decimal digits (2.25 -> 2.2 at 1 place).
double RoundHalfEven(double value, int decimals);
/// Whole part, toward zero: 2.9 -> 2, -2.9 -> -2.
int Truncate(double value);
/// Smallest whole number not below: 2.1 -> 3, -2.9 -> -2.
int Ceil(double value);

/// Whole seconds (truncated, negatives as 0) as minutes ":" two-digit seconds: 65.4 -> "1:05",
/// 300 -> "5:00", 9.9 -> "0:09".
std::string MinutesSeconds(double seconds);
/// The same with two-digit minutes: 240.8 -> "04:00", 9 -> "00:09".
std::string MinutesSecondsPadded(double seconds);

/// Exactly `decimals` places, halves away from zero on the shortest decimal form of the
/// float: 2.25 -> "2.3" at 1 place, 0.05 -> "0.1".
std::string Fixed(float value, int decimals);
/// The fewest decimal digits that read back as the same float, never in exponent form:
/// 0.1 -> "0.1", 1/3 -> "0.33333334", 100 -> "100", 1e-5 -> "0.00001".
std::string Shortest(float value);
/// The default text of a float: seven significant digits, trailing zeros dropped, exponent form
/// (E+XX / E-XX) below 1E-05 and from 1E+07 on: 87.5 -> "87.5", 1/3 -> "0.3333333",
/// 1e7 -> "1E+07", 0.00001 -> "1E-05"; "NaN", "Infinity", "-Infinity".
std::string DefaultText(float value);

}  // namespace engine::numbers
