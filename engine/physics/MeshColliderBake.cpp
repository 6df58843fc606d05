#include "engine/physics/MeshColliderBake.h"

#include "engine/base/MeshData.h"
#include "engine/core/Engine.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/MeshShapeBake.h"
#include "engine/physics/PhysicsService.h"

namespace engine {

MeshColliderBake::MeshColliderBake() : job_(std::make_unique<MeshShapeBakeJob>()) {
}

MeshColliderBake::MeshColliderBake(const MeshColliderBake&) : MeshColliderBake() {
}

MeshColliderBake::~MeshColliderBake() {
    // The job reads its own copies, but its object must outlive the run.
    if (running_ && jobs_ != nullptr && !handle_.IsCompleted()) jobs_->Wait(handle_);
}

bool MeshColliderBake::Start(MeshCollider& collider, std::shared_ptr<const MeshData> mesh) {
    if (mesh == nullptr || !collider.IsAlive() || running_) return false;
    jobs_ = &collider.OwnerEngine().Jobs();
    collider_ = &collider;
    mesh_ = std::move(mesh);
    job_->Prepare(*mesh_, collider.IsConvex());
    handle_ = jobs_->Schedule(*job_);
    running_ = true;
    return true;
}

bool MeshColliderBake::IsCompleted() const {
    return running_ && handle_.IsCompleted();
}

bool MeshColliderBake::Poll() {
    if (!IsCompleted()) return false;
    running_ = false;
    std::shared_ptr<BakedMeshShape> shape = job_->TakeResult();
    if (MeshCollider* collider = collider_.Get()) {
        // Handing the shape over first makes SetMesh take it instead of building one here. A
        // collider whose convex flag changed meanwhile builds its own: the bake would not fit.
        if (shape != nullptr && shape->Convex() == collider->IsConvex()) {
            PhysicsService::Of(collider->OwnerEngine()).World().AdoptBakedShape(std::move(shape));
        }
        collider->SetMesh(std::move(mesh_));
    }
    mesh_.reset();
    collider_ = nullptr;
    return true;
}

}  // namespace engine
