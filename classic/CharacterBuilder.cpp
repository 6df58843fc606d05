/*
 * Assembles the classic player in code and returns the handles the scene needs. A shared Builder
 * carries the engine, the model store and the result struct. Projectile and effect templates come
 * first, because later steps copy references to them out of that struct. Body, camera and aiming
 * tool follow, then the weapons, which hang from the figure's hand and point back at the
 * character. Components are wired to each other by hand, so a part has to exist before the line
 * that links it. The order in which weapons are appended decides their place numbers.
 */
#include "classic/CharacterBuilder.h"

#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>

#include "classic/Bullet.h"
#include "classic/Camera_Rotation.h"
#include "classic/Character.h"
#include "classic/Character_Animation.h"
#include "classic/Character_Movement.h"
#include "classic/ClassicLayers.h"
#include "classic/Explosion.h"
#include "classic/FireBullet.h"
#include "classic/FireField.h"
#include "classic/GravyTool.h"
#include "classic/Gravy_Movement.h"
#include "classic/Weapon.h"
#include "engine/anim/AnimatorComponent.h"
#include "engine/anim/ClipLibrary.h"
#include "engine/anim/FigureControllers.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioPlayerComponent.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/PhysicsService.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/BurstView.h"
#include "engine/render/CameraView.h"
#include "engine/render/EmitterPresets.h"
#include "engine/render/EmitterView.h"
#include "engine/render/LineView.h"
#include "engine/render/MeshView.h"
#include "engine/resources/Resources.h"
#include "game/figure/Figure.h"
#include "game/figure/FigureKit.h"
#include "game/figure/FigureModels.h"

namespace Classic {

namespace {

constexpr float kHeldCell = 0.025f;  // the hub's gun models: a rifle of 46 cells is 1.15 m
constexpr float kPartCell = 0.04f;   // the character's own tools and projectiles
// Ids 0..12 land at places 1..13. This is also the exact row count BuildCharacter demands of the
// table.
constexpr int kStarGuns = 13;
// Outside Star, ids 0..5 fill places 1..6, which leaves place 7 onward free for the sandbox tools.
constexpr int kSharedGuns = 6;
constexpr const char* kCharDir = "classic/char/";

glm::quat Yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
}

// Holds the engine and model store by reference, so it must not outlive them. `parts` fills up as
// the methods run, and Round and FireBall read earlier entries of it.
struct Builder {
    engine::Engine& e;
    game::FigureModels& models;
    CharacterParts parts;

    /// Gives `player` the clip "Sounds/classic/char_<name>" (nothing without the resources).
    void Sound(engine::AudioPlayerComponent* player, const char* name, bool loop = false) {
        const engine::Resources* resources = e.Service<engine::Resources>();
        if (player == nullptr || resources == nullptr) return;
        if (auto clip =
                engine::AudioClip::Load(*resources, std::string("Sounds/classic/char_") + name)) {
            player->Player().SetClip(*clip);
        }
        // Runs even when the clip failed to load: the player component then stays in place without
        // a new clip, and callers need no failure path.
        player->Player().SetLoop(loop);
    }

    // Returns the node whether or not the mesh could be made. A missing model gives an object that
    // draws nothing, and callers can still move, rotate or link it.
    engine::GameObject* Model(engine::GameObject& parent, const std::string& path, float cell,
                              glm::vec3 anchor = {0.5f, 0.5f, 0.5f}) {
        engine::GameObject* node = e.CreateObject("Model", &parent);
        if (auto mesh = models.Mesh(path, anchor, cell)) node->Add<engine::MeshView>(mesh);
        return node;
    }

    // Builds a one-shot particle template. Particle speeds spread from 40% of `speed` up to all of
    // it, so the explosion's 9 gives 3.6 to 9 and the blood's 3 gives 1.2 to 3.
    engine::GameObject* Effect(const char* name, engine::Color start, engine::Color end, int count,
                               float size, float speed) {
        engine::GameObject* root = e.CreateTemplate(name);
        root->SetLayer(ClassicLayers::NoBeam);
        auto* burst = root->Add<engine::BurstView>();
        burst->desc.count = count;
        burst->desc.colorStart = start;
        burst->desc.colorEnd = end;
        burst->desc.sizeStart = size;
        burst->desc.speedMin = speed * 0.4f;
        burst->desc.speedMax = speed;
        auto* effect = root->Add<Explosion>();
        effect->delay = 1.0;
        // The template's name doubles as the switch for sound: renaming "Explosion" at the call
        // would silence it, while blood has no audio player at all.
        if (std::string_view(name) == "Explosion") {
            effect->audioSource = root->Add<engine::AudioPlayerComponent>();
            Sound(effect->audioSource.Get(), "explosion");
        }
        return root;
    }

