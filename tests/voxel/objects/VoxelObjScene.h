#pragma once
// A voxel object in a test engine, set up as a scene would: the object, its mesh node "Voxel
// Mesh" with the mesh holder and a mesh or box collider, optionally a rigid body, and stand-ins
// for the city's sandbox item and navigation obstacle that count the calls they receive.

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/FrameStepper.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshView.h"
#include "voxel/VoxelData.h"
#include "voxel/VoxelObjBase.h"
#include "voxel/VoxelObjHooks.h"

namespace Frangor::testing {

enum class ColliderKind { None, Mesh, Box };

/// A grid of `size` cells, every cell solid with colour 0, palette of one grey.
inline VoxelData SolidGrid(glm::ivec3 size) {
    const std::vector<Voxel> cells(static_cast<std::size_t>(size.x * size.y * size.z),
                                   Voxel(0, true));
    const engine::Color palette[] = {{0.5f, 0.5f, 0.5f, 1.0f}};
    return VoxelData(cells, palette, size);
}

/// A grid of `size` cells, none of them solid.
inline VoxelData EmptyGrid(glm::ivec3 size) {
    const std::vector<Voxel> cells(static_cast<std::size_t>(size.x * size.y * size.z));
    const engine::Color palette[] = {{0.5f, 0.5f, 0.5f, 1.0f}};
    return VoxelData(cells, palette, size);
}

class ObstacleStandIn final : public engine::ComponentOf<ObstacleStandIn>, public IDynamicObstacle {
public:
    int resets = 0;
    void ResetObstacle() override { ++resets; }
};

class SandboxItemStandIn final : public engine::ComponentOf<SandboxItemStandIn>,
                                 public ISandboxItem {
public:
    int recycles = 0;
    void Recycle() override { ++recycles; }
};

template <class Obj = VoxelObjBase>
struct VoxelObjScene {
    explicit VoxelObjScene(ColliderKind collider = ColliderKind::Mesh, bool withBody = false,
                           engine::JobMode mode = engine::JobMode::NextFrame)
        : t({.jobMode = mode, .workers = mode == engine::JobMode::Workers ? 3 : 0}) {
        settings = std::make_shared<MeshSettingsObj>();
        root = t.engine.CreateObject("Building");
        meshNode = t.engine.CreateObject("Voxel Mesh", root);
        view = meshNode->Add<engine::MeshView>();
        if (collider == ColliderKind::Mesh) meshCollider = meshNode->Add<engine::MeshCollider>();
        if (collider == ColliderKind::Box) boxCollider = meshNode->Add<engine::BoxCollider>();
        if (withBody) body = root->Add<engine::RigidBody>();
        obstacle = root->Add<ObstacleStandIn>();
        obj = root->Add<Obj>();
        obj->targetFilter = view;
        if (meshCollider != nullptr)
            obj->targetCollider = engine::Ref<engine::Collider>(meshCollider);
        if (boxCollider != nullptr)
            obj->targetCollider = engine::Ref<engine::Collider>(boxCollider);
        obj->meshSettings = settings;
        obj->dynamicObstacle = engine::Ref<engine::Component>(obstacle);
    }

    bool Idle() const {
        return !obj->meshRegenerationActive && !obj->meshRegenerationRequested &&
               !obj->colliderBakeRequested && !obj->colliderBakeActive;
    }
    /// Steps until nothing is pending; false when that takes more than `maxFrames`.
    bool Settle(int maxFrames = 50) {
        return t.frames.StepUntil([&] { return Idle(); }, maxFrames);
    }
    std::uint64_t Waits() { return t.engine.Jobs().Stats().waitsOnUnfinished; }

    engine::TestEngine t;
    std::shared_ptr<MeshSettingsObj> settings;
    engine::GameObject* root = nullptr;
    engine::GameObject* meshNode = nullptr;
    engine::MeshView* view = nullptr;
    engine::MeshCollider* meshCollider = nullptr;
    engine::BoxCollider* boxCollider = nullptr;
    engine::RigidBody* body = nullptr;
    ObstacleStandIn* obstacle = nullptr;
    Obj* obj = nullptr;
};

}  // namespace Frangor::testing
