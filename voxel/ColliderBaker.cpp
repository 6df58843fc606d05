/*
 * Runs one collision bake at a time through a helper: BakeCollider starts it, isCompleted is
 * polled, and FinishBaking passes the result on and forgets the mesh and collider. DisposeAll
 * drops the helper itself, and the next BakeCollider makes a new one.
 */
#include "voxel/ColliderBaker.h"

#include "engine/physics/Colliders.h"

namespace Frangor {

ColliderBaker::ColliderBaker() : handle_(std::make_unique<engine::MeshColliderBake>()) {
}

ColliderBaker::~ColliderBaker() {
    Dispose();
}

void ColliderBaker::BakeCollider(engine::MeshCollider* mc,
                                 std::shared_ptr<const engine::MeshData> m) {
    if (mc == nullptr || m == nullptr) return;
    if (handle_ == nullptr) handle_ = std::make_unique<engine::MeshColliderBake>();
    collider = mc;
    mesh = m;
    bakeJob.bakeInfo = {m->id, mc->IsConvex()};
    // Moved last: the id and the member copy above still need the pointer.
    handle_->Start(*mc, std::move(m));
}

bool ColliderBaker::isCompleted() const {
    return handle_ == nullptr || !handle_->IsRunning() || handle_->IsCompleted();
}

void ColliderBaker::FinishBaking() {
    // The helper gives the mesh only to a collider that is still alive.
    if (handle_ != nullptr) handle_->Poll();
    mesh.reset();
    collider = nullptr;
}

void ColliderBaker::DisposeAll() {
    handle_.reset();
    mesh.reset();
    collider = nullptr;
}

}  // namespace Frangor
