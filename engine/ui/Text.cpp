/*
 * Resolves a string into plain text, colour runs or a draw item; tags are parsed only with
 * richText on.
 */
#include "engine/ui/Text.h"

#include <cmath>

namespace engine {

std::string Text::PlainText() const {
    if (!richText) return text;
    std::string out;
    for (const TextRun& run : ParseRichText(text, color))
        out += run.text;
    return out;
}

std::vector<TextRun> Text::Runs() const {
    if (!richText) return {TextRun{text, color}};
    return ParseRichText(text, color);
}

void Text::Draw(UiDrawList& list, const UiPlacement& placement) const {
    TextStyle style;
    // The size follows the vertical scale, so 36 at scale 0.5 draws at 18; abs keeps a mirrored
    // object's size positive.
    style.size = fontSize * std::abs(placement.scale.y);
    style.color = DrawColor();
    style.align = align;
    style.richText = richText;
    style.lineSpacing = lineSpacing;
    list.AddText(placement.Screen(), text, style, verticalAlign);
}

}  // namespace engine