    // Builds one projectile template. It takes parts.explosion and parts.blood as they are at this
    // moment, so both effects must already be made.
    engine::GameObject* Round(const char* name, const char* model, bool enemy, bool ship,
                              bool rocket) {
        engine::GameObject* root = e.CreateTemplate(name);
        root->SetLayer(ClassicLayers::Projectiles);
        auto* body = root->Add<engine::RigidBody>();
        body->SetUseGravity(false);
        // A sphere of radius 0.06 can travel further than its own width in one physics step;
        // continuous detection keeps it from skipping through thin colliders.
        body->SetContinuous(true);
        auto* sphere = root->Add<engine::SphereCollider>();
        // A solid sphere, not a trigger: a trigger meets no static collider (units, walls,
        // ground), and the bullet goes back to the pool at its first contact anyway.
        sphere->SetRadius(rocket ? 0.15f : 0.06f);
        Model(*root, std::string(kCharDir) + model, rocket ? kPartCell : 0.03f);
        auto* round = root->Add<Bullet>();
        round->enemyBullet = enemy;
        round->shipBullet = ship;
        round->rocket = rocket;
        round->explosion = parts.explosion;
        round->blood = parts.blood;
        return root;
    }

    // Must run before any gun is built. Inside it the two effects precede the four rounds, since
    // each round stores references to both.
    void Templates() {
        parts.explosion = Effect("Explosion", {1.0f, 0.75f, 0.25f, 1.0f}, {0.5f, 0.1f, 0.0f, 0.0f},
                                 40, 0.9f, 9.0f);
        parts.blood = Effect("Blood", {0.75f, 0.05f, 0.05f, 1.0f}, {0.35f, 0.0f, 0.0f, 0.0f}, 14,
                             0.18f, 3.0f);
        parts.bullet = Round("Bullet", "bullet.vox", false, false, false);
        parts.enemyBullet = Round("EnemyBullet", "enemy_bullet.vox", true, false, false);
        parts.shipBullet = Round("ShipBullet", "ship_bullet.vox", false, true, false);
        parts.rocket = Round("Rocket", "rocket.vox", false, false, true);

        engine::GameObject* patch = e.CreateTemplate("FirePatch");
        patch->SetLayer(ClassicLayers::NoBeam);
        auto* zone = patch->Add<engine::BoxCollider>();
        zone->SetSize({2.0f, 0.6f, 2.0f});
        // As a trigger the patch detects what stands in it without blocking movement.
        zone->SetTrigger(true);
        patch->Add<engine::EmitterView>()->SetDesc(engine::emitters::FirePatch());
        patch->Add<FireField>()->duration = 5.0;
        parts.firePatch = patch;
    }

    // Makes a new template on each call and does not keep it in `parts`; the caller has to store
    // the result. It needs parts.firePatch, so Templates must have run. Sharing the Projectiles
    // layer means fire balls also pass through bullets and each other.
    engine::GameObject* FireBall() {
        engine::GameObject* root = e.CreateTemplate("FireBall");
        root->SetLayer(ClassicLayers::Projectiles);
        auto* body = root->Add<engine::RigidBody>();
        body->SetUseGravity(false);
        body->SetMass(0.1f);
        root->Add<engine::SphereCollider>()->SetRadius(0.15f);
        Model(*root, std::string(kCharDir) + "fire_ball.vox", kPartCell);
        root->Add<FireBullet>()->field = parts.firePatch;
        return root;
    }
};

}  // namespace

