/*
 * Builds the city player from data tables: projectile templates, the body with its capsule,
 * health, sound and camera, the held items under the camera, and last the HUD. The order matters,
 * as each stage looks up what an earlier one made: projectiles find their explosions, items their
 * projectiles, the HUD a filled Player. Builder carries the shared state, above all the map of
 * templates by row name. The boss's laser eye is built apart from the same tables, and
 * PublishPlayerState reports the live player as text pairs.
 */
#include "city/PlayerRig.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <memory>

#include "city/Block_TNT.h"
#include "city/BulletItem.h"
#include "city/CityLayers.h"
#include "city/CityTables.h"
#include "city/ExplosionItem.h"
#include "city/FollowTailItem.h"
#include "city/GameInput.h"
#include "city/HealthItem.h"
#include "city/NewSandboxMgr.h"
#include "city/Player.h"
#include "city/PlayerController.h"
#include "city/PlayerRigParts.h"
#include "city/PortalItem.h"
#include "city/ThrowBomb.h"
#include "city/ThrowExplosive.h"
#include "city/ThrowHammer.h"
#include "city/Vehicle.h"
#include "city/VehicleCar.h"
#include "city/WeaponAk.h"
#include "city/WeaponBomb.h"
#include "city/WeaponExplosive.h"
#include "city/WeaponGravity.h"
#include "city/WeaponHammer.h"
#include "city/WeaponHand.h"
#include "city/WeaponLaseEye.h"
#include "city/WeaponPortal.h"
#include "city/WeaponStinger.h"
#include "city/WeaponTNT.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorComponent.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioPlayerComponent.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/PhysicsService.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/BurstView.h"
#include "engine/render/CameraView.h"
#include "engine/render/LineView.h"
#include "engine/render/MeshView.h"
#include "engine/resources/PackagedFiles.h"
#include "game/figure/FigureModels.h"
#include "shell/SoundMgr.h"
#include "shell/Sounds.h"

