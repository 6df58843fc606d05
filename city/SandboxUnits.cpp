/*
 * Turns the rows of the unit table into templates for the pool. BuildSandboxTemplates makes the
 * shared loose body piece first, because the breakable parts of later figures hold a reference to
 * it, then tries one template per row. BuildUnitTemplate picks the shape from the row's type: a
 * voxel building, or a root with the fighting components and a figure under it. FillEntry looks
 * the results up by unit name, so it needs the finished SandboxContent.
 */
#include "city/SandboxUnits.h"

#include <glm/gtc/quaternion.hpp>

#include "city/AnimationEvent.h"
#include "city/BodyDestroyClone.h"
#include "city/BodyDestroyPart.h"
#include "city/CityLayers.h"
#include "city/HealthItem.h"
#include "city/SandboxAllies.h"
#include "city/SandboxBuilding.h"
#include "city/SandboxEnemy.h"
#include "city/SandboxPaper.h"
#include "city/SandboxSelect.h"
#include "engine/anim/AnimatorComponent.h"
#include "engine/anim/FigureControllers.h"
#include "engine/audio/AudioPlayerComponent.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshView.h"
#include "game/figure/Figure.h"
#include "game/figure/FigureKit.h"
#include "game/figure/FigureModels.h"
#include "shell/SoundMgr.h"
#include "voxel/DynamicVoxelObj.h"
#include "voxel/VoxFileDataProvider.h"

