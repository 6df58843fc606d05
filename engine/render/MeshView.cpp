#include "engine/render/MeshView.h"

#include <glm/common.hpp>

#include "engine/core/Engine.h"
#include "engine/render/RenderService.h"

namespace engine {

MeshView::MeshView(const MeshView& other)
    : ComponentOf<MeshView, SceneView>(other),
      tint(other.tint),
      shadowCasting(other.shadowCasting),
      mesh_(other.mesh_) {
}

Bounds MeshView::LocalBounds() const {
    return mesh_ ? mesh_->bounds : Bounds{};
}

Bounds MeshView::WorldBounds() const {
    const Bounds local = LocalBounds();
    const glm::mat4 world = Object().LocalToWorldMatrix();
    const glm::vec3 half = local.size * 0.5f;
    glm::vec3 lo(0.0f), hi(0.0f);
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f,
                             (corner & 4) ? 1.0f : -1.0f);
        const glm::vec3 p = glm::vec3(world * glm::vec4(local.center + sign * half, 1.0f));
        lo = corner == 0 ? p : glm::min(lo, p);
        hi = corner == 0 ? p : glm::max(hi, p);
    }
    return {(lo + hi) * 0.5f, hi - lo};
}

void MeshView::Release() {
    if (!handle_.IsNull()) {
        if (RenderService* service = RenderService::Of(OwnerEngine())) {
            const Renderer* renderer = service->GetRenderer();
            if (renderer != nullptr && renderer == uploadedTo_)
                service->ReleaseMesh(heldData_, heldId_);
        }
    }
    handle_ = {};
    uploadedTo_ = nullptr;
    uploadedData_ = nullptr;
    uploadedId_ = 0;
    heldData_ = nullptr;
    heldId_ = 0;
}

void MeshView::OnDestroyed() {
    Release();
}

void MeshView::AppendTo(RenderFrame& frame, RenderService& service) {
    Renderer* renderer = service.GetRenderer();
    if (renderer == nullptr) return;
    if (!mesh_) {
        Release();
        return;
    }
    // A handle from a renderer that has since been replaced names nothing of the new one.
    if (renderer != uploadedTo_) {
        handle_ = {};
        uploadedData_ = nullptr;
        heldData_ = nullptr;
        uploadedTo_ = renderer;
    }
    const bool changed = mesh_.get() != uploadedData_ || mesh_->id != uploadedId_;
    if (changed && !handle_.IsNull() && !renderer->IsAlive(handle_)) {
        service.ReleaseMesh(heldData_, heldId_);
        handle_ = {};
    }
    if (changed) {
        // Remembering what was tried makes a refused block warn once, not every frame; after a
        // refused re-upload the old content stays on screen. Views showing one block share its
        // upload; a view alone with its upload moves it to the new block in place.
        if (!handle_.IsNull() && service.RekeyMesh(heldData_, heldId_, *mesh_)) {
            heldData_ = mesh_.get();
            heldId_ = mesh_->id;
        } else if (const MeshHandle fresh = service.AcquireMesh(*mesh_); !fresh.IsNull()) {
            if (!handle_.IsNull()) service.ReleaseMesh(heldData_, heldId_);
            handle_ = fresh;
            heldData_ = mesh_.get();
            heldId_ = mesh_->id;
        }
        uploadedData_ = mesh_.get();
        uploadedId_ = mesh_->id;
    }
    if (handle_.IsNull()) return;
    MeshItem item;
    item.mesh = handle_;
    item.world = Object().LocalToWorldMatrix();
    item.tint = tint;
    item.castShadow = shadowCasting != ShadowCasting::Off;
    frame.meshes.push_back(item);
}

}  // namespace engine