namespace Tarnok {
namespace {

using Frangor::Destruction::DestructionType;

/// Cell edge of the projectiles' models, metres.
constexpr float kItemCell = 0.05f;
/// Cell edge of the held items' models: half size, close to the camera.
constexpr float kHeldCell = 0.025f;
/// Cell edge of the portal rings and the TNT marker.
constexpr float kLargeCell = 0.1f;

// Any name other than the two tested, a misspelt one included, falls back to Sphere.
DestructionType CutOf(const std::string& name) {
    if (name == "Line") return DestructionType::Line;
    if (name == "Cube") return DestructionType::Cube;
    return DestructionType::Sphere;
}

// The list must hold at least three numbers; the indexes are not checked here.
glm::vec3 Vec3(const std::vector<float>& v) {
    return {v[0], v[1], v[2]};
}

// Needs four numbers, one more than Vec3.
engine::Color ColorOf(const std::vector<float>& v) {
    return {v[0], v[1], v[2], v[3]};
}

/// The held item's animator: "Idle" holds the model still; the "Attack" trigger plays a swing
/// (the hammer: its head forward and down) or a kick (the others: the muzzle up), "Take" and
/// "Put" a short pull and push (the gravity tool).
std::shared_ptr<const engine::AnimatorController> ItemController(Weapons id) {
    using Key = engine::AnimationClip::Key<glm::quat>;
    // A positive turn about X tips +Y toward +Z, so 65 degrees brings the hammer's head forward
    // and down, while -14 lifts a muzzle that points along +Z.
    const auto turn = [](float degrees) {
        return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0));
    };
    auto idle = std::make_shared<engine::AnimationClip>("Idle", 1.0f, true);
    // The clips address a child by the name "Model", the node that Builder::Model creates.
    // Renaming either side would leave the item motionless.
    idle->AddRotationKeys("Model", {Key{0.0f, turn(0.0f)}});
    // The clip length equals the time of its last key, and that key is back at 0 degrees, so each
    // swing or kick ends in the rest pose. The hammer peaks at 0.1 s of 0.35 s, the others at 0.05
    // s of 0.2 s.
    auto attack = std::make_shared<engine::AnimationClip>(
        "Attack", id == Weapons::Hammer ? 0.35f : 0.2f, false);
    if (id == Weapons::Hammer) {
        attack->AddRotationKeys(
            "Model", {Key{0.0f, turn(0.0f)}, Key{0.1f, turn(65.0f)}, Key{0.35f, turn(0.0f)}});
    } else {
        attack->AddRotationKeys(
            "Model", {Key{0.0f, turn(0.0f)}, Key{0.05f, turn(-14.0f)}, Key{0.2f, turn(0.0f)}});
    }
    using PosKey = engine::AnimationClip::Key<glm::vec3>;
    // Take and Put move the model 5 cm along Z and back. The item's node is left alone, so the
    // hold offset from the table is not overwritten.
    auto take = std::make_shared<engine::AnimationClip>("Take", 0.2f, false);
    take->AddPositionKeys("Model", {PosKey{0.0f, glm::vec3(0.0f)}, PosKey{0.08f, {0, 0, -0.05f}},
                                    PosKey{0.2f, glm::vec3(0.0f)}});
    auto put = std::make_shared<engine::AnimationClip>("Put", 0.2f, false);
    put->AddPositionKeys("Model", {PosKey{0.0f, glm::vec3(0.0f)}, PosKey{0.08f, {0, 0, 0.05f}},
                                   PosKey{0.2f, glm::vec3(0.0f)}});
    auto c = std::make_shared<engine::AnimatorController>(std::string(WeaponsName(id)));
    // Each trigger shares its name with the state it starts, which lets the loop below use one
    // string for the parameter, the condition and the target state.
    for (const char* trigger : {"Attack", "Take", "Put"}) {
        c->AddParameter(trigger, engine::AnimParamType::Trigger);
    }
    c->AddState(0, "Idle", idle).AddState(0, "Attack", attack).AddState(0, "Take", take);
    c->AddState(0, "Put", put).SetDefaultState(0, "Idle");
    for (const char* trigger : {"Attack", "Take", "Put"}) {
        engine::AnimTransition in;
        in.to = trigger;
        in.conditions = {{trigger, engine::AnimConditionMode::If}};
        in.duration = 0.0f;
        // Lets a repeated trigger restart a clip that is still playing, as when the fire button is
        // held; the zero duration starts it without a blend.
        in.canTransitionToSelf = true;
        c->AddTransition(0, in);
        engine::AnimTransition out;
        out.from = trigger;
        out.to = "Idle";
        // Exit time is a fraction of the clip, so 1 means one full play before the 0.05 s blend
        // back to Idle.
        out.exitTime = 1.0f;
        out.duration = 0.05f;
        c->AddTransition(0, out);
    }
    return c;
}

/// What the rig's parts share while it is built.
struct Builder {
    engine::Engine& e;
    // Held by reference: the tables must outlive the builder.
    const PlayerTables& tables;
    game::FigureModels models;
    // Templates by table row name. A row's effect and a held item's projectile are names looked up
    // here, so a template has to be entered before anything refers to it.
    std::map<std::string, engine::GameObject*> templates;

    /// A child "Model" showing the .vox at `path`, anchored at `anchor` (fractions of its size).
    engine::GameObject* Model(engine::GameObject& parent, const std::string& path, float cell,
                              glm::vec3 anchor = {0.5f, 0.5f, 0.5f}) {
        // The node is returned even without a mesh, so the animation clips and the later
        // FindChild("Model") still have their target.
        engine::GameObject* node = e.CreateObject("Model", &parent);
        if (path.empty()) return node;
        if (auto mesh = models.Mesh(path, anchor, cell)) node->Add<engine::MeshView>(mesh);
        return node;
    }

