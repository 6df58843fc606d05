/*
 * Splits text with colour tags into runs of one colour each. ParseRichText scans for '<', keeps
 * the open colours on a stack and passes the literal text between tags to Append; ParseColorValue
 * decides whether a tag's value is a colour, and with that whether the tag counts as one. Text is
 * copied only when a tag boundary or the end of the string is reached.
 */
#include "engine/render/RichText.h"

#include <array>
#include <utility>

namespace engine {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void Append(std::vector<TextRun>& runs, std::string_view text, const Color& color) {
    if (text.empty()) return;
    // A tag pair with nothing inside leaves equal colours on both sides, so the texts around it
    // join into one run.
    if (!runs.empty() && runs.back().color == color) {
        runs.back().text.append(text);
        return;
    }
    runs.push_back(TextRun{std::string(text), color});
}

}  // namespace

// `out` is written only on success. Names must match in full and in lower case, while hex digits
// may have either case.
bool ParseColorValue(std::string_view value, Color& out) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    if (!value.empty() && value[0] == '#') {
        const std::string_view hex = value.substr(1);
        if (hex.size() != 3 && hex.size() != 6 && hex.size() != 8) return false;
        std::array<int, 8> d{};
        for (std::size_t i = 0; i < hex.size(); ++i)
            if ((d[i] = HexDigit(hex[i])) < 0) return false;
        if (hex.size() == 3) {
            // A short digit stands for itself doubled: 8 means 0x88, which is 8 * 17 = 136.
            out = {d[0] * 17 / 255.0f, d[1] * 17 / 255.0f, d[2] * 17 / 255.0f, 1.0f};
            return true;
        }
        const auto byte = [&](int i) { return (d[2 * i] * 16 + d[2 * i + 1]) / 255.0f; };
        out = {byte(0), byte(1), byte(2), hex.size() == 8 ? byte(3) : 1.0f};
        return true;
    }
    static const std::pair<std::string_view, Color> kNamed[] = {
        {"red", {1, 0, 0, 1}},           {"green", {0, 0.5f, 0, 1}},
        {"blue", {0, 0, 1, 1}},          {"white", {1, 1, 1, 1}},
        {"black", {0, 0, 0, 1}},         {"yellow", {1, 1, 0, 1}},
        {"cyan", {0, 1, 1, 1}},          {"magenta", {1, 0, 1, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
        {"orange", {1, 0.647f, 0, 1}},
    };
    for (const auto& [name, color] : kNamed) {
        if (name == value) {
            out = color;
            return true;
        }
    }
    return false;
}

std::vector<TextRun> ParseRichText(std::string_view text, Color base) {
    constexpr std::string_view kOpen = "<color=";
    constexpr std::string_view kClose = "</color>";
    std::vector<TextRun> runs;
    // The base colour at the bottom is never popped, since a closing tag needs a stack larger than
    // one; back() is therefore valid throughout.
    std::vector<Color> stack{base};
    // Text from here up to `pos` is pending and belongs to the colour on top of the stack.
    std::size_t literalStart = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] != '<') {
            ++pos;
            continue;
        }
        if (text.substr(pos, kClose.size()) == kClose && stack.size() > 1) {
            Append(runs, text.substr(literalStart, pos - literalStart), stack.back());
            stack.pop_back();
            pos += kClose.size();
            literalStart = pos;
            continue;
        }
        if (text.substr(pos, kOpen.size()) == kOpen) {
            const std::size_t end = text.find('>', pos + kOpen.size());
            Color color;
            if (end != std::string_view::npos &&
                ParseColorValue(text.substr(pos + kOpen.size(), end - pos - kOpen.size()), color)) {
                Append(runs, text.substr(literalStart, pos - literalStart), stack.back());
                // Scaled by the base alpha, not by the enclosing tag's: at a base alpha of 0.5,
                // #ff000080 gets 128 / 255 * 0.5, about 0.25, at any nesting depth.
                color.a *= base.a;
                stack.push_back(color);
                pos = end + 1;
                literalStart = pos;
                continue;
            }
        }
        ++pos;  // not a tag we know: the '<' stays literal text
    }
    Append(runs, text.substr(literalStart), stack.back());
    return runs;
}

}  // namespace engine
