#pragma once
// The face of a grid that anchors an isolated voxel object: every component of solid cells
// touching it stays with the object. `None`: the component of the first solid cell stays.

namespace Frangor::Isolation {

enum class IsolationOrigin : int {
    XPos = 0,  ///< cells with x = length.x − 1
    XNeg = 1,  ///< x = 0
    YPos = 2,  ///< y = length.y − 1
    YNeg = 3,  ///< y = 0 (the default of an isolated object)
    ZPos = 4,  ///< z = length.z − 1
    ZNeg = 5,  ///< z = 0
    None = 6,
};

}  // namespace Frangor::Isolation
