/*
 * Converts between UTF-8 bytes and code points. NextCodepoint does the decoding one step at a
 * time, with the caller holding the position, and DecodeUtf8 loops over it; AppendUtf8 goes the
 * other way. Both directions replace values that are not valid code points.
 */
#include "engine/render/Utf8.h"

namespace engine {

// Each true result moves `pos` on by at least one byte, so a loop over it ends on broken input
// too.
bool NextCodepoint(std::string_view text, std::size_t& pos, char32_t& out) {
    if (pos >= text.size()) return false;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        out = lead;
        ++pos;
        return true;
    }
    int length;
    char32_t cp;
    // Smallest value that needs this length; anything below it is an overlong form.
    char32_t minimum;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, cp = lead & 0x07, minimum = 0x10000;
    } else {
        // Continuation byte without a lead, or a lead that can only start overlong/too-large forms.
        out = kReplacementChar;
        ++pos;
        return true;
    }
    std::size_t i = pos + 1;
    for (int k = 1; k < length; ++k, ++i) {
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) {
            // Truncated: the bytes read so far are one broken sequence; the next byte is retried.
            out = kReplacementChar;
            pos = i;
            return true;
        }
        // Each continuation byte adds six bits: C3 A9 gives (3 << 6) | 0x29 = 0xE9.
        cp = (cp << 6) | (byte(i) & 0x3F);
    }
    pos = i;
    // Checked after `pos` has moved, so a complete but invalid sequence is replaced as a whole: E0
    // 80 80 yields 0, below 0x800, and becomes one replacement character.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacementChar;
    out = cp;
    return true;
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    // The byte count is an upper bound, since a code point takes at least one byte.
    out.reserve(text.size());
    std::size_t pos = 0;
    char32_t cp;
    while (NextCodepoint(text, pos, cp))
        out.push_back(cp);
    return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacementChar;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        // U+20AC becomes E2 82 AC: the top four bits, then twice six bits.
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace engine
