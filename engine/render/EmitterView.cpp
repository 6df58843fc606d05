/*
 * Feeds the object's current pose to one particle emitter through the component callbacks: started
 * and optionally warmed first, stepped after each frame, then drawn.
 */
#include "engine/render/EmitterView.h"

#include "engine/core/Engine.h"

namespace engine {

void EmitterView::SetDesc(EmitterDesc desc) {
    // Read before the assignment below discards the old emitter and its running state.
    const bool emitting = emitter_.Emitting();
    emitter_ = ParticleEmitter(std::move(desc));
    if (emitting) emitter_.Start();
}

EmitterPose EmitterView::Pose() const {
    return {Object().Position(), Object().Rotation()};
}

void EmitterView::OnStart() {
    if (!playOnStart) return;
    emitter_.Start();
    if (warmSeconds > 0.0f) emitter_.Warm(warmSeconds, Pose());
}

void EmitterView::OnAfterFrame() {
    emitter_.Step(static_cast<float>(OwnerEngine().Time().DeltaTime()), Pose());
}

void EmitterView::AppendTo(RenderFrame& frame, RenderService&) {
    emitter_.AppendTo(frame, Pose());
}

}  // namespace engine