    // An unknown name gives null. Callers either store that as an empty reference or test it
    // before use.
    engine::GameObject* Template(const std::string& name) const {
        const auto it = templates.find(name);
        return it != templates.end() ? it->second : nullptr;
    }

    // Run for the Explosion rows before the other rows are made, since MakeProjectile resolves
    // row.effect at once.
    void MakeEffect(const ProjectileRow& row) {
        templates[row.name] = BuildExplosionTemplate(e, row, row.name);
    }

    engine::RigidBody* Body(engine::GameObject& root, float mass, bool gravity) {
        engine::RigidBody* body = root.Add<engine::RigidBody>();
        body->SetMass(mass);
        body->SetUseGravity(gravity);
        // Continuous collision keeps a small fast body from skipping a thin wall between two
        // physics steps: at 100 m/s a 0.02 s step covers 2 m.
        body->SetContinuous(true);
        return body;
    }

    // Makes one inactive-in-play pattern per row; row.kind picks the components and the table
    // fills their values. The template is entered in the map before the kind is examined, so a
    // kind with no branch leaves a bare object under its name.
    void MakeProjectile(const ProjectileRow& row) {
        // Going on would replace the finished explosion in the map with an empty template.
        if (row.kind == "Explosion") return;  // made first, by MakeEffect
        engine::GameObject* root = e.CreateTemplate(row.name);
        templates[row.name] = root;
        engine::ObjectRef effect = Template(row.effect);
        if (row.kind == "Bullet") {
            // The layer ties in with the two ignore rules in BuildPlayerRig: whatever is on it
            // passes through the player and through other projectiles.
            root->SetLayer(CityLayers::Projectiles);
            // Bullets have a fixed 0.1 mass and no gravity, so they fly straight; the thrown kinds
            // below take their mass from the row and fall.
            Body(*root, 0.1f, false);
            root->Add<engine::SphereCollider>()->SetRadius(row.radius);
            BulletItem* bullet = root->Add<BulletItem>();
            bullet->type = *ParseBulletType(row.bulletType);
            bullet->speed = row.speed;
            bullet->destructionRadius = row.destructionRadius;
            bullet->destructionType = CutOf(row.destructionType);
            bullet->useRelativeVelocity = row.useRelativeVelocity;
            bullet->useObjScale = row.useObjScale;
            bullet->minCollisionRelative = row.minCollisionRelative;
            bullet->particle = effect;
            Model(*root, row.model, kItemCell);
        } else if (row.kind == "ThrowHammer") {
            root->SetLayer(CityLayers::Projectiles);
            Body(*root, row.mass, true);
            root->Add<engine::SphereCollider>()->SetRadius(row.radius);
            ThrowHammer* hammer = root->Add<ThrowHammer>();
            hammer->id = Throws::Hammer;
            hammer->speed = row.speed;
            hammer->damage = row.damage;
            hammer->life = row.life;
            hammer->destructionRadius = row.destructionRadius;
            hammer->destructionType = CutOf(row.destructionType);
            hammer->useRelativeVelocity = row.useRelativeVelocity;
            hammer->useObjScale = row.useObjScale;
            hammer->minCollisionRelative = row.minCollisionRelative;
            Model(*root, row.model, kItemCell);
        } else if (row.kind == "ThrowBomb") {
            root->SetLayer(CityLayers::Projectiles);
            Body(*root, row.mass, true);
            root->Add<engine::SphereCollider>()->SetRadius(row.radius);
            ThrowBomb* bomb = root->Add<ThrowBomb>();
            bomb->force = row.force;
            bomb->life = row.life;
            bomb->destructionRadius = row.destructionRadius;
            bomb->destructionType = CutOf(row.destructionType);
            bomb->explosion = effect;
            bomb->body = Model(*root, row.model, kItemCell);
        } else if (row.kind == "ThrowExplosive") {
            root->SetLayer(CityLayers::Projectiles);
            Body(*root, row.mass, true);
            root->Add<engine::SphereCollider>()->SetRadius(row.radius);
            ThrowExplosive* charge = root->Add<ThrowExplosive>();
            charge->force = row.force;
            charge->life = row.life;
            charge->destructionRadius = row.destructionRadius;
            charge->destructionType = CutOf(row.destructionType);
            charge->explosion = effect;
            Model(*root, row.model, kItemCell);
        } else if (row.kind == "Block_TNT") {
            // Unlike the thrown kinds this one gets no rigid body, so nothing here makes it fall.
            // It is also off the Projectiles layer, so the ignore rules set for that layer do not
            // stop a shot from hitting it.
            root->SetLayer(CityLayers::VehicleObj);
            root->SetTag("block");
            // The row gives half the edge: a radius of 0.25 makes a 0.5 m cube.
            root->Add<engine::BoxCollider>()->SetSize(glm::vec3(row.radius * 2.0f));
            Block_TNT* tnt = root->Add<Block_TNT>();
            tnt->range = row.range;
            tnt->damage = row.damage;
            tnt->destructionRadius = row.destructionRadius;
            tnt->destructionType = CutOf(row.destructionType);
            tnt->explosion = effect;
            Model(*root, row.model, kItemCell);
        } else if (row.kind == "Portal") {
            // The trigger sits on the portal's own object: its hooks get the player's enter.
            engine::BoxCollider* trigger = root->Add<engine::BoxCollider>();
            // The centre lies at half the 2.4 m height, so the box starts at the portal's origin
            // and reaches up from there. As a trigger it reports the player without blocking the
            // way.
            trigger->SetCenterAndSize({0.0f, 1.2f, 0.0f}, {row.radius * 2.0f, 2.4f, 0.6f});
            trigger->SetTrigger(true);
            root->Add<PortalItem>();
            Model(*root, row.model, kLargeCell, {0.5f, 0.5f, 0.0f});
        } else if (row.kind == "Marker") {
            Model(*root, row.model, kLargeCell, {0.5f, 0.5f, 0.0f});
        }
    }
};

}  // namespace

