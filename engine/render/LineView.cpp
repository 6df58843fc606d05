/*
 * Adds one line to the frame while visible, converting both ends from the object's local space
 * unless they are already world points.
 */
#include "engine/render/LineView.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderFrame.h"

namespace engine {

void LineView::AppendTo(RenderFrame& frame, RenderService&) {
    if (!visible) return;
    LineItem item;
    item.from = worldSpace ? from : Object().LocalToWorldPoint(from);
    item.to = worldSpace ? to : Object().LocalToWorldPoint(to);
    item.color = color;
    item.width = width;
    frame.lines.push_back(item);
}

}  // namespace engine
