/*
 * Converts widget boxes from bottom-left to top-left coordinates and appends them as quads or
 * texts to a vector held by reference, in call order. Both add calls drop fully transparent items
 * and stamp the current `clip` on the rest, so a clip must be set before the call. A graphic's own
 * colour passes through DrawColor, which multiplies in a control's tint.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"

namespace engine {

// The box's top edge becomes y: on a screen 1080 high, y 100..300 gives top 780 and height 200.
ScreenRect UiDrawList::ToRenderRect(const UiBounds& screen) const {
    return {screen.min.x, screenSize_.y - screen.max.y, screen.max.x - screen.min.x,
            screen.max.y - screen.min.y};
}

void UiDrawList::AddQuad(const UiBounds& screen, Color color, const std::string& picture,
                         FillMethod fill, float fillAmount, bool fillReverse) {
    const glm::vec2 extent = screen.Size();
    if (color.a <= 0.0f || extent.x <= 0.0f || extent.y <= 0.0f) return;
    ScreenQuad quad;
    quad.rect = ToRenderRect(screen);
    quad.color = color;
    if (!picture.empty() && assets_ != nullptr) quad.texture = assets_->Picture(picture);
    quad.fill = fill;
    quad.fillAmount = fillAmount;
    quad.fillReverse = fillReverse;
    if (clip) quad.clip = ToRenderRect(*clip);
    out_.push_back(quad);
}

void UiDrawList::AddText(const UiBounds& screen, const std::string& text, TextStyle style,
                         VerticalAlign verticalAlign) {
    if (text.empty() || style.color.a <= 0.0f) return;
    const ScreenRect box = ToRenderRect(screen);
    style.maxWidth = box.width;
    ScreenText item;
    item.position = {box.x, box.y};
    if (verticalAlign != VerticalAlign::Top && assets_ != nullptr) {
        // Needs maxWidth set first, since wrapping decides the height. Text taller than its box
        // gives a negative spare, so Middle starts above the box.
        const float height = assets_->MeasureText(text, style).y;
        const float spare = box.height - height;
        item.position.y += verticalAlign == VerticalAlign::Middle ? spare * 0.5f : spare;
    }
    item.text = text;
    item.style = style;
    if (clip) item.clip = ToRenderRect(*clip);
    out_.push_back(std::move(item));
}

Color Graphic::DrawColor() const {
    const Selectable* selectable = Get<Selectable>();
    if (selectable == nullptr) return color;
    const Color tint = selectable->CurrentTint();
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
}

}  // namespace engine
