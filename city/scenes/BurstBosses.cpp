/*
 * Assembles the bosses from table rows. BuildBurstBosses makes the spawner and has
 * BuildBossTemplate turn each boss row into a template: a pivot and a voxel model per part, then
 * the eyes, the trigger zone and the attack clip, with the cores, outer parts, eyes and clip wired
 * into BurstBoss. One PartSettings set is shared by the parts of all the bosses, so a change to it
 * reaches every one of them. The attack clip finds the pivots by name, which makes the part names
 * in the tables the link between the models and the animation.
 */
#include "city/scenes/BurstBosses.h"

#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "city/ActiveChecked.h"
#include "city/BurstBoss.h"
#include "city/BurstBossMgr.h"
#include "city/CityLayers.h"
#include "city/LookAtPlayer.h"
#include "city/PlayerRig.h"
#include "city/WeaponLaseEye.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayerComponent.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioPlayerComponent.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Colliders.h"
#include "engine/render/MeshView.h"
#include "engine/resources/Resources.h"
#include "voxel/DynSettings.h"
#include "voxel/DynamicVoxelObj.h"
#include "voxel/Mod_DestructionForce.h"
#include "voxel/VoxFileDataProvider.h"
#include "voxel/jobs/MeshSettingsObj.h"

namespace Tarnok {

namespace {

using engine::GameObject;

constexpr const char* kArrivalSound = "Sounds/19Boss出现";

// Reads three values starting at `at`, so a position or spawn needs at least 3 entries and a
// boss's eyes need 6.
glm::vec3 Vec(const std::vector<float>& v, std::size_t at = 0) {
    return {v[at], v[at + 1], v[at + 2]};
}

struct PartSettings {
    std::shared_ptr<Frangor::MeshSettingsObj> mesh;
    std::shared_ptr<Frangor::DynSettings> debris;
    std::shared_ptr<Frangor::Isolation::IsoSettings> iso;
};

PartSettings MakePartSettings() {
    PartSettings s;
    s.mesh = std::make_shared<Frangor::MeshSettingsObj>();
    // A part that collapses goes dark in place: its check reports the fall.
    s.mesh->emptyAction = Frangor::EmptyAction::Deactive;
    s.debris = std::make_shared<Frangor::DynSettings>();
    // This mode is given no fragment prefab and isolation is off below, so bosses need no debris
    // or fragment templates of their own.
    s.debris->destructionMode = Frangor::DestructionMode::Remove;
    s.iso = std::make_shared<Frangor::Isolation::IsoSettings>();
    s.iso->isolationMode = Frangor::Isolation::IsolationMode::None;
    s.iso->runIsolationOnStart = false;
    return s;
}

// The part's model on "Voxel" under its pivot: the file's z up, centred on its base.
template <class Obj>
Obj* AddPartVoxel(engine::Engine& e, GameObject& pivot, const BossPartRow& row, float voxelSize,
                  const PartSettings& s) {
    GameObject* voxel = e.CreateObject("Voxel", &pivot);
    // The offset row.drop sits on this child and not on the pivot, so a swing of the pivot turns
    // the model about the pivot's origin, as a joint would.
    voxel->SetLocalPosition({0.0f, row.drop, 0.0f});
    // A turn of -90 degrees about x takes the file's (0, 0, 1) to (0, 1, 0), which stands the
    // model upright.
    voxel->SetLocalRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
    GameObject* meshNode = e.CreateObject("Voxel Mesh", voxel);
    engine::MeshView* view = meshNode->Add<engine::MeshView>();
    engine::MeshCollider* collider = meshNode->Add<engine::MeshCollider>();
    Obj* obj = voxel->Add<Obj>();
    obj->targetFilter = view;
    obj->targetCollider = engine::Ref<engine::Collider>(collider);
    obj->meshSettings = s.mesh;
    obj->objectScale = voxelSize;
    obj->dynamicScale = voxelSize;
    obj->pivotPlacement = {0.5f, 0.5f, 0.0f};
    voxel->Add<Frangor::VoxFileDataProvider>()->modelPath = row.model;
    voxel->SetLayer(CityLayers::Buildings);
    // The collider is on the mesh node, so that node needs the layer as well as its parent.
    meshNode->SetLayer(CityLayers::Buildings);
    return obj;
}

// Builds a looping clip that is computed instead of keyed: its procedure derives one weight from
// the clip time and turns the swinging parts by that share of their full angle. Parts with a swing
// of 0 are left out and are not posed by this clip.
std::shared_ptr<const engine::AnimationClip> AttackClip(
    const BossRow& boss, const std::vector<const BossPartRow*>& parts) {
    auto clip = std::make_shared<engine::AnimationClip>("Attack", boss.attackPeriod, true);
    // The procedure outlives this call, so it captures copies of the name and angle and does not
    // hold on to the table rows.
    struct Swing {
        std::string node;
        float degrees;
    };
    std::vector<Swing> swings;
    for (const BossPartRow* part : parts)
        if (part->swing != 0.0f) swings.push_back({part->name, part->swing});
    const float on = boss.attackOn;
    const float off = boss.attackOff;
    const float period = boss.attackPeriod;
    // Raised while the attack is on, eased in and out over a quarter second.
    clip->SetProcedure([swings, on, off, period](float t, engine::ClipPoseWriter& writer) {
        // With on = 2 and off = 4 the weight is 0 at 1.75, 0.5 at 1.875, 1 from 2 up to 4, 0.5 at
        // 4.125 and 0 again from 4.25. The rise ends exactly at `on`, so the parts are fully
        // raised when the first event is due.
        const float ramp = 0.25f;
        float w = 0.0f;
        if (t >= on - ramp && t < on) w = (t - (on - ramp)) / ramp;
        if (t >= on && t < off) w = 1.0f;
        if (t >= off && t < off + ramp) w = 1.0f - (t - off) / ramp;
        (void)period;
        for (const Swing& s : swings) {
            const engine::NodePose rest = writer.Rest(s.node);
            // The swing is applied on the right of the rest rotation, so it turns about the
            // pivot's own x axis after its yaw. Starting from the rest pose each time keeps the
            // angle from adding up over frames.
            writer.SetRotation(s.node, rest.rotation * glm::angleAxis(glm::radians(s.degrees * w),
                                                                      glm::vec3(1, 0, 0)));
        }
    });
    // Both events carry the same name, so the event name alone does not tell the start of an
    // attack from its end.
    clip->AddEvent(on, "AttackAnimationEvent");
    clip->AddEvent(off, "AttackAnimationEvent");
    return clip;
}

GameObject* BuildBossTemplate(engine::Engine& e, const BossRow& boss,
                              const std::vector<const BossPartRow*>& parts, float voxelSize,
                              const PartSettings& settings) {
    GameObject* root = e.CreateTemplate("Boss_" + boss.name);
    BurstBoss* brain = root->Add<BurstBoss>();
    GameObject* head = nullptr;
    for (const BossPartRow* part : parts) {
        GameObject* pivot = e.CreateObject(part->name, root);
        pivot->SetLocalPosition(Vec(part->position));
        pivot->SetLocalRotation(glm::angleAxis(glm::radians(part->yaw), glm::vec3(0, 1, 0)));
        if (part->role == "core" || part->role == "outer") {
            auto* obj =
                AddPartVoxel<Frangor::DynamicVoxelObj>(e, *pivot, *part, voxelSize, settings);
            obj->dynamicSettings = settings.debris;
            obj->isoSettings = settings.iso;
            obj->destroyScore = true;
            obj->activeCount = true;
            obj->calculateVoxelCount = true;
            obj->Object().Add<Frangor::Mod_DestructionForce>()->destructionForce = 3.0f;
            ActiveChecked* check = obj->Object().Add<ActiveChecked>();
            if (part->role == "core") {
                // Body and check are appended together, so the same index in both lists means the
                // same part; the outer parts below keep this rule too.
                brain->centerBodys.emplace_back(obj);
                brain->centerCheckes.emplace_back(check);
            } else {
                brain->otherBodys.emplace_back(obj);
                brain->otherCheckes.emplace_back(check);
            }
        } else {
            // Roles other than "core" and "outer" end up here as models without cutting settings.
            // If several parts have the role "head", the last one becomes the head.
            AddPartVoxel<Frangor::VoxelObjBase>(e, *pivot, *part, voxelSize, settings);
            if (part->role == "head") head = pivot;
        }
    }
    // The eyes in the boss's own space, on the head when there is one.
    for (int i = 0; i < 2; ++i) {
        GameObject& parent = head != nullptr ? *head : *root;
        // Subtracting the head's position turns a root position into one relative to the head: an
        // eye at height 5 on a head at height 4 gets 1. The second eye reads values 3 to 5 of the
        // row.
        const glm::vec3 at = Vec(boss.eyes, static_cast<std::size_t>(3 * i)) -
                             (head != nullptr ? head->LocalPosition() : glm::vec3(0.0f));
        if (WeaponLaseEye* eye = BuildLaseEye(e, parent, at)) brain->weapons.emplace_back(eye);
    }
    auto* zone = root->Add<engine::SphereCollider>();
    zone->SetRadius(boss.zone);
    // As a trigger the sphere only detects what enters it and does not block movement.
    zone->SetTrigger(true);
    // The head tracks the player; the body stands, so every armour part can be reached by
    // walking round it.
    (head != nullptr ? head : root)->Add<LookAtPlayer>();
    auto* clips = root->Add<engine::ClipPlayerComponent>(
        std::vector<std::shared_ptr<const engine::AnimationClip>>{AttackClip(boss, parts)});
    brain->attackClip = clips;
    brain->animationEvent = engine::ObjectRef(root);
    return root;
}

}  // namespace

BurstBossMgr* BuildBurstBosses(engine::Engine& e, const MatchTables& tables) {
    const PartSettings settings = MakePartSettings();
    GameObject* spawner = e.CreateObject("BurstBossMgr");
    spawner->SetPosition(Vec(tables.burst.spawn));
    spawner->SetRotation(glm::angleAxis(glm::radians(tables.burst.yaw), glm::vec3(0, 1, 0)));
    BurstBossMgr* mgr = spawner->Add<BurstBossMgr>();
    mgr->interval = tables.burst.interval;
    // The sound is optional: without the Resources service it is skipped silently, and a failed
    // load only logs a warning. The spawner is built either way.
    if (const engine::Resources* resources = e.Service<engine::Resources>()) {
        if (auto clip = engine::AudioClip::Load(*resources, kArrivalSound)) {
            auto* horn = spawner->Add<engine::AudioPlayerComponent>();
            horn->Player().SetClip(*clip);
            mgr->arrivalSound = horn;
        } else {
            engine::Log::Warning(std::string("Burst: no arrival sound ") + kArrivalSound);
        }
    }
    // Templates are appended in table order, so a boss has the same index here as in
    // tables.bosses.
    for (const BossRow& boss : tables.bosses) {
        const std::vector<const BossPartRow*> parts = tables.PartsOf(boss.name);
        mgr->boss.emplace_back(BuildBossTemplate(e, boss, parts, tables.burst.voxelSize, settings));
    }
    if (mgr->boss.empty()) engine::Log::Warning("Burst: no boss designs in the tables");
    return mgr;
}

}  // namespace Tarnok
