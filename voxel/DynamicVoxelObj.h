#pragma once
// A destructible voxel object: weapons, throwables and the car ask for sphere, line or cube
// cuts (AddDestruction answers at once whether the cut was taken); the cut runs on a worker, the
// cells are emptied, debris is made by the mode of `dynamicSettings` (pooled debris pieces or
// single cubes), then the mesh is rebuilt and isolation finds what fell off. Also the city's
// rules: the destroy score (IDestroyScore), protected objects, and the collapse of an object
// that lost half of its cells.

#include <glm/vec3.hpp>
#include <memory>
#include <span>
#include <vector>

#include "voxel/DynSettings.h"
#include "voxel/IsolatedVoxelObj.h"
#include "voxel/VoxDestructionEventArgs.h"
#include "voxel/jobs/IDestructor.h"
#include "voxel/jobs/IFragmenter.h"
#include "voxel/jobs/VoxelJob.h"

namespace Frangor {

class DynamicVoxelObj final : public engine::ComponentOf<DynamicVoxelObj, IsolatedVoxelObj> {
public:
    using FragmenterSettings = Fragmenting::FragmenterSettings;

    DynamicVoxelObj() = default;
    /// Settings and scene handles only, as VoxelObjBase's copy.
    DynamicVoxelObj(const DynamicVoxelObj& other);
    ~DynamicVoxelObj() override;

    std::shared_ptr<DynSettings> dynamicSettings;
    /// Report debris pieces to the match's destroy score.
    bool destroyScore = false;
    /// Collapse rule: removed once no more than `miniActiveCount` cells are left.
    bool activeCount = false;
    int miniActiveCount = 0;
    /// Protected: every cut is refused with the message bar's "请先摧毁其他部位".
    bool undestruction = false;
    bool destructionActive = false;
    bool fragmenterActive = false;
    std::unique_ptr<Destruction::IDestructor> destructor;
    std::unique_ptr<Fragmenting::IFragmenter> fragmenter;
    /// World centre (start) of the last accepted destruction.
    glm::vec3 lastDestructionPoint{0.0f};

    VoxEvent<DynamicVoxelObj*, VoxDestructionEventArgs&> onVoxelDestruction;
    VoxEvent<std::span<const int>> onVoxelsRemoved;
    VoxEvent<engine::GameObject*> onFragmentSpawned;

    /// `data` in world positions, range in cells. False (nothing changes) while a destruction
    /// or its debris job runs, while the object is inactive or disabled, for an invalid object or
    /// a range below one cell, for a protected object (with the message) and when a handler
    /// blocks it; else true, the work follows over the next frames. Sphere debris settings (given
    /// or the defaults) are brought into 0 <= min <= max <= the grid's longest side first, with
    /// one warning when they were not.
    bool AddDestruction(Destruction::DestructionData data,
                        FragmenterSettings fragmenterSettings = {});
    bool AddDestruction_Sphere(glm::vec3 position, float sphereRadius,
                               FragmenterSettings fragmenterSettings = {});
    bool AddDestruction_Cube(glm::vec3 position, float cubeHalfExtends,
                             FragmenterSettings fragmenterSettings = {});
    bool AddDestruction_Line(glm::vec3 start, glm::vec3 end, float radius,
                             FragmenterSettings fragmenterSettings = {});

    void CreateJobs() override;
    void QuickSetup(VoxelManagerComponent* manager) override;
    void DestroyVoxObj() override;
    /// False while labelling, processing or the debris job runs.
    bool CanDestroyObject() override;
    /// Also ends a cut or its debris in flight: a later cut is taken.
    void DisposeAll() override;
    /// Deactivation or disabling ends a cut in flight and its debris, and clears their locks.
    void OnDisabled() override;
    void OnFrame() override;
    /// "No dynamic Voxel object settings assigned!" first, then the isolated and base tests.
    bool AssertVoxelObject() override;

    DestructionMode Mode() const {
        return dynamicSettings ? dynamicSettings->destructionMode : DestructionMode::Remove;
    }

private:
    engine::Routine DestructionRoutine(Destruction::DestructionData data,
                                       FragmenterSettings fragmenterSettings);
    void FinishFragmenting();
};

}  // namespace Frangor
