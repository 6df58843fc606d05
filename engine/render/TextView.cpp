/*
 * Copies the component's text settings into a Text3DItem of the frame, placed at the object's
 * position plus the offset; empty text adds nothing.
 */
#include "engine/render/TextView.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderFrame.h"

namespace engine {

void TextView::AppendTo(RenderFrame& frame, RenderService&) {
    if (text.empty()) return;
    Text3DItem item;
    item.position = Object().Position() + offset;
    item.text = text;
    item.height = height;
    item.color = color;
    item.richText = richText;
    item.font = font;
    frame.texts.push_back(std::move(item));
}

}  // namespace engine
