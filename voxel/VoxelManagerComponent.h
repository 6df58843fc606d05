#pragma once
// The scene component that carries the run's VoxelManager: the first one created registers its
// manager and keeps its scene object across scene changes; a later copy destroys its own scene
// object. It also holds the defaults that QuickSetup gives to voxel objects (material, mesh,
// isolation and destruction settings, fragment parent). The settings are set in the scene.

#include <memory>

#include "engine/base/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "voxel/VoxelManager.h"
#include "voxel/jobs/IsoSettings.h"
#include "voxel/jobs/MeshSettingsObj.h"

namespace Frangor {

struct DynSettings;

class VoxelManagerComponent final : public engine::ComponentOf<VoxelManagerComponent> {
public:
    VoxelManagerComponent() = default;
    /// A copy takes the settings; its own manager registers when the copy is created.
    VoxelManagerComponent(const VoxelManagerComponent& other);

    /// The plain manager (cache, packaged files, standardCollider).
    VoxelManager manager;
    /// The render material of quick-set-up objects: the tint of their mesh holder.
    engine::Color standardMaterial{1.0f, 1.0f, 1.0f, 1.0f};
    std::shared_ptr<MeshSettingsObj> standardMeshSettings;
    std::shared_ptr<Isolation::IsoSettings> standardIsolationSettings;
    std::shared_ptr<DynSettings> standardDynamicSettings;
    engine::ObjectRef fragmentParent;

    /// Registers the manager (and keeps the scene object across scene changes), or destroys
    /// the scene object when another manager is registered.
    void OnCreated() override;
};

}  // namespace Frangor
