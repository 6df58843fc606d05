/*
 * Passes a component's requests on to its owner object and that object's engine, so the calls
 * here, SetEnabled aside, need the owner that Engine::Attach sets.
 */
#include "engine/core/Component.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"

namespace engine {

Component::~Component() = default;

ObjectRef Component::ObjectHandle() const {
    return owner_->Handle();
}

Engine& Component::OwnerEngine() const {
    return owner_->OwnerEngine();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before Attach, as in a constructor, just the flag changes; Refresh reads it later. Templates
    // run no hooks, so they skip Refresh.
    if (owner_ != nullptr) owner_->OwnerEngine().TouchTree();
    if (owner_ != nullptr && !owner_->IsTemplate()) owner_->OwnerEngine().Refresh(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!alive_ || !owner_->ActiveInHierarchy()) {
        Log::Warning("Routine not started: object '" + owner_->Name() + "' is inactive");
        return {};
    }
    return owner_->OwnerEngine().Routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle handle) {
    owner_->OwnerEngine().Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    owner_->OwnerEngine().Routines().StopAll(this);
}

}  // namespace engine