// `weapons` must hold exactly 13 rows ordered by gun id, even in modes that use just the first
// six. With any other size it logs and returns empty parts before creating anything, so a refused
// call leaves no half-built player in the scene.
CharacterParts BuildCharacter(engine::Engine& e, game::FigureModels& models,
                              const std::vector<WeaponRow>& weapons,
                              const CharacterBuildOptions& options) {
    if (weapons.size() != kStarGuns) {
        engine::Log::Error("BuildCharacter: the weapons table needs the 13 guns 0..12");
        return {};
    }
    ClassicLayers::DefineClassicLayers(e.Layers());
    // Shots pass through each other; the matrix is the scene's, reset at every load.
    engine::PhysicsService::Of(e).IgnoreLayerCollision(ClassicLayers::Projectiles,
                                                       ClassicLayers::Projectiles);
    Builder b{e, models, {}};
    b.Templates();

    // --- body -----------------------------------------------------------------------------------
    engine::GameObject* player = e.CreateObject("Player");
    player->SetTag("Player");
    player->SetLayer(ClassicLayers::Character);
    player->SetPositionAndRotation(options.position, Yaw(options.yawDegrees));
    auto* capsule = player->Add<engine::CharacterController>();
    // Half of the 1.8 height, which puts the capsule's bottom at y = 0 and the player's origin at
    // the feet. Change the two together, or the figure will float or sink.
    capsule->center = {0.0f, 0.9f, 0.0f};
    capsule->radius = 0.35f;
    capsule->height = 1.8f;

    // Kept for reuse: the corpse template below is built from the same description, so the body
    // left behind matches the living figure.
    const game::FigureDesc human = game::FigureKit::Humanoid("soldier");
    const auto clips = engine::ClipLibrary::Make(human.rig, game::FigureKit::Metrics(human));
    // This controller drives the figure and is also given to each weapon in makeWeapon. Equipping
    // a main weapon puts that weapon's controller on the animator, so a weapon without one would
    // break the figure's animation.
    const auto controller = engine::MakeCharacterController(*clips);
    game::Figure* figure = game::Figure::Build(e, human, models, controller, player);
    figure->Object().SetName("Human");

    auto* character = player->Add<Character>();
    character->mode = options.mode;
    character->obj_HumanRoot = &figure->Object();
    auto* feet = player->Add<Character_Movement>();
    feet->owner = character;
    feet->character = capsule;
    // The player object carries two audio players, looping steps here and the death sound below.
    // Each is passed on by pointer, because a lookup by component type could not tell them apart.
    auto* steps = player->Add<engine::AudioPlayerComponent>();
    b.Sound(steps, "step", true);
    feet->audioSource = steps;
    character->movement = feet;
    auto* animation = player->Add<Character_Animation>();
    animation->character = character;
    animation->animator = figure->Animator();
    character->animation = animation;
    character->audio_Dead = player->Add<engine::AudioPlayerComponent>();
    b.Sound(character->audio_Dead.Get(), "death");

    engine::GameObject* paperRoot = e.CreateObject("PaperRoot", player);
    game::Figure* paper =
        game::Figure::Build(e, game::FigureKit::Paper("kid"), models, nullptr, paperRoot);
    paper->Object().SetName("PaperSprite");
    // Root and sprite are stored separately so that a paper death can hide the drawn figure while
    // its root stays as it is.
    character->obj_PaperRoot = paperRoot;
    character->obj_PaperSprite = &paper->Object();
    paperRoot->SetActive(false);

    // Parented to the human figure rather than the player, so it follows that figure. It starts
    // hidden to agree with Armored starting as false.
    engine::GameObject* armor = e.CreateObject("Armor", &figure->Object());
    armor->SetLocalPosition({0.0f, 0.95f, 0.0f});
    b.Model(*armor, std::string(kCharDir) + "armor.vox", 0.08f);
    character->obj_Armor = armor;
    armor->SetActive(false);

    engine::GameObject* deathRoot = e.CreateTemplate("DeathBody");
    game::Figure* corpse = game::Figure::Build(e, human, models, nullptr, deathRoot);
    // Turning -90 degrees about x takes the figure's up axis +y to -z and its front +z to +y, so
    // it lies on its back. The 0.15 lift keeps it from sinking halfway into the ground. Both are
    // set on the child, which leaves the template's root free to be placed and turned at the spot
    // of death.
    corpse->Object().SetLocalPosition({0.0f, 0.15f, 0.0f});
    corpse->Object().SetLocalRotation(
        glm::angleAxis(glm::radians(-90.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
    character->deathObj = deathRoot;

    // --- look ------------------------------------------------------------------------------------
    engine::GameObject* pivot = e.CreateObject("CameraRoot", player);
    pivot->SetLocalPosition({0.0f, 1.5f, 0.0f});
    engine::GameObject* camera = e.CreateObject("PlayerCamera", pivot);
    camera->SetLocalPosition({0.6f, 0.35f, -3.6f});
    camera->SetTag(engine::CameraView::kMainTag);
    auto* view = camera->Add<engine::CameraView>();
    view->fieldOfView = 60.0f;
    view->nearClip = 0.05f;
    auto* look = player->Add<Camera_Rotation>();
    look->root = pivot;
    b.parts.look = look;
    b.parts.camera = camera;

    auto* aim = player->Add<GravyTool>();
    // The ray origins are children of the camera, so they follow the look without further code.
    // The outer two sit 0.3 to either side of the centre one.
    const auto ray = [&](const char* name, float x) {
        engine::GameObject* node = e.CreateObject(name, camera);
        node->SetLocalPosition({x, 0.0f, 0.0f});
        return engine::ObjectRef(node);
    };
    aim->ray_U = ray("Ray_U", 0.0f);
    aim->ray_L = ray("Ray_L", -0.3f);
    aim->ray_R = ray("Ray_R", 0.3f);
    character->gravyTool = aim;
    auto* drag = player->Add<Gravy_Movement>();
    drag->gravyTool = aim;
    character->gravyMovement = drag;

    // --- weapons ---------------------------------------------------------------------------------
    engine::GameObject* hand = figure->Socket("Hand_R");
    // A figure without this socket still gets its weapons, hung from the figure's root instead of
    // the hand.
    if (hand == nullptr) hand = &figure->Object();
    engine::GameObject* rack = e.CreateObject("Weapons", hand);
    // Makes what all weapons share: node, model, muzzle, owner, animator controller and sound.
    // Ranges, intervals, projectiles and extra parts are left for the caller to set on the
    // returned weapon.
    const auto makeWeapon = [&](const std::string& name, int id, WEAPON_TYPE type,
                                const std::string& model, float cell, bool hubModel) {
        engine::GameObject* node = e.CreateObject(name, rack);
        engine::GameObject* shape = b.Model(*node, model, cell);
        // The hub's guns are painted with the barrel along -x; ours along +y (forward).
        if (hubModel) shape->SetLocalRotation(Yaw(90.0f));
        // Yaw(90) carries a hub model's barrel from -x to +z, the side the muzzle is on. Just the
        // model node is turned, so the muzzle and later children use the same axes for all
        // weapons.
        engine::GameObject* muzzle = e.CreateObject("Muzzle", node);
        muzzle->SetLocalPosition({0.0f, 0.05f, 0.6f});
        auto* weapon = node->Add<Weapon>();
        weapon->id = id;
        weapon->type = type;
        weapon->owner = character;
        weapon->muzzle = muzzle;
        weapon->controller = controller;
        weapon->audioSource = node->Add<engine::AudioPlayerComponent>();
        // Water and fire get looping clips because they sound for as long as they are used; the
        // other types play theirs once per start.
        const char* clip = type == WEAPON_TYPE::GRAVY     ? "gravity"
                           : type == WEAPON_TYPE::SERINGE ? "syringe"
                           : type == WEAPON_TYPE::WATER   ? "water"
                           : type == WEAPON_TYPE::FIRE    ? "flame"
                                                          : "shot";
        b.Sound(weapon->audioSource.Get(), clip,
                type == WEAPON_TYPE::WATER || type == WEAPON_TYPE::FIRE);
        return weapon;
    };

    // Stays out of `weapons` and has no place number; the character reaches it through
    // gravyWeapon. Its id of -1 matches what WeaponId reports for it.
    Weapon* gravy = makeWeapon("GravyGun", -1, WEAPON_TYPE::GRAVY,
                               std::string(kCharDir) + "gravity_gun.vox", kPartCell, false);
    auto* laser = gravy->Object().Add<engine::LineView>();
    laser->color = {0.3f, 0.9f, 1.0f, 1.0f};
    laser->width = 0.03f;
    laser->visible = false;
    gravy->laser = laser;
    character->gravyWeapon = gravy;

    character->weapons.emplace_back();  // place 0 holds nothing
    const int guns = options.mode == GAMEMODE::Star ? kStarGuns : kSharedGuns;
    // With place 0 taken by the empty entry, the gun with id n lands at place n + 1: id 0 at place
    // 1, id 5 at place 6. Skipping a row here would shift all later places.
    for (int id = 0; id < guns; ++id) {
        const WeaponRow& row = weapons[static_cast<std::size_t>(id)];
        Weapon* gun = makeWeapon("Gun_" + std::to_string(id), id, WEAPON_TYPE::MAIN, row.model,
                                 kHeldCell, true);
        gun->shootInterval = row.interval;
        gun->bulletSpeed = row.speed;
        gun->maxDistance = row.range;
        // The casts drop any fraction, so a table value of 12.5 would become 12.
        gun->defaultDamage = static_cast<int>(row.damage);
        gun->rewardDamage = static_cast<int>(row.rewardDamage);
        gun->amount = row.amount;
        gun->icon = row.icon;
        gun->bullet = row.rocket ? b.parts.rocket : b.parts.bullet;
        // Hung from the muzzle so it appears at the barrel's end, and hidden until a shot shows
        // it.
        engine::GameObject* flash = e.CreateObject("Flash", gun->muzzle.Get());
        b.Model(*flash, std::string(kCharDir) + "fire_ball.vox", 0.05f);
        flash->SetActive(false);
        gun->flash = flash;
        // Just these guns get a magazine and a reload sound; on the others both references stay
        // unset. The reload sound has its own player, separate from the shot's on the same object.
        if (id == Weapon::kReloadId || (options.mode == GAMEMODE::Star && id == 12)) {
            engine::GameObject* magazine = e.CreateObject("Magazine", &gun->Object());
            magazine->SetLocalPosition({0.0f, -0.12f, 0.15f});
            b.Model(*magazine, std::string(kCharDir) + "syringe_screen.vox", 0.04f);
            gun->magazine = magazine;
            gun->reloadAudio = gun->Object().Add<engine::AudioPlayerComponent>();
            b.Sound(gun->reloadAudio.Get(), "reload");
        }
        character->weapons.emplace_back(gun);
    }
    // Star is excluded because its guns already occupy places 7..13.
    if (options.sandboxTools && options.mode != GAMEMODE::Star) {
        // The three tools carry id 0 like the first gun. GetWeapon stops at place 6 outside Star,
        // so looking up id 0 finds the gun and not a tool.
        Weapon* syringe = makeWeapon("Syringe", 0, WEAPON_TYPE::SERINGE,
                                     std::string(kCharDir) + "syringe.vox", kPartCell, false);
        engine::GameObject* screen = e.CreateObject("Screen", &syringe->Object());
        screen->SetLocalPosition({0.07f, 0.0f, 0.1f});
        b.Model(*screen, std::string(kCharDir) + "syringe_screen.vox", kPartCell);
        // The screen reference goes to the model node that was just added as first child, not to
        // the "Screen" node that positions it. Adding another child before the model would make
        // this point at the wrong object.
        syringe->screen = screen->Child(0);
        syringe->maxDistance = Weapon::kSyringeRange;
        syringe->shootInterval = 0.5;

        Weapon* water = makeWeapon("WaterGun", 0, WEAPON_TYPE::WATER,
                                   std::string(kCharDir) + "water_gun.vox", kPartCell, false);
        for (int i = 0; i < 2; ++i) {
            engine::GameObject* spray =
                e.CreateObject("Spray" + std::to_string(i + 1), water->muzzle.Get());
            spray->SetLocalPosition({i == 0 ? -0.04f : 0.04f, 0.0f, 0.0f});
            spray->Add<engine::EmitterView>()->SetDesc(engine::emitters::WaterSpray());
            (i == 0 ? water->water1 : water->water2) = spray;
        }
        water->shootInterval = 0.0;

        Weapon* flamer = makeWeapon("Flamethrower", 0, WEAPON_TYPE::FIRE,
                                    std::string(kCharDir) + "flamethrower.vox", kPartCell, false);
        engine::GameObject* flame = e.CreateObject("Flame", flamer->muzzle.Get());
        flame->Add<engine::EmitterView>()->SetDesc(engine::emitters::Flame());
        flamer->flamethrower = flame;
        flamer->bullet = b.FireBall();
        flamer->shootInterval = 0.15;
        // The order is fixed: the empty entry and six guns make seven entries, so these become
        // places 7, 8 and 9, the numbers the character expects for syringe, water gun and
        // flamethrower.
        character->weapons.emplace_back(syringe);
        character->weapons.emplace_back(water);
        character->weapons.emplace_back(flamer);
    }
    b.parts.character = character;
    return b.parts;
}

}  // namespace Classic
