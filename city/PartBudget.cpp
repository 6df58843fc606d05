#include "city/PartBudget.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "voxel/VoxelObjBase.h"

namespace Tarnok {

void PartBudget::Track(engine::GameObject& part) {
    // Destroyed parts (cut to nothing, or crumbled) have dead handles.
    parts_.erase(std::remove_if(parts_.begin(), parts_.end(),
                                [](const engine::ObjectRef& p) { return p.Get() == nullptr; }),
                 parts_.end());
    if (std::none_of(parts_.begin(), parts_.end(),
                     [&](const engine::ObjectRef& p) { return p.Get() == &part; }))
        parts_.emplace_back(&part);
    const std::size_t allowed = static_cast<std::size_t>(std::max(budget, 1));
    while (parts_.size() > allowed) {
        engine::GameObject* oldest = parts_.front().Get();
        parts_.pop_front();
        if (oldest == nullptr) continue;
        // The voxel object removes itself on its own frame, once no job of it reads the grid:
        // destroying it here could pull the grid from under a cut in flight.
        if (Frangor::VoxelObjBase* voxel = oldest->Get<Frangor::VoxelObjBase>())
            voxel->objectDestructionRequested = true;
        else
            oldest->OwnerEngine().Destroy(oldest);
        ++retired_;
    }
}

std::size_t PartBudget::Lying() const {
    return static_cast<std::size_t>(
        std::count_if(parts_.begin(), parts_.end(),
                      [](const engine::ObjectRef& p) { return p.Get() != nullptr; }));
}

}  // namespace Tarnok
