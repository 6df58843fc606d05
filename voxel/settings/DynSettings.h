#pragma once
// The destruction settings asset shared by destructible voxel objects: which debris a cut makes,
// the templates of the debris pieces, and the fragmenter settings used when a cut brings none.

#include <cstdint>

#include "engine/core/Handle.h"
#include "voxel/jobs/SphereFragmenterData.h"
#include "voxel/jobs/VoxelFragmenterData.h"

namespace Frangor {

enum class DestructionMode : int {
    Remove = 0,                ///< the cut cells vanish
    SingleFragment = 1,        ///< one debris piece of all cut cells
    SphereBasedFragments = 2,  ///< debris pieces grown around random seeds
    VoxelFragment = 3,         ///< single cubes
};

struct DynSettings {
    DestructionMode destructionMode = DestructionMode::SphereBasedFragments;
    /// Debris piece of modes 1 and 2 (carries a voxel object, taken from the object pool).
    engine::ObjectRef fragmentPrefab;
    /// Single cube of mode 3; the MeshView of each copy is tinted with its cell's colour.
    engine::ObjectRef voxelPrefab;
    Fragmenting::SphereFragmenterData defaultSphereSettings;
    Fragmenting::VoxelFragmenterData defaultVoxelSettings;
};

}  // namespace Frangor
