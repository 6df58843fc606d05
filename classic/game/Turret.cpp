/*
 * Runs a manned turret between its idle and manned looks. Enter swaps the looks, straightens the
 * gun, hides the character and gives the screen over to the turret; OnFrame then aims while
 * driving is set, and Exit undoes the handover. The beam is a flag on the weapon, switched
 * together with its looping sound by Shoot_Start and Shoot_Stop.
 */
#include "classic/game/Turret.h"

#include "classic/BeamWeapon.h"
#include "classic/DataMgr.h"
#include "classic/game/GameCanvas.h"
#include "classic/game/PlayerActor.h"
#include "engine/audio/AudioPlayerComponent.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/ObjectBounds.h"
#include "engine/ui/VirtualJoystick.h"

namespace Classic {

namespace {
void Show(const engine::ObjectRef& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}
void Beam(const engine::Ref<BeamWeapon>& weapon, bool on) {
    if (BeamWeapon* beam = weapon.Get()) beam->shooting = on;
}

}  // namespace

void Turret::OnCreated() {
    const engine::GameObject& self = Object();
    const std::optional<engine::Bounds> bounds = engine::WorldBoundsOf(self);
    // Without bounds the turret's own position serves as the centre, which makes the offset zero.
    centerPos_ = bounds ? bounds->center : self.Position();
    // Centre plus offset gives the position back: a turret at height 0 whose mesh centre is at
    // height 2 gets an offset of -2 upwards.
    offsetPos_ = self.Position() - centerPos_;
    Init();
}

// Back to locked, unmanned and idle, with the beam off.
void Turret::Init() {
    unlocked = false;
    driving = false;
    Show(disabled, true);
    Show(active, false);
    Beam(weapon, false);
}

void Turret::Enter() {
    driving = true;
    Beam(weapon, false);
    Show(active, true);
    Show(disabled, false);
    // Both parts return to zero, so a ride starts from the straight pose and not from where the
    // last rider aimed.
    if (engine::GameObject* yaw = horizontal.Get()) yaw->SetLocalEulerAngles({0, 0, 0});
    if (engine::GameObject* pitch = vertical.Get()) pitch->SetLocalEulerAngles({0, 0, 0});
    if (PlayerActor* player = PlayerActor::Current()) player->SetShown(false);
    if (GameCanvas* canvas = GameCanvas::Instance()) {
        // Taken at the first boarding that finds a canvas, unless a pad was assigned before; later
        // rides keep it.
        if (!joy_Looked) joy_Looked = canvas->turretLooked;
        canvas->Switch_Control(GAME_CONTROLS::TURRET);
        // Following the yaw part makes the view's target turn with the gun; a turret without that
        // part is followed as a whole.
        canvas->FollowVehicle(horizontal.Get() != nullptr ? horizontal.Get() : &Object());
        if (engine::GameObject* enter = canvas->enterBtn.Get()) enter->SetActive(false);
    }
}

void Turret::Exit() {
    if (GameCanvas* canvas = GameCanvas::Instance()) {
        canvas->FollowVehicle(nullptr);
        // Offers boarding again when the player still counts as inside a zone.
        if (engine::GameObject* enter = canvas->enterBtn.Get())
            enter->SetActive(canvas->AddedEvent);
        canvas->Switch_Control(GAME_CONTROLS::CHARACTER);
    }
    if (PlayerActor* player = PlayerActor::Current()) {
        if (const engine::GameObject* at = exitPoint.Get()) {
            // Moved while still hidden, then shown, so the character does not appear at its old
            // place first.
            player->PlaceAt(at->Position(), at->Rotation());
        }
        player->SetShown(true);
    }
    Show(disabled, true);
    Show(active, false);
    // The fire button may still be held when the rider leaves, so the beam and its sound are ended
    // here.
    Shoot_Stop();
    driving = false;
}

void Turret::OnFrame() {
    if (!driving) return;
    const engine::VirtualJoystick* pad = joy_Looked.Get();
    if (pad == nullptr) return;
    const float dt = OwnerEngine().Time().DeltaTime();
    const glm::vec2 look = pad->Axes();
    if (engine::GameObject* yaw = horizontal.Get()) {
        // At half stick and a speed of 100, a frame of 0.02 seconds turns the gun by 1 degree. The
        // pitch below works alike with the sign reversed.
        yaw->Rotate(glm::vec3(0, 1, 0), look.x * speed_Hor * dt, engine::Space::Self);
    }
    if (engine::GameObject* pitch = vertical.Get()) {
        pitch->Rotate(glm::vec3(1, 0, 0), -(look.y * speed_Ver * dt), engine::Space::Self);
    }
}

void Turret::Shoot_Start() {
    Beam(weapon, true);
    engine::AudioPlayerComponent* audio = audioSource.Get();
    const int volume = DataMgr::Volume();
    // The beam is already on by now; these tests concern the sound alone. A loop still playing is
    // left to run, so a repeated press does not restart it.
    if (audio == nullptr || volume <= 0 || !clip_Beam || audio->Player().IsPlaying()) return;
    audio->Player().SetLoop(true);
    audio->Player().SetClip(*clip_Beam);
    audio->Player().SetVolume(static_cast<float>(volume) / 100.0f);
    audio->Player().Play();
}

void Turret::Shoot_Stop() {
    Beam(weapon, false);
    if (engine::AudioPlayerComponent* audio = audioSource.Get()) audio->Player().Stop();
}

}  // namespace Classic
