#pragma once
// The base of the view components that put world items into the frame (meshes, lines, particle
// bursts, bars, 3D texts). The RenderService visits every active, enabled one in creation order
// when it builds a frame; derive as `class LineView final : public ComponentOf<LineView,
// SceneView>`.

#include "engine/core/Component.h"

namespace engine {

struct RenderFrame;
class RenderService;

class SceneView : public Component {
public:
    /// Appends this view's items to `frame`. Called only while active and enabled, from the
    /// draw slot of the engine that owns `service`.
    virtual void AppendTo(RenderFrame& frame, RenderService& service) = 0;

protected:
    SceneView() = default;
    SceneView(const SceneView&) = default;
};

}  // namespace engine
