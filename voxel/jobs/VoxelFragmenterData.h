#pragma once
// Settings of the single-cube debris of VoxelFragmenter: held as defaults in an object's
// destruction settings or passed with a destruction.

namespace Frangor::Fragmenting {

struct VoxelFragmenterData {
    float cover = 0.5f;  ///< share of the removed cells that become cubes
};

}  // namespace Frangor::Fragmenting
