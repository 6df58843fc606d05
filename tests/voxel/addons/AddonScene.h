#pragma once
// A destructible voxel object in a test engine for the add-ons: the shared voxel object scene
// with debris pieces from a pooled template "Debris" (a plain voxel object with a rigid body that
// ignores gravity, so pushes can be read back as velocities), and a scripted random source.

#include <memory>
#include <string>

#include "../objects/VoxelObjScene.h"
#include "engine/base/Random.h"
#include "engine/physics/RigidBody.h"
#include "voxel/DynamicVoxelObj.h"

namespace Frangor::testing {

struct AddonScene : VoxelObjScene<DynamicVoxelObj> {
    explicit AddonScene(ColliderKind collider = ColliderKind::None, bool withBody = false)
        : VoxelObjScene<DynamicVoxelObj>(collider, withBody) {
        dyn = std::make_shared<DynSettings>();
        iso = std::make_shared<Isolation::IsoSettings>();
        iso->isolationMode = Isolation::IsolationMode::None;
        iso->runIsolationOnStart = false;
        obj->isoSettings = iso;
        obj->dynamicSettings = dyn;
        obj->setPivot = false;
        debris = t.engine.CreateTemplate("Debris");
        engine::GameObject* node = t.engine.CreateObject("Voxel Mesh", debris);
        VoxelObjBase* v = debris->Add<VoxelObjBase>();
        v->targetFilter = node->Add<engine::MeshView>();
        v->meshSettings = settings;
        debrisBody = debris->Add<engine::RigidBody>();
        debrisBody->SetUseGravity(false);
        dyn->fragmentPrefab = debris;
        if (body != nullptr) body->SetUseGravity(false);
        random = &t.engine.SetService(std::make_unique<engine::Random>(7));
    }

    void Build(glm::ivec3 size) {
        obj->AssignVoxelData(SolidGrid(size), false);
        ASSERT_TRUE(Settle());
    }

    std::shared_ptr<DynSettings> dyn;
    std::shared_ptr<Isolation::IsoSettings> iso;
    engine::GameObject* debris = nullptr;
    engine::RigidBody* debrisBody = nullptr;
    engine::Random* random = nullptr;
};

}  // namespace Frangor::testing
