#pragma once
// Rich-text colour tags in UI and 3D texts: "<color=#ff0000>red</color> plain". The parser turns a
// tagged string into runs of plain text with one colour each; text layout draws the runs.
//
// Accepted: <color=#rrggbb>, <color=#rrggbbaa>, <color=#rgb>, the names red, green, blue, white,
// black, yellow, cyan, magenta, grey/gray, orange, the value optionally in double quotes; tags
// nest. A tag that does not parse, or a </color> with nothing open, is kept as literal text; a tag
// left open colours the rest of the string. The base colour's alpha scales every run's alpha.

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Color.h"

namespace engine {

struct TextRun {
    std::string text;  ///< UTF-8, tags removed
    Color color;

    bool operator==(const TextRun&) const = default;
};

/// Runs in order; adjacent runs of equal colour are merged and empty runs dropped.
std::vector<TextRun> ParseRichText(std::string_view text, Color base);
/// Parses "#rgb", "#rrggbb", "#rrggbbaa" or a colour name; false when it is none of them.
bool ParseColorValue(std::string_view value, Color& out);

}  // namespace engine
