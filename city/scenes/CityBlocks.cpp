/*
 * Turns a computed layout into the destructible city. The shared settings and templates come
 * first, then the city root with its two budgets and the staged loader, then the buildings and the
 * props. Buildings and prop groups are entered in the loader's area lists and switched off, which
 * leaves their activation to the loader. The voxel objects hold the same few settings through
 * shared pointers, so changing one setting reaches every object that uses it. Pieces that break
 * off are handed back to the budgets through callbacks.
 */
#include "city/scenes/CityBlocks.h"

#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>

#include "city/CityDynamicLoad.h"
#include "city/CityLayers.h"
#include "city/DebrisBudget.h"
#include "city/DynamicObstacle.h"
#include "city/PartBudget.h"
#include "engine/core/Engine.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/nav/NavObstacle.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/PhysicsService.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/BurstView.h"
#include "engine/render/MeshView.h"
#include "voxel/DestroyVoxelObj.h"
#include "voxel/DynSettings.h"
#include "voxel/DynamicVoxelObj.h"
#include "voxel/Mod_DestroyParticleEffect.h"
#include "voxel/Mod_DestructionForce.h"
#include "voxel/VoxFileDataProvider.h"
#include "voxel/jobs/MeshSettingsObj.h"

namespace Tarnok {

namespace {

using engine::GameObject;
using Frangor::DynamicVoxelObj;

// This name ties two places together: the building isolation settings refer to the fragment by it,
// and the template registry holds the fragment's builder under it. Both must use the same string.
constexpr const char* kFragmentTemplate = "City/Fragment";

// Buildings and props have separate mesh and debris settings because their voxel sizes and grids
// differ. buildingIso goes to buildings only, and noIso to props.
struct Shared {
    std::shared_ptr<Frangor::MeshSettingsObj> buildingMesh;
    std::shared_ptr<Frangor::MeshSettingsObj> propMesh;
    std::shared_ptr<Frangor::DynSettings> buildingDebris;
    std::shared_ptr<Frangor::DynSettings> propDebris;
    std::shared_ptr<Frangor::Isolation::IsoSettings> buildingIso;
    std::shared_ptr<Frangor::Isolation::IsoSettings> noIso;
};

// A voxel piece that falls: its mesh node with a convex collider and a body.
template <class Obj>
Obj* MakeFallingPiece(engine::Engine& e, const std::string& name,
                      std::shared_ptr<Frangor::MeshSettingsObj> meshSettings, float mass,
                      float voxel) {
    GameObject* piece = e.CreateTemplate(name);
    GameObject* node = e.CreateObject("Voxel Mesh", piece);
    engine::MeshView* view = node->Add<engine::MeshView>();
    engine::MeshCollider* collider = node->Add<engine::MeshCollider>();
    // With a convex collider the piece collides as its hull, so hollows in its shape are filled
    // for physics.
    collider->SetConvex(true);
    // The body sits on the template's root and the collider on its child, so the mesh node is
    // carried along as the root falls.
    engine::RigidBody* body = piece->Add<engine::RigidBody>();
    body->SetMass(mass);
    body->SetDamping(0.05f, 0.3f);
    Obj* obj = piece->Add<Obj>();
    obj->targetFilter = view;
    obj->targetCollider = engine::Ref<engine::Collider>(collider);
    obj->meshSettings = std::move(meshSettings);
    obj->objectScale = voxel;
    obj->dynamicScale = voxel;
    return obj;
}

GameObject* MakeDust(engine::Engine& e) {
    GameObject* dust = e.CreateTemplate("CityDust");
    engine::BurstView* burst = dust->Add<engine::BurstView>();
    // The burst starts by itself when a copy appears, so whoever spawns the dust has nothing
    // further to call.
    burst->playOnStart = true;
    burst->desc.count = 30;
    burst->desc.speedMin = 1.0f;
    burst->desc.speedMax = 3.0f;
    burst->desc.sizeStart = 0.35f;
    burst->desc.sizeEnd = 0.08f;
    return dust;
}

// Order matters inside: the debris settings must exist before the fragment builder is registered,
// because the builder captures them.
Shared MakeShared(engine::Engine& e, const CityLayoutRow& t) {
    Shared s;
    s.buildingMesh = std::make_shared<Frangor::MeshSettingsObj>();
    // Big grids: a cut re-bakes only the collider regions it touched.
    s.buildingMesh->colliderRegionSize = 32;
    s.propMesh = std::make_shared<Frangor::MeshSettingsObj>();

    auto debrisMesh = std::make_shared<Frangor::MeshSettingsObj>();
    debrisMesh->emptyAction = Frangor::EmptyAction::Deactive;
    // Makes one debris template and the settings that point to it. It is called once for buildings
    // and once for props, so that debris cells have the size of the cells they came from. The
    // settings refer to the template object itself, which therefore has to stay alive as long as
    // they are in use.
    auto makeDebris = [&](const char* name, float voxel) {
        Frangor::VoxelObjBase* debris =
            MakeFallingPiece<Frangor::VoxelObjBase>(e, name, debrisMesh, 0.5f, voxel);
        debris->setPivot = false;
        // The collider is on the child node, so the layer has to be set there too; otherwise the
        // collision rules for debris below would not cover the piece.
        debris->Object().SetLayer(CityLayers::Debris);
        for (GameObject* child : debris->Object().Children())
            child->SetLayer(CityLayers::Debris);
        debris->Object().Add<Frangor::DestroyVoxelObj>()->destroyTime = 3.0f;
        auto settings = std::make_shared<Frangor::DynSettings>();
        settings->destructionMode = Frangor::DestructionMode::SphereBasedFragments;
        settings->fragmentPrefab = &debris->Object();
        return settings;
    };
    // Debris pieces fall out of the hole onto the street and the props, through the buildings
    // and each other: a piece is born touching the wall it came from, and against the
    // buildings' triangle meshes those contacts cost more than all the rest of the step.
    engine::PhysicsService& physics = engine::PhysicsService::Of(e);
    // These rules belong to the engine's physics service and apply to whole layers, so anything
    // else put on the debris layer follows them as well.
    physics.IgnoreLayerCollision(CityLayers::Debris, CityLayers::Debris);
    physics.IgnoreLayerCollision(CityLayers::Debris, CityLayers::Buildings);
    s.buildingDebris = makeDebris("CityDebris", t.voxelSize);
    s.propDebris = makeDebris("CityPropDebris", t.propVoxelSize);

    s.buildingIso = std::make_shared<Frangor::Isolation::IsoSettings>();
    s.buildingIso->isolationMode = Frangor::Isolation::IsolationMode::Fragment;
    s.buildingIso->isolationFragmentPrefab = kFragmentTemplate;
    s.buildingIso->runIsolationOnStart = false;
    s.buildingIso->minVoxelCount = 2;
    s.noIso = std::make_shared<Frangor::Isolation::IsoSettings>();
    s.noIso->isolationMode = Frangor::Isolation::IsolationMode::None;
    s.noIso->runIsolationOnStart = false;

    // Cut-off parts of buildings: destructible themselves, without isolation of their own.
    auto fragmentMesh = std::make_shared<Frangor::MeshSettingsObj>();
    // Copies for the capture below: the registry keeps the builder after this function has
    // returned, and the copied shared pointers keep the settings alive until then.
    auto dyn = s.buildingDebris;
    const float voxel = t.voxelSize;
    // Only the builder is registered here; the fragment is made when the registry runs it, with
    // the engine it passes in.
    engine::TemplateRegistry::Of(e).Register(
        kFragmentTemplate, [fragmentMesh, dyn, voxel](engine::Engine& en) {
            DynamicVoxelObj* part =
                MakeFallingPiece<DynamicVoxelObj>(en, "CityFragment", fragmentMesh, 40.0f, voxel);
            auto iso = std::make_shared<Frangor::Isolation::IsoSettings>();
            iso->isolationMode = Frangor::Isolation::IsolationMode::None;
            iso->runIsolationOnStart = false;
            part->isoSettings = iso;
            // A fragment has the buildings' voxel size, so it can break into the same debris as
            // the building it came from.
            part->dynamicSettings = dyn;
            part->Object().Add<Frangor::Mod_DestroyParticleEffect>()->particleEffect = MakeDust(en);
            return &part->Object();
        });
    return s;
}

// Reaches only the children that exist at the time of the call, so it has to run after AddVoxel;
// nodes added later keep their own layer.
void SetLayerTree(GameObject& object, int layer) {
    object.SetLayer(layer);
    for (GameObject* child : object.Children())
        SetLayerTree(*child, layer);
}

// The voxel part of a placed model: "Voxel" (the file's z turned up) under `root`.
DynamicVoxelObj* AddVoxel(engine::Engine& e, GameObject& root, const PlacedModel& m,
                          const std::shared_ptr<Frangor::MeshSettingsObj>& mesh,
                          const std::shared_ptr<Frangor::DynSettings>& debris,
                          const std::shared_ptr<Frangor::Isolation::IsoSettings>& iso,
                          GameObject* fragments) {
    GameObject* voxel = e.CreateObject("Voxel", &root);
    // A turn of -90 degrees about x sends the file's z to the world's up and the file's y to -z.
    voxel->SetLocalRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
    GameObject* meshNode = e.CreateObject("Voxel Mesh", voxel);
    engine::MeshView* view = meshNode->Add<engine::MeshView>();
    engine::MeshCollider* collider = meshNode->Add<engine::MeshCollider>();
    DynamicVoxelObj* obj = voxel->Add<DynamicVoxelObj>();
    obj->targetFilter = view;
    obj->targetCollider = engine::Ref<engine::Collider>(collider);
    obj->meshSettings = mesh;
    obj->objectScale = m.voxelSize;
    obj->dynamicScale = m.voxelSize;
    obj->pivotPlacement = {0.5f, 0.5f, 0.0f};
    obj->isoSettings = iso;
    // This is in the file's axes, where z is up, so the negative side is the bottom of the model,
    // the side that stands on the street.
    obj->isolationOrigin = Frangor::Isolation::IsolationOrigin::ZNeg;
    // Fragments go under the common node and not under the building or prop, so they do not
    // disappear when that object is switched off.
    obj->fragmentParent = fragments;
    obj->dynamicSettings = debris;
    obj->calculateVoxelCount = true;
    voxel->Add<Frangor::VoxFileDataProvider>()->modelPath = m.model;
    voxel->Add<Frangor::Mod_DestructionForce>()->destructionForce = 3.0f;
    return obj;
}

// Counts quarter turns about the up axis: 1 gives 90 degrees, 3 gives 270.
glm::quat Yaw(int quarters) {
    return glm::angleAxis(glm::radians(90.0f * static_cast<float>(quarters)),
                          glm::vec3(0.0f, 1.0f, 0.0f));
}

}  // namespace

CityBuilt BuildCityBlocks(engine::Engine& e, const CityTables& tables, const CityLayout& layout) {
    CityBuilt built;
    const Shared shared = MakeShared(e, tables.layout);
    GameObject* city = e.CreateObject("City");
    GameObject* fragments = e.CreateObject("Fragments", city);

    DebrisBudget* budget = city->Add<DebrisBudget>();
    budget->budget = tables.layout.debrisBudget;
    const engine::Ref<DebrisBudget> budgetRef(budget);
    // The outer lambda borrows budgetRef during this function only, while the inner one is stored
    // on the voxel object and so takes its own copy. The reference is resolved again for each
    // piece; if the budget is gone by then, the piece is simply not tracked.
    const auto tracked = [&budgetRef](DynamicVoxelObj& obj) {
        obj.onFragmentSpawned.Add([budgetRef](GameObject* piece) {
            if (DebrisBudget* b = budgetRef.Get(); b != nullptr && piece != nullptr)
                b->Track(*piece);
        });
    };
    PartBudget* parts = city->Add<PartBudget>();
    parts->budget = tables.layout.partBudget;
    const engine::Ref<PartBudget> partsRef(parts);
    // Cut-off parts arrive through a different event and count against a limit of their own, so a
    // shower of small debris does not use up the allowance for large parts.
    const auto partsTracked = [&partsRef](DynamicVoxelObj& obj) {
        obj.onIsolationFragmentCreated.Add([partsRef](GameObject* part) {
            if (PartBudget* b = partsRef.Get(); b != nullptr && part != nullptr) b->Track(*part);
        });
    };
    CityDynamicLoad* loader = city->Add<CityDynamicLoad>();
    // One entry per area must exist before any model is placed, because m.area indexes this list
    // directly. Its valid range is 0 to areaCount - 1.
    for (int a = 0; a < layout.areaCount; ++a)
        loader->areas.push_back({"Area_" + std::to_string(a), tables.layout.areaDelay, {}});

    for (std::size_t i = 0; i < layout.buildings.size(); ++i) {
        const PlacedModel& m = layout.buildings[i];
        GameObject* root = e.CreateObject("Building_" + std::to_string(i) + "_" + m.name, city);
        root->SetTag("Building");
        root->SetPosition(m.position);
        root->SetRotation(Yaw(m.yaw));
        // The file's x runs along the root's x and its depth along the root's z.
        const glm::vec3 local(static_cast<float>(m.yaw % 2 == 0 ? m.footprint.x : m.footprint.y),
                              m.height,
                              static_cast<float>(m.yaw % 2 == 0 ? m.footprint.y : m.footprint.x));
        // The footprint is measured along the city's axes, so an odd number of quarter turns swaps
        // it into the root's axes: 12 by 8 with yaw 1 becomes 8 by 12. The centre is raised by
        // half the height because the root stands at the base of the building.
        root->Add<engine::NavObstacle>(glm::vec3(0.0f, 0.5f * m.height, 0.0f), local);
        DynamicObstacle* obstacle = root->Add<DynamicObstacle>();
        DynamicVoxelObj* obj = AddVoxel(e, *root, m, shared.buildingMesh, shared.buildingDebris,
                                        shared.buildingIso, fragments);
        // Set for buildings and not for props, so the score setting separates the two.
        obj->destroyScore = true;
        tracked(*obj);
        partsTracked(*obj);
        obj->dynamicObstacle = engine::Ref<engine::Component>(obstacle);
        SetLayerTree(*root, kBuildingLayer);
        // Switched off only once all components and children are in place; the loader entry below
        // is what brings the building back.
        root->SetActive(false);
        loader->areas[static_cast<std::size_t>(m.area)].buildings.push_back(
            engine::ObjectRef(root));
        built.buildings.emplace_back(obj);
    }

    // Props: one group per block (per area for the street corners), switched on at once.
    std::vector<GameObject*> groups;
    // Finds a prop's group by name, or creates it and enters it with the loader once. Block 4
    // gives "Props_4", and a prop with a negative block in area 2 gives "Props_Streets_2". A
    // block's group goes to the area of its first prop, so the props of one block should share an
    // area.
    const auto groupFor = [&](const PlacedModel& m) {
        const std::string name = m.block >= 0 ? "Props_" + std::to_string(m.block)
                                              : "Props_Streets_" + std::to_string(m.area);
        for (GameObject* g : groups)
            if (g->Name() == name) return g;
        GameObject* g = e.CreateObject(name, city);
        groups.push_back(g);
        loader->areas[static_cast<std::size_t>(m.area)].buildings.push_back(engine::ObjectRef(g));
        return g;
    };
    for (const PlacedModel& m : layout.props) {
        GameObject* group = groupFor(m);
        GameObject* root = e.CreateObject("Prop_" + m.kind, group);
        root->SetPosition(m.position);
        root->SetRotation(Yaw(m.yaw));
        // Props report debris but no cut-off parts, since their settings have isolation turned
        // off.
        tracked(
            *AddVoxel(e, *root, m, shared.propMesh, shared.propDebris, shared.noIso, fragments));
        SetLayerTree(*root, kSceneryLayer);
    }
    // Only the groups are switched off; the props inside stay active themselves, so enabling a
    // group shows all of its props together.
    for (GameObject* g : groups)
        g->SetActive(false);
    built.loader = loader;
    return built;
}

}  // namespace Tarnok
