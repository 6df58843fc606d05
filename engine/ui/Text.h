#pragma once
// Text: a string shown in its rectangle, wrapped at the rectangle's width and aligned in it,
// with rich-text colour tags ("<color=#ff0000>红</color>") when richText is on. The font size is
// in canvas units and scales with the canvas. Tests read `text` (as set) or PlainText() (tags
// removed). Unlike other graphics a Text lets pointers through unless raycastTarget is set, so
// labels never steal presses from what lies under them.

#include <string>
#include <vector>

#include "engine/render/RichText.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Text final : public ComponentOf<Text, Graphic> {
public:
    Text() { raycastTarget = false; }

    std::string text;
    float fontSize = 36.0f;
    TextAlign align = TextAlign::Left;
    VerticalAlign verticalAlign = VerticalAlign::Middle;
    bool richText = true;
    float lineSpacing = 1.0f;

    /// The text without its colour tags (the text itself when richText is off).
    std::string PlainText() const;
    /// Colour runs as drawn.
    std::vector<TextRun> Runs() const;

    void Draw(UiDrawList& list, const UiPlacement& placement) const override;
};

}  // namespace engine
