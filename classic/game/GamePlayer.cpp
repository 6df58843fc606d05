/*
 * Assembles the controllable character and hooks it to the on-screen controls. BuildCharacter
 * supplies the character, its camera and the templates; these are copied out for the caller, then
 * the input widgets are attached one by one, and last the vehicle camera is made and handed to the
 * canvas. A missing widget leaves just its own input unconnected, whereas a missing character ends
 * the build at once. The screen's widgets and canvas must exist before the call, since they are
 * looked up once, here.
 */
#include "classic/game/GamePlayer.h"

#include <memory>
#include <string>

#include "classic/Camera_Rotation.h"
#include "classic/Character.h"
#include "classic/CharacterBuilder.h"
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
#include "engine/resources/PackagedFiles.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/VirtualJoystick.h"
#include "game/figure/FigureModels.h"

namespace Classic {

GamePlayer BuildGamePlayer(engine::Engine& e, GameScreen& screen,
                           const std::vector<WeaponRow>& weapons, const glm::vec3& spawn) {
    GamePlayer built;
    // Models come from the registered package's root if there is one, otherwise from the default
    // packaged files.
    const engine::PackagedFiles* files = e.Service<engine::PackagedFiles>();
    game::FigureModels models = files != nullptr ? game::FigureModels(files->Root())
                                                 : game::FigureModels::FromPackagedFiles();
    const CharacterParts parts = BuildCharacter(
        e, models, weapons, {.mode = GAMEMODE::Sandbox, .position = spawn, .sandboxTools = true});
    Character* character = parts.character;
    // Returns before the screen or the result is touched, so every reference in `built` is still
    // empty.
    if (character == nullptr) return built;
    engine::GameObject* player = &character->Object();
    built.player = player;
    built.camera = parts.camera;
    built.explosion = parts.explosion;
    built.enemyBullet = parts.enemyBullet;
    built.bullet = parts.bullet;
    built.shipBullet = parts.shipBullet;
    if (parts.camera != nullptr) parts.camera->Add<ViewTool>();
    // May be null: the look pad is then left without a rig to feed.
    Camera_Rotation* rig = parts.look;
    if (Character_Movement* feet = character->movement.Get()) {
        if (engine::GameObject* stick = screen.moveStick.Get())
            feet->joy = stick->Get<engine::VirtualJoystick>();
    }
    if (engine::GameObject* pad = screen.lookPad.Get()) {
        LookJoystick* look = pad->Add<LookJoystick>();
        // The look pad raises the shoot and gravity events itself, so it needs the rectangles of
        // both buttons besides its own.
        look->baseRect = pad->Get<engine::UiRect>();
        if (engine::GameObject* shoot = screen.shootBtn.Get())
            look->shoot_Btn = shoot->Get<engine::UiRect>();
        if (engine::GameObject* gravy = screen.gravyBtn.Get())
            look->gravy_Btn = gravy->Get<engine::UiRect>();
        // The listeners belong to the pad, which may outlast the character. Each resolves this
        // reference when called and does nothing once the character is gone.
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
        if (rig != nullptr) rig->joy = look;
    }
    if (engine::GameObject* jump = screen.jumpBtn.Get()) {
        EnergyTool* energy = jump->Add<EnergyTool>();
        energy->movement = character->movement;
    }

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
    // Switched off after its parts are set up; GameCanvas::FollowVehicle sets the target and
    // switches it on.
    follow->SetActive(false);
    built.vehicleCamera = follow;
    // Without this reference FollowVehicle returns at once and the camera stays off.
    if (screen.canvas != nullptr) screen.canvas->vehicleCamera = follow->Get<CameraTool>();
    return built;
}

}  // namespace Classic
