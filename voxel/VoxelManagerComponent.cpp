/*
 * Ties one voxel manager to a scene object: copying takes over settings and file sources, while
 * creation either registers the manager and keeps the object, or destroys the object.
 */
#include "voxel/VoxelManagerComponent.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace Frangor {

VoxelManagerComponent::VoxelManagerComponent(const VoxelManagerComponent& other)
    : ComponentOf(other),
      standardMaterial(other.standardMaterial),
      standardMeshSettings(other.standardMeshSettings),
      standardIsolationSettings(other.standardIsolationSettings),
      standardDynamicSettings(other.standardDynamicSettings),
      fragmentParent(other.fragmentParent) {
    // The cache and the reader flag are left out, so a copy starts with no parsed models.
    manager.standardCollider = other.manager.standardCollider;
    manager.packagedFiles = other.manager.packagedFiles;
    manager.resources = other.manager.resources;
    manager.packagedDataFolder = other.manager.packagedDataFolder;
}

void VoxelManagerComponent::OnCreated() {
    if (manager.OnCreated()) {
        Object().KeepAcrossScenes();
    } else {
        OwnerEngine().Destroy(&Object());
    }
}

}  // namespace Frangor