// Creates the whole rig in the scene and returns pointers to its main parts. If the tables fail to
// load, the result carries only the error text, and no scene object has been made by then, so
// callers need to look at `error` first.
PlayerRig BuildPlayerRig(engine::Engine& e, engine::GameObject& canvas,
                         const PlayerRigOptions& options) {
    PlayerRig rig;
    const engine::PackagedFiles* files = e.Service<engine::PackagedFiles>();
    // Without a registered file service a local one is set up. It is declared outside the branch
    // because `files` may point to it until the function returns.
    engine::PackagedFiles fallback;
    if (files == nullptr) {
        fallback.Initialise(engine::PackagedFiles::FindContentRoot());
        files = &fallback;
    }
    const PlayerTables tables = LoadPlayerTables(*files, options.tableFolder);
    if (!tables) {
        rig.error = tables.error;
        engine::Log::Error("player rig: " + tables.error);
        return rig;
    }
    Builder b{e, tables, game::FigureModels(files->Root()), {}};

    engine::PhysicsService& physics = engine::PhysicsService::Of(e);
    // A shot starts close to the body and would otherwise hit the shooter's own capsule; the
    // second rule keeps shots in flight from knocking into each other. Both are set on the physics
    // service and so hold for each object on these layers.
    physics.IgnoreLayerCollision(CityLayers::Projectiles, CityLayers::Player);
    physics.IgnoreLayerCollision(CityLayers::Projectiles, CityLayers::Projectiles);

    // Two passes over the same table, so a projectile may be listed before the explosion it names.
    for (const ProjectileRow& row : tables.projectiles) {
        if (row.kind == "Explosion") b.MakeEffect(row);
    }
    for (const ProjectileRow& row : tables.projectiles)
        b.MakeProjectile(row);

    // --- the body ---------------------------------------------------------------------------
    const PlayerRow& p = tables.player;
    engine::GameObject* body = e.CreateObject("Player");
    body->SetTag("Player");
    body->SetLayer(CityLayers::Player);
    body->SetPosition(options.position);
    body->SetLocalRotation(glm::angleAxis(glm::radians(options.yawDegrees), glm::vec3(0, 1, 0)));
    engine::CharacterController* capsule = body->Add<engine::CharacterController>();
    capsule->radius = p.capsuleRadius;
    capsule->height = p.capsuleHeight;
    // Half the height up puts the capsule's lower end at the object's origin: a height of 1.8
    // gives a centre at 0.9. The start position in the options is therefore where the feet go.
    capsule->center = {0.0f, p.capsuleHeight / 2.0f, 0.0f};
    HealthItem* health = body->Add<HealthItem>();
    health->value = static_cast<float>(p.health);
    engine::AudioPlayerComponent* steps = body->Add<engine::AudioPlayerComponent>();
    {
        const auto& clips = SoundMgr::Instance().SoundDict();
        // With no step clip loaded the sound player simply stays without one; the rest of the rig
        // does not depend on it.
        if (const auto it = clips.find(Sounds::Step); it != clips.end())
            steps->Player().SetClip(it->second);
        steps->Player().SetLoop(true);
        // Must start disabled: PlayerController::Walk starts the steps only when it finds this
        // component off, and uses the flag to avoid restarting the loop each frame.
        steps->SetEnabled(false);
    }

    // As a child of the body the camera inherits the yaw, which leaves its own rotation free for
    // the pitch that PlayerController::Look sets.
    engine::GameObject* camera = e.CreateObject("PlayerCamera", body);
    camera->SetLocalPosition({0.0f, p.eyeHeight, 0.0f});
    camera->SetTag(engine::CameraView::kMainTag);
    engine::CameraView* view = camera->Add<engine::CameraView>();
    view->fieldOfView = 70.0f;
    // The held items sit right in front of the camera; a larger near distance would cut them open.
    view->nearClip = 0.05f;

    PlayerController* controller = body->Add<PlayerController>();
    controller->camera = camera;
    controller->controller = capsule;
    controller->stepSound = steps;
    controller->moveSpeed = p.moveSpeed;
    controller->jumpSpeed = p.jumpSpeed;
    controller->jetSpeed = p.jetSpeed;
    controller->gravity = p.gravity;
    controller->rotateSpeed = p.rotateSpeed;
    // Must match the rotation given to the body above. Left at 0, the first frames of Look would
    // ease the player away from the requested direction.
    controller->angle_H = options.yawDegrees;

    Player* player = body->Add<Player>();
    // The same starting number goes to the Player's integer and, above, to the HealthItem's float
    // value; PublishPlayerState reads the latter.
    player->health = p.health;
    player->healthItem = health;
    player->controller = controller;
    player->energy.Set(p.energy);

    // A separate root object, not a child of the body, since FollowTailItem moves it toward its
    // target. The offset aims at three quarters of eye height: 1.2 for an eye at 1.6. The laser
    // eye later takes it from the player as its rail item.
    engine::GameObject* tail = e.CreateObject("PlayerTail");
    tail->SetPosition(options.position);
    FollowTailItem* follow = tail->Add<FollowTailItem>();
    follow->target = body;
    follow->offset = {0.0f, p.eyeHeight * 0.75f, 0.0f};
    player->tailItem = follow;

    // --- held items -------------------------------------------------------------------------
    engine::GameObject* marker = nullptr;
    // One marker instance is made here and handed to the TNT item below. It waits 10 m under the
    // origin; without a template the pointer stays null.
    if (engine::GameObject* markerTemplate = b.Template("TNT_Marker")) {
        marker =
            e.Instantiate(*markerTemplate, glm::vec3(0.0f, -10.0f, 0.0f), glm::quat(1, 0, 0, 0));
        marker->SetName("TNTMarker");
    }
    for (const HeldItemRow& row : tables.items) {
        const Weapons id = *ParseWeapons(row.name);
        if (id == Weapons::Lase) continue;  // the boss's eye, made with the boss
        // Parented to the camera, so the item follows both yaw and pitch and its hold position is
        // in camera space.
        engine::GameObject* node = e.CreateObject(row.name, camera);
        node->SetLocalPosition(Vec3(row.hold));
        b.Model(*node, row.model, kHeldCell);
        // Hangs on the item's node beside "Model", not under it. The attack clips turn only the
        // model, so the swing or kick does not shift the point where shots start.
        engine::GameObject* muzzle = e.CreateObject("ShootPoint", node);
        muzzle->SetLocalPosition(Vec3(row.muzzle));
        engine::BurstView* flash = muzzle->Add<engine::BurstView>();
        flash->desc.count = 8;
        flash->desc.spreadDegrees = 25.0f;
        flash->desc.lifetimeMin = 0.05f;
        flash->desc.lifetimeMax = 0.12f;
        flash->desc.sizeStart = 0.08f;
        flash->desc.gravity = glm::vec3(0.0f);
        // The quarter turn takes this node's +Y to the item's +Z. Anything that reads the muzzle's
        // rotation, not just its position, gets this turn as well.
        muzzle->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
        // Stays empty for an item whose row names no known template.
        engine::ObjectRef projectile = b.Template(row.projectile);

        NewWeapon* item = nullptr;
        switch (id) {
            case Weapons::Gravity: {
                auto* g = node->Add<WeaponGravity>();
                g->camera = camera;
                g->startPoint = muzzle;
                g->placeRange = row.placeRange;
                // The gravity tool has one range in the table, used both for placing and for
                // hitting.
                g->hitRange = row.placeRange;
                engine::LineView* line = node->Add<engine::LineView>();
                line->color = {0.3f, 0.9f, 1.0f, 1.0f};
                line->width = 0.03f;
                line->visible = false;
                g->line = line;
                g->audiosource = node->Add<engine::AudioPlayerComponent>();
                item = g;
                break;
            }
            case Weapons::Hammer: {
                auto* h = node->Add<WeaponHammer>();
                h->bullet = projectile;
                h->bulletExit = muzzle;
                h->hitParticle = flash;
                item = h;
                break;
            }
            case Weapons::Ak: {
                auto* w = node->Add<WeaponAk>();
                w->bullet = projectile;
                w->shootPoint = muzzle;
                w->shootParticle = flash;
                item = w;
                break;
            }
            case Weapons::Stinger: {
                auto* w = node->Add<WeaponStinger>();
                w->bullet = projectile;
                w->shootPoint = muzzle;
                w->shootParticle = flash;
                item = w;
                break;
            }
            case Weapons::Hand: {
                auto* w = node->Add<WeaponHand>();
                w->bullet = projectile;
                w->shootPoint = muzzle;
                w->shootParticle = flash;
                item = w;
                break;
            }
            case Weapons::Portal: {
                auto* w = node->Add<WeaponPortal>();
                w->camera = camera;
                w->placeRange = row.placeRange;
                item = w;
                break;
            }
            case Weapons::TNT: {
                auto* w = node->Add<WeaponTNT>();
                w->camera = camera;
                w->placeRange = row.placeRange;
                w->prefab = projectile;
                w->marker = marker;
                item = w;
                break;
            }
            case Weapons::Bomb: {
                auto* w = node->Add<WeaponBomb>();
                // Works because b.Model ran before the switch and makes the node even when there
                // is no mesh.
                w->body = node->FindChild("Model");
                w->bomb = projectile;
                item = w;
                break;
            }
            case Weapons::Explosive: {
                auto* w = node->Add<WeaponExplosive>();
                w->body = node->FindChild("Model");
                w->explosive = projectile;
                item = w;
                break;
            }
            default:
                break;
        }
        if (item == nullptr) continue;
        // The animator sits on the item's node, one level above the "Model" child its clips
        // address. Each item gets a controller of its own, as the attack clip depends on the id.
        item->animator = node->Add<engine::AnimatorComponent>(ItemController(id));
        item->id = id;
        item->type = *ParseWeaponType(row.type);
        item->atk = *ParseWeaponAtk(row.atk);
        // Both counts come from the same number, so an item starts with its full base ammunition.
        item->ammoBase = row.ammoBase;
        item->ammo = row.ammoBase;
        item->cheat = row.cheat;
        item->atkRange = row.atkRange;
        item->atkDamage = row.atkDamage;
        item->atkTimer = row.atkTimer;
        item->icon = row.icon;
        // The type, not the id, decides where the Player keeps the item. The gravity tool has a
        // single slot, so a later row of that type would replace it; props keep table order, which
        // settles which one SwitchWeapon takes first.
        switch (item->type) {
            case WeaponType::Gravity:
                player->gravityItem = item;
                break;
            case WeaponType::Weapon:
                // The hammer first: weapons[0] gives the throw its rotation.
                player->weapons.emplace_back(item);
                // Moves the element just appended to the front and shifts the rest back by one in
                // order: Ak, Stinger, Hammer becomes Hammer, Ak, Stinger.
                if (id == Weapons::Hammer)
                    std::rotate(player->weapons.begin(), player->weapons.end() - 1,
                                player->weapons.end());
                break;
            case WeaponType::Prop:
                player->props.push_back(item);
                break;
        }
        // Switched off only after all its components are in place. Each item starts hidden, and
        // the Player shows one when it is put in hand.
        node->SetActive(false);
    }
    // The list receives the Throw component of the template itself, not of a copy in the scene.
    // Without the template the list stays empty.
    if (engine::GameObject* hammer = b.Template("Throw_Hammer"))
        player->throws.push_back(hammer->Get<Tarnok::Throw>());

    // --- match services the items talk to -----------------------------------------------------
    NewSandboxMgr* sandbox = NewSandboxMgr::Instance();
    // A manager already in the scene is kept, so its state survives; in both cases the portal
    // templates below are set anew.
    if (sandbox == nullptr) {
        engine::GameObject* node = e.CreateObject("NewSandboxMgr");
        sandbox = node->Add<NewSandboxMgr>();
    }
    // The position in the list is the portal's index, so the order of the two names matters.
    sandbox->portalPrefabs = {b.Template("Portal_0"), b.Template("Portal_1")};

    engine::GameObject* inputNode = e.CreateObject("GameInput");
    rig.gameInput = inputNode->Add<GameInput>();

    rig.body = body;
    rig.camera = camera;
    rig.player = player;
    rig.controller = controller;
    // Comes last because it is given the Player with its item lists already filled and the
    // controller already wired.
    rig.hud = BuildPlayerHud(e, canvas, tables, *player, *controller);
    player->controls = engine::ObjectRef(rig.hud);
    return rig;
}

