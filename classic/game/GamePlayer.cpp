#include "classic/game/GamePlayer.h"

#include <memory>
#include <string>

#include "classic/Camera_Rotation.h"
#include "classic/Character.h"
#include "classic/Character_Animation.h"
#include "classic/Character_Movement.h"
#include "classic/ClassicLayers.h"
#include "classic/EnergyTool.h"
#include "classic/FireBullet.h"
#include "classic/FireField.h"
#include "classic/GravyTool.h"
#include "classic/Gravy_Movement.h"
#include "classic/LookJoystick.h"
#include "classic/Weapon.h"
#include "classic/game/CameraTool.h"
#include "classic/game/CharacterActor.h"
#include "classic/game/GameCanvas.h"
#include "classic/game/GameScreen.h"
#include "classic/game/GameWorld.h"
#include "classic/game/ViewTool.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/BoxMesh.h"
#include "engine/render/CameraView.h"
#include "engine/render/EmitterPresets.h"
#include "engine/render/EmitterView.h"
#include "engine/render/MeshView.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/VirtualJoystick.h"

namespace Classic {

namespace {

using engine::Box;

void Mesh(engine::GameObject* object, const std::vector<Box>& boxes) {
    object->Add<engine::MeshView>(
        std::make_shared<const engine::MeshData>(engine::MakeBoxMesh(boxes, engine::NewMeshId())));
}

// A voxel soldier: boots, legs, torso, arms, head with a visor; its feet at y 0.
std::vector<Box> Soldier(engine::Color suit) {
    const engine::Color skin{0.95f, 0.78f, 0.62f, 1};
    const engine::Color dark{0.20f, 0.22f, 0.26f, 1};
    return {{{-0.32f, 0.0f, -0.18f}, {-0.04f, 0.15f, 0.2f}, dark},
            {{0.04f, 0.0f, -0.18f}, {0.32f, 0.15f, 0.2f}, dark},
            {{-0.3f, 0.15f, -0.14f},
             {-0.05f, 0.85f, 0.14f},
             {suit.r * 0.8f, suit.g * 0.8f, suit.b * 0.8f, 1}},
            {{0.05f, 0.15f, -0.14f},
             {0.3f, 0.85f, 0.14f},
             {suit.r * 0.8f, suit.g * 0.8f, suit.b * 0.8f, 1}},
            {{-0.38f, 0.85f, -0.2f}, {0.38f, 1.45f, 0.2f}, suit},
            {{-0.56f, 0.9f, -0.12f}, {-0.38f, 1.42f, 0.12f}, suit},
            {{0.38f, 0.9f, -0.12f}, {0.56f, 1.42f, 0.12f}, suit},
            {{-0.22f, 1.45f, -0.2f}, {0.22f, 1.85f, 0.2f}, skin},
            {{-0.18f, 1.6f, 0.2f}, {0.18f, 1.7f, 0.23f}, dark},
            {{-0.24f, 1.82f, -0.22f}, {0.24f, 1.92f, 0.22f}, suit}};
}

// A gun's look by id: a stock, a body and a barrel in the gun's colour.
std::vector<Box> Gun(int id) {
    const engine::Color tone[] = {{0.3f, 0.3f, 0.33f, 1}, {0.45f, 0.35f, 0.22f, 1},
                                  {0.25f, 0.4f, 0.3f, 1}, {0.5f, 0.5f, 0.55f, 1},
                                  {0.6f, 0.25f, 0.2f, 1}, {0.2f, 0.3f, 0.5f, 1}};
    const engine::Color c = tone[id % 6];
    const float len = 0.5f + 0.08f * static_cast<float>(id);
    return {{{-0.05f, -0.08f, -0.25f}, {0.05f, 0.06f, 0.05f}, c},
            {{-0.04f, -0.03f, 0.05f}, {0.04f, 0.04f, len}, {0.15f, 0.15f, 0.17f, 1}},
            {{-0.03f, -0.2f, -0.05f}, {0.03f, -0.08f, 0.03f}, c}};
}

}  // namespace

GamePlayer BuildGamePlayer(engine::Engine& e, GameScreen& screen,
                           const engine::ObjectRef& explosion) {
    GamePlayer built;
    engine::GameObject* player = e.CreateObject("Player");
    player->SetTag("Player");
    built.player = player;
    player->Add<engine::CharacterController>();
    Character* character = player->Add<Character>();
    character->mode = GAMEMODE::Sandbox;
    Character_Movement* feet = player->Add<Character_Movement>();
    feet->owner = character;
    character->movement = feet;
    if (engine::GameObject* stick = screen.moveStick.Get())
        feet->joy = stick->Get<engine::VirtualJoystick>();
    Character_Animation* animation = player->Add<Character_Animation>();
    animation->character = character;
    character->animation = animation;

    engine::GameObject* body = e.CreateObject("HumanRoot", player);
    Mesh(body, Soldier({0.25f, 0.45f, 0.80f, 1}));
    body->SetLocalPosition({0, -0.9f, 0});
    character->obj_HumanRoot = body;
    engine::GameObject* dead = e.CreateTemplate("DeathBody");
    Mesh(dead, {{{-0.4f, 0, -0.9f}, {0.4f, 0.35f, 0.9f}, {0.25f, 0.45f, 0.80f, 1}},
                {{-0.22f, 0, 0.9f}, {0.22f, 0.35f, 1.3f}, {0.95f, 0.78f, 0.62f, 1}}});
    character->deathObj = dead;

    // The look rig: yaw on the player, pitch on the pivot, the camera behind the shoulder.
    engine::GameObject* pivot = e.CreateObject("CameraPivot", player);
    pivot->SetLocalPosition({0, 0.7f, 0});
    engine::GameObject* camera = e.CreateObject("Main Camera", pivot);
    camera->SetTag(engine::CameraView::kMainTag);
    camera->SetLocalPosition({0.7f, 0.5f, -4.8f});
    camera->Add<engine::CameraView>()->priority = 1;
    camera->Add<ViewTool>();
    built.camera = camera;
    Camera_Rotation* rig = player->Add<Camera_Rotation>();
    rig->root = pivot;
    if (engine::GameObject* pad = screen.lookPad.Get()) {
        LookJoystick* look = pad->Add<LookJoystick>();
        look->baseRect = pad->Get<engine::UiRect>();
        if (engine::GameObject* shoot = screen.shootBtn.Get())
            look->shoot_Btn = shoot->Get<engine::UiRect>();
        if (engine::GameObject* gravy = screen.gravyBtn.Get())
            look->gravy_Btn = gravy->Get<engine::UiRect>();
        engine::Ref<Character> who(character);
        look->shootDownEvent.AddListener([who] {
            if (Character* c = who.Get()) c->ShootState(true);
        });
        look->shootUpEvent.AddListener([who] {
            if (Character* c = who.Get()) c->ShootState(false);
        });
        look->gravyDownEvent.AddListener([who] {
            if (Character* c = who.Get()) c->GravyState(true);
        });
        look->gravyUpEvent.AddListener([who] {
            if (Character* c = who.Get()) c->GravyState(false);
        });
        rig->joy = look;
    }
    if (engine::GameObject* jump = screen.jumpBtn.Get()) {
        EnergyTool* energy = jump->Add<EnergyTool>();
        energy->movement = feet;
    }

    // The gravity tool's three aim rays leave from the camera.
    GravyTool* aim = player->Add<GravyTool>();
    for (auto [name, x] :
         {std::pair{"Ray_U", 0.0f}, std::pair{"Ray_L", -0.3f}, std::pair{"Ray_R", 0.3f}}) {
        engine::GameObject* ray = e.CreateObject(name, camera);
        ray->SetLocalPosition({x, 0, 0});
        if (std::string(name) == "Ray_U") aim->ray_U = ray;
        if (std::string(name) == "Ray_L") aim->ray_L = ray;
        if (std::string(name) == "Ray_R") aim->ray_R = ray;
    }
    character->gravyTool = aim;
    character->gravyMovement = player->Add<Gravy_Movement>();

    // Weapons in the right hand.
    engine::GameObject* hand = e.CreateObject("Hand_R", body);
    hand->SetLocalPosition({0.5f, 1.2f, 0.3f});
    engine::GameObject* bullet =
        MakeBulletTemplate(e, "ClassicBullet", {1.0f, 0.9f, 0.4f, 1}, explosion);
    auto weapon = [&](const std::string& name, int id, WEAPON_TYPE type, std::vector<Box> look) {
        engine::GameObject* object = e.CreateObject(name, hand);
        Mesh(object, look);
        Weapon* w = object->Add<Weapon>();
        w->id = id;
        w->type = type;
        w->owner = character;
        w->bullet = bullet;
        w->icon = id >= 0 ? "UI/classic/weapon_" + std::to_string(id) + ".png" : "";
        // The muzzle turns with the look rig's pitch, so shots leave toward the crosshair.
        engine::GameObject* muzzle = e.CreateObject(name + "_Muzzle", pivot);
        muzzle->SetLocalPosition({0.5f, 0.3f, 0.9f});
        w->muzzle = muzzle;
        object->SetActive(false);
        return w;
    };
    character->gravyWeapon =
        weapon("GravyGun", -1, WEAPON_TYPE::GRAVY,
               {{{-0.08f, -0.1f, -0.2f}, {0.08f, 0.1f, 0.5f}, {0.3f, 0.7f, 0.95f, 1}}});
    character->weapons.emplace_back();
    for (int id = 0; id < GameCanvas::kOfferCount; ++id) {
        character->weapons.emplace_back(
            weapon("Gun_" + std::to_string(id), id, WEAPON_TYPE::MAIN, Gun(id)));
    }
    character->weapons.emplace_back(
        weapon("Syringe", -1, WEAPON_TYPE::SERINGE,
               {{{-0.05f, -0.05f, -0.2f}, {0.05f, 0.05f, 0.4f}, {0.9f, 0.9f, 0.95f, 1}}}));
    character->weapons.emplace_back(
        weapon("WaterGun", -1, WEAPON_TYPE::WATER,
               {{{-0.08f, -0.1f, -0.2f}, {0.08f, 0.1f, 0.45f}, {0.2f, 0.6f, 0.95f, 1}}}));
    character->weapons.emplace_back(
        weapon("Flamethrower", -1, WEAPON_TYPE::FIRE,
               {{{-0.09f, -0.1f, -0.2f}, {0.09f, 0.1f, 0.55f}, {0.9f, 0.4f, 0.15f, 1}}}));
    // The water gun's sprays, the flamethrower's flame and its burning shot with the fire patch.
    auto emitter = [&](Weapon* w, const char* name, engine::EmitterDesc desc) {
        engine::GameObject* fx = e.CreateObject(name, &w->Object());
        fx->SetLocalPosition({0, 0, 0.6f});
        fx->Add<engine::EmitterView>()->SetDesc(std::move(desc));
        fx->SetActive(false);
        return fx;
    };
    Weapon* water = character->weapons[8].Get();
    water->water1 = emitter(water, "Water1", engine::emitters::WaterSpray());
    water->water2 = emitter(water, "Water2", engine::emitters::WaterSpray());
    Weapon* flame = character->weapons[9].Get();
    flame->flamethrower = emitter(flame, "Flame", engine::emitters::Flame());
    engine::GameObject* patch = e.CreateTemplate("FirePatch");
    engine::BoxCollider* patchZone = patch->Add<engine::BoxCollider>();
    patchZone->SetCenterAndSize({0, 0.5f, 0}, {2.0f, 1.0f, 2.0f});
    patchZone->SetTrigger(true);
    patch->Add<engine::EmitterView>()->SetDesc(engine::emitters::FirePatch());
    patch->Add<FireField>();
    engine::GameObject* fireShot = e.CreateTemplate("FireShot");
    fireShot->SetLayer(ClassicLayers::Projectiles);
    engine::RigidBody* fireBody = fireShot->Add<engine::RigidBody>();
    fireBody->SetUseGravity(false);
    engine::SphereCollider* fireSphere = fireShot->Add<engine::SphereCollider>();
    fireSphere->SetRadius(0.3f);
    fireSphere->SetTrigger(true);
    fireShot->Add<engine::EmitterView>()->SetDesc(engine::emitters::Flame());
    FireBullet* burning = fireShot->Add<FireBullet>();
    burning->rigidbody = fireBody;
    burning->field = patch;
    flame->bullet = fireShot;
    character->weapons[7]->icon = "UI/classic/weapon_7.png";
    water->icon = "UI/classic/weapon_8.png";
    flame->icon = "UI/classic/weapon_9.png";
    character->gravyWeapon->icon = "UI/classic/weapon_0_shadow.png";

    Character::SetMainWeapon(character->weapons[1].Get());
    Character::SetCurrentWeapon(character->weapons[1].Get());

    CharacterActor* actor = player->Add<CharacterActor>();
    actor->look = rig;

    // The vehicle camera: off until a ship or turret is driven.
    engine::GameObject* follow = e.CreateObject("VehicleCamera");
    engine::CameraView* view = follow->Add<engine::CameraView>();
    view->priority = 5;
    follow->Add<ViewTool>();
    CameraTool* chase = follow->Add<CameraTool>();
    chase->lookAtTarget = true;
    chase->smooth = 4.0f;
    follow->SetActive(false);
    built.vehicleCamera = follow;
    if (screen.canvas != nullptr) screen.canvas->vehicleCamera = follow->Get<CameraTool>();
    return built;
}

}  // namespace Classic
