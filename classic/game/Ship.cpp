/*
 * Carries a ride from boarding to its end. Enter hands the screen, pads and engine sound to the
 * ship and hides the character; OnFrame then settles boost, turns, moves and fires, in that order;
 * Exit hands everything back. Damage down to zero goes through Recycle, while being disabled from
 * outside goes straight to LoseRide, and the driving and recycling_ flags keep one ride from being
 * lost twice. After a Recycle the ship stays inert until Init runs again.
 */
#include "classic/game/Ship.h"

#include <algorithm>

#include "classic/DataMgr.h"
#include "classic/game/CheatTool.h"
#include "classic/game/CrosshairTool.h"
#include "classic/game/GameCanvas.h"
#include "classic/game/PlayerActor.h"
#include "classic/game/SandboxActor.h"
#include "classic/game/ShipWeapon.h"
#include "engine/audio/AudioPlayerComponent.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/VirtualJoystick.h"
#include "shell/PoolMgr.h"

namespace Classic {

namespace {
void Show(const engine::ObjectRef& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}
}  // namespace

void Ship::OnCreated() {
    // Kept in the parent's frame, because Recycle puts the ship back with SetLocalPosition.
    initPos_ = Object().LocalPosition();
    Init();
}

// Makes the ship usable again: clearing death lets Hurt count, clearing recycling_ lets Recycle
// run, and inited lets OnFrame work. It also drops the unlock.
void Ship::Init() {
    health = 100.0f;
    nitro_.Set(100.0);
    inited = true;
    death = false;
    unlocked = false;
    sprinting = false;
    recycling_ = false;
    Show(active, false);
    Show(exhausts, false);
    if (GameCanvas* canvas = GameCanvas::Instance()) {
        joy_Movement = canvas->shipMovement;
        joy_Looked = canvas->shipLooked;
    }
}

// Loops the given clip in place of the current one. A volume of 0 or a missing clip stops the
// sound instead; a volume of 50 plays at 0.5.
void Ship::PlayEngine(const std::optional<engine::AudioClip>& clip) {
    engine::AudioPlayerComponent* audio = audioSource.Get();
    if (audio == nullptr) return;
    const int volume = DataMgr::Volume();
    if (volume <= 0 || !clip) {
        audio->Player().Stop();
        return;
    }
    audio->Player().SetLoop(true);
    audio->Player().SetClip(*clip);
    audio->Player().SetVolume(static_cast<float>(volume) / 100.0f);
    audio->Player().Play();
}

void Ship::Enter() {
    driving = true;
    shooting = false;
    rotate_L = false;
    rotate_R = false;
    sprinting = false;
    Show(active, true);
    Show(exhausts, true);
    if (PlayerActor* player = PlayerActor::Current()) player->SetShown(false);
    // Boost time counts from boarding, so the time the ship stood empty brings no refill.
    nitroTicker_.Start(OwnerEngine().Time());
    if (GameCanvas* canvas = GameCanvas::Instance()) {
        // A ship made before the screen (a map's) takes its pads now.
        if (!joy_Movement) joy_Movement = canvas->shipMovement;
        if (!joy_Looked) joy_Looked = canvas->shipLooked;
        Show(canvas->bsActive, bs);
        if (CrosshairTool* crosshair = canvas->crosshair.Get())
            crosshair->ship = engine::Ref<Ship>(this);
        canvas->UpdateHealth(false, health);
        canvas->UpdateNitro(static_cast<float>(Nitro() / 100.0));
        canvas->Switch_Control(GAME_CONTROLS::SHIP);
    }
    PlayEngine(clip_Deafult);
    if (GameCanvas* canvas = GameCanvas::Instance()) {
        canvas->FollowVehicle(&Object());
        if (engine::GameObject* enter = canvas->enterBtn.Get()) enter->SetActive(false);
    }
}

void Ship::Exit() {
    if (GameCanvas* canvas = GameCanvas::Instance()) {
        canvas->FollowVehicle(nullptr);
        // The button comes back just when a boarding zone still counts the player as inside;
        // LoseRide hides it outright.
        if (engine::GameObject* enter = canvas->enterBtn.Get())
            enter->SetActive(canvas->AddedEvent);
        canvas->Switch_Control(GAME_CONTROLS::CHARACTER);
        if (CrosshairTool* crosshair = canvas->crosshair.Get()) crosshair->ship = nullptr;
    }
    if (PlayerActor* player = PlayerActor::Current()) {
        // Placed before being shown, so the character reappears at the exit point; without one it
        // reappears where it was hidden.
        if (const engine::GameObject* at = exitPoint.Get()) {
            player->PlaceAt(at->Position(), at->Rotation());
        }
        player->SetShown(true);
    }
    if (engine::AudioPlayerComponent* audio = audioSource.Get()) audio->Player().Stop();
    Show(exhausts, false);
    Show(active, false);
    sprinting = false;
    driving = false;
    shooting = false;
}

void Ship::Boost() {
    // Taken before the bs test, so an unpowered ship uses up its ticks rather than piling them up.
    const int ticks = nitroTicker_.Due(OwnerEngine().Time());
    if (!bs) return;
    for (int i = 0; i < ticks; ++i) {
        if (sprinting) {
            // Four steps of 0.01 go per 0.01 s tick, so a full 100 lasts 25 seconds of sprint and
            // takes 100 seconds to refill.
            nitro_.Step(-4);
            if (nitro_.Steps() <= 0) {
                nitro_.Set(0.0);
                // Clears sprinting inside the loop, so the ticks left over already refill. With 10
                // steps left and 5 ticks due: 6, 2, then -2 is set to 0, and the last two ticks
                // bring it to 2 steps, or 0.02.
                Nitro_Stop();
            }
        } else if (nitro_.Value() < 100.0) {
            nitro_.Step(1);
        }
    }
    if (GameCanvas* canvas = GameCanvas::Instance()) {
        canvas->UpdateNitro(static_cast<float>(Nitro() / 100.0));
    }
}

void Ship::OnFrame() {
    if (!inited || !driving) return;
    engine::Engine& e = OwnerEngine();
    const float dt = e.Time().DeltaTime();
    // Runs before the movement, so a tank that empties this frame already moves the ship at normal
    // speed.
    Boost();

    engine::GameObject& self = Object();
    glm::vec2 look(0.0f);
    if (const engine::VirtualJoystick* pad = joy_Looked.Get()) look = pad->Axes();
    // Firing halves the turn rate for finer aim: 100 at full stick becomes 50. Rolling and moving
    // keep their speed.
    const float half = shooting ? 0.5f : 1.0f;
    self.Rotate(self.Up(), look.x * speed_Rotate * dt * half, engine::Space::World);
    // Right() is read after the yaw above, so the pitch turns about the ship's new side axis.
    self.Rotate(self.Right(), -(look.y * speed_Rotate * dt) * half, engine::Space::World);
    if (rotate_L) self.Rotate(glm::vec3(0, 0, kRollSpeed * dt), engine::Space::Self);
    if (rotate_R) self.Rotate(glm::vec3(0, 0, -kRollSpeed * dt), engine::Space::Self);

    const engine::Input& input = engine::Input::Of(e);
    glm::vec2 move(input.Axis("Horizontal"), input.Axis("Vertical"));
    // The keyboard wins; the stick is read when both axes are exactly zero.
    if (move == glm::vec2(0.0f)) {
        if (const engine::VirtualJoystick* stick = joy_Movement.Get()) move = stick->Axes();
    }
    float speed = sprinting ? speed_Move * 2.0f : speed_Move;
    // The cheat replaces speed_Move altogether instead of scaling it.
    if (CheatTool::Speed()) speed = sprinting ? 200.0f : 100.0f;
    // Movement has no vertical part in the ship's own frame, so climbing comes from pitching the
    // nose and moving along it.
    self.Translate(glm::vec3(move.x, 0.0f, move.y) * speed * dt, engine::Space::Self);

    if (shooting) {
        // A long frame catches up: with an interval of 0.5, a frame of 1.2 seconds owes two
        // volleys.
        for (int n = volley_.Due(e.Time()); n > 0; --n) {
            for (const engine::Ref<ShipWeapon>& gun : weapons) {
                if (ShipWeapon* weapon = gun.Get()) weapon->Shoot();
            }
        }
    }
}

void Ship::Shoot_Start() {
    shooting = true;
    // The first volley leaves at once; the ticker then counts the following ones.
    for (const engine::Ref<ShipWeapon>& gun : weapons) {
        if (ShipWeapon* weapon = gun.Get()) weapon->Shoot();
    }
    // Built anew at each press, so a changed interval takes effect with the next burst.
    volley_ = engine::Ticker(interval);
    volley_.Start(OwnerEngine().Time());
}

void Ship::Shoot_Stop() {
    shooting = false;
    volley_.Stop();
}

// Fuel is not checked here: on a powered ship with an empty tank, the first boost tick ends the
// sprint again.
void Ship::Nitro_Start() {
    sprinting = true;
    if (DataMgr::Volume() > 0) PlayEngine(clip_Sprinting);
}

void Ship::Nitro_Stop() {
    sprinting = false;
    // The driving test keeps a button released after the ride from starting the engine sound of an
    // empty ship.
    if (DataMgr::Volume() > 0 && driving) PlayEngine(clip_Deafult);
}

void Ship::Hurt(float damage) {
    if (death) return;
    // Four hits of 30 take 100 to 70, 40, 10 and -20; the fourth destroys the ship, and the screen
    // is handed the negative value as it is.
    health -= damage;
    if (driving) {
        if (GameCanvas* canvas = GameCanvas::Instance()) canvas->UpdateHealth(false, health);
    }
    if (health <= 0.0f) {
        death = true;
        Recycle();
    }
}

void Ship::LoseRide() {
    if (!driving) return;
    // Cleared before anything else, so a second call during the steps below returns at once.
    // Unlike Exit, this does not show the character again.
    driving = false;
    shooting = false;
    sprinting = false;
    if (GameCanvas* canvas = GameCanvas::Instance()) {
        canvas->Switch_Control(GAME_CONTROLS::NONE);
        canvas->Open_Popup(GAME_POPUPS::DEATH);
        canvas->ClearAllEvents();
        canvas->FollowVehicle(nullptr);
        if (engine::GameObject* enter = canvas->enterBtn.Get()) enter->SetActive(false);
        if (CrosshairTool* crosshair = canvas->crosshair.Get()) crosshair->ship = nullptr;
    }
    if (SandboxActor* sandbox = SandboxActor::Current()) sandbox->StopFight();
    if (PlayerActor* player = PlayerActor::Current()) {
        player->DropDeathBody(Object().Position(), Object().Rotation());
    }
    if (engine::AudioPlayerComponent* audio = audioSource.Get()) audio->Player().Stop();
}

void Ship::Recycle() {
    if (recycling_) return;
    // Set before the ride ends and the parent is parked, so an OnDisabled or a second Recycle set
    // off by these steps does nothing.
    recycling_ = true;
    inited = false;
    // Must come before the move back to the start, since the death body is dropped at the ship's
    // current pose; the explosion below needs that position too.
    LoseRide();
    engine::GameObject& self = Object();
    if (const engine::GameObject* boom = explosion.Get()) {
        Tarnok::PoolMgr::Instance().Get(*boom, self.Position());
    }
    self.SetLocalPosition(initPos_);
    // The parent is the pooled object, so it goes back with the ship inside; a ship without a
    // parent is just switched off.
    if (engine::GameObject* holder = self.Parent()) {
        Tarnok::PoolMgr::Instance().Push(*holder);
    } else {
        self.SetActive(false);
    }
}

void Ship::OnDisabled() {
    // Parked by an erase (or a scene's clean-up) while driven: the rider goes with it once.
    if (driving && !recycling_) LoseRide();
}

}  // namespace Classic