// Builds the boss's laser weapon under `parent` and returns it switched off, so the caller has to
// activate it. It reads the tables again by itself and needs no player rig. A failed load or a
// missing "Lase" entry is logged and gives null before any object is created.
WeaponLaseEye* BuildLaseEye(engine::Engine& e, engine::GameObject& parent, glm::vec3 localPosition,
                            const std::string& tableFolder) {
    const engine::PackagedFiles* files = e.Service<engine::PackagedFiles>();
    engine::PackagedFiles fallback;
    if (files == nullptr) {
        fallback.Initialise(engine::PackagedFiles::FindContentRoot());
        files = &fallback;
    }
    const PlayerTables tables = LoadPlayerTables(*files, tableFolder);
    const HeldItemRow* row = nullptr;
    for (const HeldItemRow& item : tables.items) {
        if (item.name == "Lase") row = &item;
    }
    if (!tables || row == nullptr) {
        // Tells the two failures apart: tables that loaded but lack the entry name the item file,
        // otherwise the loader's own message is used.
        engine::Log::Error("laser eye: " + (tables ? tableFolder + "/items.json: no entry \"Lase\""
                                                   : tables.error));
        return nullptr;
    }
    game::FigureModels models(files->Root());
    engine::GameObject* node = e.CreateObject("LaseEye", &parent);
    node->SetLocalPosition(localPosition);
    engine::GameObject* model = e.CreateObject("Model", node);
    // The cell edge is ten times that of the held items: ten voxels span 2.5 m here against 0.25 m
    // in the player's hand.
    if (auto mesh = models.Mesh(row->model, {0.5f, 0.5f, 0.5f}, 0.25f))
        model->Add<engine::MeshView>(mesh);
    engine::GameObject* marker = e.CreateObject("LaseHit", node);
    engine::BurstView* sparks = marker->Add<engine::BurstView>();
    // The row is read directly, as no templates are built here. If the table has no such row, the
    // sparks keep the burst's default look.
    if (const ProjectileRow* effect = tables.Projectile(row->projectile)) {
        sparks->desc.count = effect->particles;
        sparks->desc.colorStart = ColorOf(effect->color);
    }
    engine::LineView* beam = node->Add<engine::LineView>();
    beam->color = {1.0f, 0.15f, 0.1f, 1.0f};
    beam->width = 0.12f;
    beam->visible = false;
    WeaponLaseEye* eye = node->Add<WeaponLaseEye>();
    eye->id = Weapons::Lase;
    eye->type = *ParseWeaponType(row->type);
    eye->atk = *ParseWeaponAtk(row->atk);
    eye->atkRange = row->atkRange;
    eye->atkDamage = row->atkDamage;
    eye->atkTimer = row->atkTimer;
    eye->line = beam;
    eye->hitObj = marker;
    // Taken once, at build time. With no live player the rail item is left unset, so the player
    // rig has to exist before the eye is built.
    if (const Player* player = Player::Instance()) eye->railItem = player->tailItem;
    node->SetActive(false);
    return eye;
}

