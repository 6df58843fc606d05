#pragma once
// The isolation settings asset shared by isolated voxel objects: whether cut-off parts are
// removed or turned into falling fragment objects, and which small parts are dropped.

#include <string>

namespace Frangor::Isolation {

enum class IsolationMode : int {
    None = 0,      ///< no isolation
    Remove = 1,    ///< cut-off cells are emptied
    Fragment = 2,  ///< emptied and turned into fragment objects
};

struct IsoSettings {
    IsolationMode isolationMode = IsolationMode::Fragment;
    /// Run one isolation when the object starts.
    bool runIsolationOnStart = true;
    /// Name of the object template spawned per cut-off component; it carries a voxel object.
    /// The object layer resolves it to its template.
    std::string isolationFragmentPrefab;
    /// When above 0, a cut-off component with this many solid cells or fewer is dropped.
    int minVoxelCount = 0;
};

}  // namespace Frangor::Isolation
