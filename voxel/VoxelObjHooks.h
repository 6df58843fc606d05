#pragma once
// What a voxel object calls on its neighbours in the city without knowing them: the sandbox
// item that takes the object back instead of removing it, and the navigation obstacle refitted
// after each new mesh. City components implement these interfaces; the voxel object finds them
// on its own scene object (sandbox item) or through its `dynamicObstacle` handle.

namespace Frangor {

/// A placeable sandbox item: an emptied voxel object on its node is handed back through
/// Recycle() instead of being removed.
class ISandboxItem {
public:
    virtual void Recycle() = 0;

protected:
    ~ISandboxItem() = default;
};

/// A navigation obstacle that follows the bounds of the voxel object's mesh.
class IDynamicObstacle {
public:
    virtual void ResetObstacle() = 0;

protected:
    ~IDynamicObstacle() = default;
};

}  // namespace Frangor