// Sends the live player's state as name and text pairs through `publish`. Without a player or a
// callable function nothing is sent at all, not even empty values.
void PublishPlayerState(const std::function<void(std::string_view, std::string)>& publish) {
    const Player* player = Player::Instance();
    if (player == nullptr || !publish) return;
    const HealthItem* health = player->healthItem.Get();
    const NewWeapon* weapon = player->currWeapon.Get();
    // The cast cuts toward zero, so a health of 99.9 is sent as 99 and 0.6 as 0. Whether the
    // player is dead must be read from player.dead, not from a zero here.
    publish("player.health",
            std::to_string(health != nullptr ? static_cast<int>(health->value) : 0));
    publish("player.weapon", std::string(weapon != nullptr ? WeaponsName(weapon->id) : "None"));
    publish("player.ammo", std::to_string(weapon != nullptr ? weapon->ammo : 0));
    publish("player.dead", player->death ? "true" : "false");
    const Vehicle* vehicle = player->currVehicle.Get();
    // Driving and reach look at the same reference, so a driven vehicle also counts as in reach.
    publish("vehicle.driving", vehicle != nullptr && vehicle->driving ? "true" : "false");
    publish("vehicle.inReach", vehicle != nullptr ? "true" : "false");
    // Position and speed are sent only while there is a vehicle. A receiver that stores them keeps
    // the last values afterwards and should check vehicle.inReach.
    if (vehicle != nullptr) {
        const glm::vec3 at = vehicle->Object().Position();
        publish("vehicle.position",
                std::to_string(at.x) + "," + std::to_string(at.y) + "," + std::to_string(at.z));
        // Only VehicleCar is asked for a speed, hence the cast; other vehicles send a position
        // alone. The speed is rounded to the nearest whole number, 12.5 to 13.
        if (const auto* car = dynamic_cast<const VehicleCar*>(vehicle))
            publish("vehicle.speed", std::to_string(std::lround(car->carSpeed)));
    }
}

}  // namespace Tarnok
