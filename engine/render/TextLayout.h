#pragma once
// Lays a (rich) UTF-8 text out into positioned glyphs: colour runs, line breaks at '\n', optional
// wrapping at a width, and horizontal alignment. CPU only; the UI toolkit measures with it and
// the Renderer draws from it.

#include <glm/vec2.hpp>
#include <string_view>
#include <vector>

#include "engine/base/Color.h"
#include "engine/render/Font.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

struct TextStyle {
    float size = 24.0f;  ///< em size in pixels (world units for 3D texts are scaled from this)
    Color color{1, 1, 1, 1};
    TextAlign align = TextAlign::Left;
    /// Wrap lines longer than this (between words, or between any two CJK characters); 0 = never.
    float maxWidth = 0.0f;
    bool richText = true;  ///< parse <color=...> tags
    float lineSpacing = 1.0f;
};

struct LaidGlyph {
    char32_t cp;
    glm::vec2 pen;  ///< pen position on the baseline, from the text box's top-left, +y down
    Color color;
};

struct TextLayout {
    std::vector<LaidGlyph> glyphs;
    glm::vec2 size{0.0f};  ///< widest line by lines * line height
    int lineCount = 0;
    float lineHeight = 0;
    float ascent = 0;
};

TextLayout LayoutText(const Font& font, std::string_view text, const TextStyle& style);
/// Size of the box LayoutText would produce.
glm::vec2 MeasureText(const Font& font, std::string_view text, const TextStyle& style);

}  // namespace engine
