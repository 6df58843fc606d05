#pragma once
// A demo scene in a test engine: an 800 x 600 screen with one overlay canvas, a camera at
// (0, 0, -10) looking at the origin, and destructible voxel objects made on demand. Each voxel
// object records the cuts it is asked for and, unless told otherwise, refuses them, so it stays
// free for the next request and every request of every frame can be read back.

#include <deque>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "../objects/VoxelObjScene.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameStepper.h"
#include "engine/input/Input.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/PhysicsService.h"
#include "engine/physics/ScriptedPhysicsQueries.h"
#include "engine/render/CameraView.h"
#include "engine/render/MeshView.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "voxel/DynamicVoxelObj.h"

namespace Frangor::testing {

struct DemoVoxels {
    engine::GameObject* root = nullptr;
    engine::BoxCollider* collider = nullptr;
    DynamicVoxelObj* obj = nullptr;
    engine::Ref<DynamicVoxelObj> alive;  ///< reads as missing once the object is destroyed
    std::vector<Destruction::DestructionData> cuts;
    bool refuseCuts = true;
};

struct DemoScene {
    explicit DemoScene(engine::JobMode mode = engine::JobMode::NextFrame)
        : t({.jobMode = mode}),
          input(engine::Input::Of(t.engine)),
          ui(engine::UiSystem::Of(t.engine)),
          physics(engine::PhysicsService::Of(t.engine)) {
        input.SetScreenSize({800.0f, 600.0f});
        canvas = t.engine.CreateObject("Canvas");
        canvas->Add<engine::Canvas>();
        settings = std::make_shared<MeshSettingsObj>();
        dyn = std::make_shared<DynSettings>();
        iso = std::make_shared<Isolation::IsoSettings>();
        iso->isolationMode = Isolation::IsolationMode::None;
        iso->runIsolationOnStart = false;
        cameraObject = t.engine.CreateObject("Camera");
        cameraObject->SetPosition({0.0f, 0.0f, -10.0f});
        cameraObject->FaceTowards({0.0f, 0.0f, 0.0f});
        camera = cameraObject->Add<engine::CameraView>();
    }

    /// Rays and overlaps answered from a script from now on.
    engine::ScriptedPhysicsQueries& ScriptQueries() {
        return physics.ReplaceQueries(std::make_unique<engine::ScriptedPhysicsQueries>());
    }

    /// A solid cube of `cells` cells at `position` (no grid when `cells` is 0: a provider will
    /// give it one), with a box collider on its mesh node. Call Settle() before cutting it.
    DemoVoxels& AddVoxels(const std::string& name, glm::vec3 position, int cells = 4,
                          engine::GameObject* parent = nullptr) {
        DemoVoxels& v = voxels.emplace_back();
        v.root = t.engine.CreateObject(name, parent);
        v.root->SetPosition(position);
        engine::GameObject* node = t.engine.CreateObject("Voxel Mesh", v.root);
        v.collider = node->Add<engine::BoxCollider>();
        v.collider->SetSize(glm::vec3(static_cast<float>(cells > 0 ? cells : 4)));
        v.obj = v.root->Add<DynamicVoxelObj>();
        v.obj->targetFilter = node->Add<engine::MeshView>();
        v.obj->meshSettings = settings;
        v.obj->dynamicSettings = dyn;
        v.obj->isoSettings = iso;
        v.obj->setPivot = false;
        v.alive = v.obj;
        if (cells > 0) v.obj->AssignVoxelData(SolidGrid(glm::ivec3(cells)), false);
        DemoVoxels* self = &v;
        v.obj->onVoxelDestruction.Add([self](DynamicVoxelObj*, VoxDestructionEventArgs& e) {
            self->cuts.push_back(e.DestructionDate);
            e.BlockDestruction = self->refuseCuts;
        });
        return v;
    }

    /// Steps until no voxel object has work pending.
    bool Settle(int maxFrames = 50) {
        return t.frames.StepUntil(
            [&] {
                for (const DemoVoxels& v : voxels) {
                    if (!v.alive) continue;
                    const DynamicVoxelObj& o = *v.alive;
                    if (o.meshRegenerationActive || o.meshRegenerationRequested ||
                        o.colliderBakeRequested || o.colliderBakeActive || o.destructionActive)
                        return false;
                }
                return true;
            },
            maxFrames);
    }

    /// A ray hit on the collider of `v` at `point`, as a query would report it.
    engine::RayHit HitOn(const DemoVoxels& v, glm::vec3 point,
                         glm::vec3 normal = {0.0f, 0.0f, -1.0f}) const {
        engine::RayHit hit;
        hit.point = point;
        hit.normal = normal;
        hit.distance = 10.0f;
        hit.hit = physics.HitOf(*v.collider);
        return hit;
    }

    /// A panel of the canvas covering the screen rectangle [min, max] (pixels, bottom-left).
    engine::GameObject* Panel(glm::vec2 min, glm::vec2 max) {
        engine::GameObject* panel = t.engine.CreateObject("Panel", canvas);
        engine::UiRect* rect = panel->Add<engine::UiRect>();
        rect->SetAnchor({0.0f, 0.0f});
        const float scale = canvas->Get<engine::Canvas>()->ScaleFactor();
        rect->position = (min + max) * 0.5f / scale;
        rect->size = (max - min) / scale;
        panel->Add<engine::UiImage>();
        return panel;
    }

    void Pointer(engine::PointerPhase phase, glm::vec2 at, int id = engine::kMousePointerId) {
        input.PushPointer(phase, id, at);
    }

    engine::TestEngine t;
    engine::Input& input;
    engine::UiSystem& ui;
    engine::PhysicsService& physics;
    engine::GameObject* canvas = nullptr;
    std::shared_ptr<MeshSettingsObj> settings;
    std::shared_ptr<DynSettings> dyn;
    std::shared_ptr<Isolation::IsoSettings> iso;
    engine::GameObject* cameraObject = nullptr;
    engine::CameraView* camera = nullptr;
    std::deque<DemoVoxels> voxels;  // stable addresses: the cut recorders point at them
};

}  // namespace Frangor::testing
