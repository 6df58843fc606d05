#pragma once
// UTF-8 decoding for text drawing and measuring. Malformed input never stops decoding: each
// broken sequence becomes one U+FFFD and decoding resumes at the next byte that can start one.

#include <string>
#include <string_view>

namespace engine {

inline constexpr char32_t kReplacementChar = 0xFFFD;

/// Decodes the code point starting at `pos` and advances `pos` past it. Returns false at the end.
/// Overlong forms, surrogates, values above U+10FFFF, stray continuation bytes and truncated
/// sequences decode as kReplacementChar.
bool NextCodepoint(std::string_view text, std::size_t& pos, char32_t& out);
std::u32string DecodeUtf8(std::string_view text);
/// Appends the UTF-8 form of `cp` (invalid values are written as U+FFFD).
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace engine
