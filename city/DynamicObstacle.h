#pragma once
// DynamicObstacle: keeps a voxel building's navigation obstacle the size of what is left of it.
// It sits on the building's object next to the NavObstacle; the voxel object points its
// `dynamicObstacle` handle here and calls ResetObstacle after each new mesh, which sets the
// obstacle's box to the bounds of the mesh (`filter`: the building's mesh holder, on the object
// or below it). Both parts are found when the component is created.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "voxel/VoxelObjHooks.h"

namespace engine {
class MeshView;
class NavObstacle;
}  // namespace engine

namespace Tarnok {

class DynamicObstacle final : public engine::ComponentOf<DynamicObstacle>,
                              public Frangor::IDynamicObstacle {
public:
    engine::Ref<engine::NavObstacle> obstacle;
    engine::Ref<engine::MeshView> filter;

    /// Finds `obstacle` on the object and `filter` on it or its children, if not given.
    void OnCreated() override;
    /// Both parts there and a mesh shown: the obstacle box becomes the mesh's bounds, in the
    /// object's space. Otherwise nothing changes.
    void ResetObstacle() override;
};

}  // namespace Tarnok
