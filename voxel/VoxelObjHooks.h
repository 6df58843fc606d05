#pragma once
// What a voxel object calls on its neighbours in the city without knowing them: the sandbox
// item that takes the object back instead of removing it, the navigation obstacle refitted
// after each new mesh, and the match's destroy score. City components implement these
// interfaces; the voxel object finds them on its own scene object (sandbox item), through its
// `dynamicObstacle` handle, or as the engine service IDestroyScore (the match registers it).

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

/// The match's destroy score: one point per debris piece of a destruction. Registered as an
/// engine service: engine.SetService<IDestroyScore>(std::make_unique<...>()).
class IDestroyScore {
public:
    virtual ~IDestroyScore() = default;
    virtual void Game_DestroyScore(int add) = 0;
};

}  // namespace Frangor
