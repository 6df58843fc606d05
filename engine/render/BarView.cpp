/*
 * Turns the component's fields into one BarItem per call, placed at the object's current world
 * position plus the offset.
 */
#include "engine/render/BarView.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/RenderFrame.h"

namespace engine {

void BarView::AppendTo(RenderFrame& frame, RenderService&) {
    BarItem item;
    item.position = Object().Position() + offset;
    item.size = size;
    // The field itself keeps an out-of-range value; 1.3 is drawn as 1.
    item.fill = std::clamp(fill, 0.0f, 1.0f);
    item.fillColor = fillColor;
    item.backColor = backColor;
    frame.bars.push_back(item);
}

}  // namespace engine