namespace Tarnok {

namespace {

using engine::GameObject;

// Reaches just the nodes that exist at the time of the call, so the builders run it last, once the
// children are in place.
void SetLayerTree(GameObject& object, int layer) {
    object.SetLayer(layer);
    for (GameObject* child : object.Children())
        SetLayerTree(*child, layer);
}

// A name that the sound dictionary lacks leaves the player's clip as it was, with no message.
void SetSound(engine::AudioPlayerComponent& audio, const std::string& name) {
    const auto& clips = SoundMgr::Instance().SoundDict();
    if (const auto it = clips.find(name); it != clips.end()) audio.Player().SetClip(it->second);
}

// Puts on the root what allies, enemies and paper units share, so Unit must have each field set
// here. The unit is returned so that the caller can go on to fill the body of the types that break
// apart.
template <class Unit>
Unit* AddFighter(engine::Engine& e, GameObject& root, const SandboxUnitRow& row,
                 const game::FigureDesc& desc, game::FigureModels& models) {
    Unit* unit = root.Add<Unit>();
    unit->atk = *SandboxAtkFrom(row.atk);
    unit->health = row.health;
    unit->atkRange = row.atkRange;
    unit->atkDamage = row.atkDamage;
    unit->atkTimer = row.atkTimer;
    unit->healthItem = root.Add<HealthItem>();
    engine::RigidBody* body = root.Add<engine::RigidBody>();
    body->SetMass(60.0f);
    // With rotation left free, a contact could tip the standing figure over.
    body->SetConstraints(engine::kFreezeRotation);
    unit->rigidbody = body;
    engine::NavAgentDesc agent;
    agent.speed = row.speed;
    agent.radius = row.radius;
    // Four times the speed means full speed after a quarter of a second: a speed of 3 gives an
    // acceleration of 12, and 3 / 12 = 0.25.
    agent.acceleration = row.speed * 4.0f;
    agent.stoppingDistance = 0.1f;
    unit->navAgent = root.Add<engine::NavAgent>(agent);
    engine::AudioPlayerComponent* audio = root.Add<engine::AudioPlayerComponent>();
    SetSound(*audio, row.sound);
    unit->audioSource = audio;

    // Stays null for the Paper rig, whose figure is then built without a controller. For other
    // rigs the clips are made from the metrics of this very figure, so they fit its proportions.
    std::shared_ptr<const engine::AnimatorController> controller;
    if (desc.rig != engine::FigureRig::Paper) {
        const auto clips = engine::ClipLibrary::Make(desc.rig, game::FigureKit::Metrics(desc));
        controller = engine::MakeUnitController(*clips, engine::UnitControllerStyle::Bools);
    }
    game::Figure* figure = game::Figure::Build(e, desc, models, controller, &root);
    // BuildUnitTemplate finds the Figure again through this handle when it calls AddBody.
    unit->renderer = figure->ObjectHandle();
    // The box the weapons and the gravity tool hit: the figure's height, a body's width.
    const float height = desc.rig == engine::FigureRig::Brute   ? 2.3f
                         : desc.rig == engine::FigureRig::Paper ? 1.6f
                                                                : 1.8f;
    const float width = desc.rig == engine::FigureRig::Brute ? 1.1f : 0.7f;
    // The centre is at half the height so that the box stands on the root's origin: a Brute's 2.3
    // gives a centre at 1.15 and a box from 0 to 2.3.
    root.Add<engine::BoxCollider>()->SetCenterAndSize({0.0f, height / 2.0f, 0.0f},
                                                      {width, height, 0.5f});
    return unit;
}

// Makes the figure breakable by walking its description's parts and giving each drawn one a
// BodyDestroyPart, which keeps the loose piece template and the part's own mesh view. The clip
// event receiver goes on the figure's object, not on the unit's root.
void AddBody(AnimatedBody& body, game::Figure& figure, const engine::ObjectRef& bodyPiece) {
    body.animator = figure.Animator();
    body.aniEvent = figure.Object().Add<AnimationEvent>();
    for (const game::FigurePartDesc& part : figure.Desc().parts) {
        GameObject* node = figure.Part(part.name);
        // A description may name a part that has no node or no mesh; there is nothing to break off
        // then.
        if (node == nullptr || node->Get<engine::MeshView>() == nullptr) continue;
        BodyDestroyPart* piece = node->Add<BodyDestroyPart>();
        piece->bodyClone = bodyPiece;
        piece->filter = node->Get<engine::MeshView>();
        body.bodys.push_back(piece);
    }
}

// Builds three levels: the root with the rigid body, a turned child with the voxel components and
// the unit, and below it the node whose mesh and collider the voxel object is pointed at.
GameObject* BuildBuilding(engine::Engine& e, const SandboxUnitRow& row) {
    GameObject* root = e.CreateTemplate(row.name);
    engine::RigidBody* body = root->Add<engine::RigidBody>();
    body->SetMass(400.0f);
    // The model's file axes have z up: the voxel object is turned on a child, so the pool's
    // placement turn stays the root's own.
    GameObject* voxel = e.CreateObject("Voxel", root);
    // The turn takes the file's up axis (0, 0, 1) to (0, 1, 0), the up axis of the world.
    voxel->SetLocalRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
    GameObject* meshNode = e.CreateObject("Voxel Mesh", voxel);
    engine::MeshView* view = meshNode->Add<engine::MeshView>();
    engine::MeshCollider* collider = meshNode->Add<engine::MeshCollider>();
    collider->SetConvex(true);
    auto* obj = voxel->Add<Frangor::DynamicVoxelObj>();
    obj->targetFilter = view;
    obj->targetCollider = engine::Ref<engine::Collider>(collider);
    obj->meshSettings = std::make_shared<Frangor::MeshSettingsObj>();
    obj->objectScale = row.voxelSize;
    obj->dynamicScale = row.voxelSize;
    obj->pivotPlacement = {0.5f, 0.5f, 0.0f};
    auto iso = std::make_shared<Frangor::Isolation::IsoSettings>();
    iso->isolationMode = Frangor::Isolation::IsolationMode::None;
    iso->runIsolationOnStart = false;
    obj->isoSettings = iso;
    obj->dynamicSettings = std::make_shared<Frangor::DynSettings>();
    auto* data = voxel->Add<Frangor::VoxFileDataProvider>();
    data->modelPath = row.look;
    // The unit sits on the turned child and not on the root, where fighters have theirs, so it is
    // handed the root, the body and the mesh node explicitly.
    SandboxBuilding* building = voxel->Add<SandboxBuilding>();
    building->voxData = engine::Ref<Frangor::VoxDataProvider>(data);
    building->rigidbody = body;
    building->root = engine::ObjectRef(root);
    building->renderer = engine::ObjectRef(meshNode);
    SetLayerTree(*root, CityLayers::VehicleObj);
    return root;
}

}  // namespace

// The map's transparent comparison lets a string_view be looked up without making a string. An
// unknown name gives null.
GameObject* SandboxContent::Template(std::string_view name) const {
    const auto it = templates.find(name);
    return it != templates.end() ? it->second.Get() : nullptr;
}

// Mesh and box get no shape here: this one piece serves the parts of all figures.
GameObject* BuildBodyPieceTemplate(engine::Engine& e) {
    GameObject* piece = e.CreateTemplate("BodyPiece");
    piece->Add<engine::MeshView>();
    piece->Add<engine::BoxCollider>();
    engine::RigidBody* body = piece->Add<engine::RigidBody>();
    body->SetMass(4.0f);
    piece->Add<BodyDestroyClone>();
    piece->SetLayer(CityLayers::Debris);
    return piece;
}

// Type and look are both checked before CreateTemplate, so a refused row leaves no half-made
// template behind. An unknown type is refused silently.
GameObject* BuildUnitTemplate(engine::Engine& e, const SandboxUnitRow& row,
                              game::FigureModels& models, const engine::ObjectRef& bodyPiece) {
    const std::optional<SandboxType> type = SandboxTypeFrom(row.type);
    if (!type) return nullptr;
    // Must come before the look check: a building's look is the path of its voxel model, not the
    // name of a figure.
    if (*type == SandboxType::Building) return BuildBuilding(e, row);
    const std::optional<game::FigureDesc> desc = FigureOfLook(row.look);
    if (!desc) {
        engine::Log::Warning("Sandbox unit '" + row.name + "': no figure look '" + row.look + "'");
        return nullptr;
    }
    GameObject* root = e.CreateTemplate(row.name);
    switch (*type) {
        case SandboxType::Allies: {
            auto* unit = AddFighter<SandboxAllies>(e, *root, row, *desc, models);
            AddBody(unit->body, *unit->renderer.Get()->Get<game::Figure>(), bodyPiece);
            break;
        }
        case SandboxType::Enemy: {
            auto* unit = AddFighter<SandboxEnemy>(e, *root, row, *desc, models);
            AddBody(unit->body, *unit->renderer.Get()->Get<game::Figure>(), bodyPiece);
            break;
        }
        // Paper units skip AddBody, so they get no breakable pieces.
        case SandboxType::Paper:
            AddFighter<SandboxPaper>(e, *root, row, *desc, models);
            break;
        default:
            break;
    }
    SetLayerTree(*root, CityLayers::Fighters);
    return root;
}

// Refused rows are left out of the map, and of two rows with the same name the later one takes the
// entry.
SandboxContent BuildSandboxTemplates(engine::Engine& e, const SandboxTables& tables,
                                     game::FigureModels& models) {
    SandboxContent content;
    content.bodyPiece = BuildBodyPieceTemplate(e);
    for (const SandboxUnitRow& row : tables.units)
        if (GameObject* t = BuildUnitTemplate(e, row, models, content.bodyPiece))
            content.templates[row.name] = t;
    return content;
}

void FillEntry(SandboxSelect& entry, const SandboxEntryRow& row, const SandboxContent& content) {
    entry.name = row.name;
    entry.label = row.label;
    // A type that can't be read falls back to Paper, so such an entry goes on to look up a unit
    // template below.
    entry.type = SandboxTypeFrom(row.type).value_or(SandboxType::Paper);
    entry.reward = row.reward;
    entry.purchase = row.purchase;
    entry.once = row.once;
    entry.price = row.price;
    entry.showName = row.showName;
    entry.icon = row.icon;
    // A weapon entry has no template and an unreadable weapon name becomes the Hammer. Other
    // entries get a null prefab when their unit was refused.
    if (entry.type == SandboxType::Weapon)
        entry.weapon = ParseWeapons(row.weapon).value_or(Weapons::Hammer);
    else
        entry.prefab = content.Template(row.unit);
}

}  // namespace Tarnok
