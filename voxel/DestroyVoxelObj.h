#pragma once
// Sits on pooled debris templates: each time a copy is activated it schedules its own return to
// the object pool after a random delay between 1 and `destroyTime` seconds of game time.
// Deactivating the copy first (back in the pool by other means) cancels the pending return.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TimerQueue.h"

namespace Frangor {

class DestroyVoxelObj final : public engine::ComponentOf<DestroyVoxelObj> {
public:
    float destroyTime = 2.0f;
    /// Kept for the templates that set it; not read.
    engine::ObjectRef voxelObj;

    void OnEnabled() override;
    void OnDisabled() override;
    /// Gives the node back to the pool.
    void Recycle();

private:
    engine::TimerHandle pending_;
};

}  // namespace Frangor
