/*
 * Keeps the match panel in step with the game by writing what bus notices carry into texts,
 * pictures and button visibility. Register wires the clicks and joins the bus, and Clear or
 * destruction leaves it again. Data flows one way for the notices, while the box, erase and
 * enter-car clicks go out to the match and the player. Held items and gravity states are read
 * through two callbacks set from outside, so the panel needs no knowledge of their classes.
 */
#include "city/PlayerView.h"

#include "city/GameMgr.h"
#include "city/NewGuideMgr.h"
#include "city/Player.h"
#include "city/Vehicle.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "shell/Constant.h"
#include "shell/GameMsg.h"
#include "shell/Msg.h"
#include "shell/SoundMgr.h"
#include "shell/Sounds.h"

namespace Tarnok {

namespace {

// An unset or dead handle is skipped, so a scene may leave out any control that goes through here.
void SetShownObject(const engine::ObjectRef& ref, bool shown) {
    if (engine::GameObject* object = ref.Get()) object->SetActive(shown);
}

}  // namespace

// Two flags, because the two kinds of listener live differently: clicks are added once for the
// panel's life, while bus listeners go with Clear and come back with the next Register. Wiring
// clicks again after a Clear would run each one twice per press.
void PlayerView::Register() {
    // The controls must be assigned before the first call: the flag is set even when a handle is
    // empty, and a button assigned later is not wired.
    if (!wired_) {
        wired_ = true;
        if (engine::Button* erase = gravityUI.eraseBtn.Get())
            erase->onClick.AddListener([this] { OnClick_Erase(); });
        // Held as an object because notices show and hide it; the button component is looked up on
        // it once, here.
        if (engine::GameObject* enter = gravityUI.inCardBtn.Get()) {
            if (engine::Button* button = enter->Get<engine::Button>()) {
                button->onClick.AddListener([] {
                    SoundMgr::Instance().PlayOneShot(Sounds::Click);
                    // The player is fetched at the click, so the button keeps working when the
                    // player is replaced.
                    if (Player* player = Player::Instance()) player->InVehicle();
                });
            }
        }
        if (engine::Button* box = gravityUI.boxBtn.Get())
            box->onClick.AddListener([this] { OnClick_Box(); });
    }
    // Each registration here needs its matching removal in StopListening, or the bus would call a
    // destroyed panel.
    if (!listening_) {
        listening_ = true;
        GameMsg::Register(Msg::UPDATE_WEAPONINFO, this, &PlayerView::UpdateWeaponInfo);
        GameMsg::Register(Msg::UPDATE_AMMOINFO, this, &PlayerView::UpdateAmmoInfo);
        GameMsg::Register(Msg::UPDATE_HEALTHINFO, this, &PlayerView::UpdateHealthInfo);
        GameMsg::Register(Msg::UPDATE_TNTEXPLOSION, this, &PlayerView::UpdateTNTExplosion);
        GameMsg::Register(Msg::UPDATE_GAMEINFO, this, &PlayerView::UpdateGameInfo);
        GameMsg::Register(Msg::UPDATE_DESTROYINFO, this, &PlayerView::UpdateDestroyInfo);
        GameMsg::Register(Msg::UPDATE_GRAVITYMOVE, this, &PlayerView::UpdateGravityMove);
        GameMsg::Register(Msg::UPDATE_GETVEHICLE, this, &PlayerView::UpdateGetVehicle);
    }
    ViewBase::Register();
}

// Leaves the bus but keeps the click wiring, so a later Register resumes the notices.
void PlayerView::Clear() {
    StopListening();
    ViewBase::Clear();
}

void PlayerView::OnDestroyed() {
    StopListening();
    ViewBase::OnDestroyed();
}

// Safe to call repeatedly: after a Clear the flag is down, so the destruction that follows removes
// nothing a second time.
void PlayerView::StopListening() {
    if (listening_) {
        listening_ = false;
        // After GameMsg::Clear the names are gone and so are the listeners.
        const auto& dict = GameMsg::Instance().MsgDict;
        if (dict.contains(Msg::UPDATE_WEAPONINFO))
            GameMsg::Remove(Msg::UPDATE_WEAPONINFO, this, &PlayerView::UpdateWeaponInfo);
        if (dict.contains(Msg::UPDATE_AMMOINFO))
            GameMsg::Remove(Msg::UPDATE_AMMOINFO, this, &PlayerView::UpdateAmmoInfo);
        if (dict.contains(Msg::UPDATE_HEALTHINFO))
            GameMsg::Remove(Msg::UPDATE_HEALTHINFO, this, &PlayerView::UpdateHealthInfo);
        if (dict.contains(Msg::UPDATE_TNTEXPLOSION))
            GameMsg::Remove(Msg::UPDATE_TNTEXPLOSION, this, &PlayerView::UpdateTNTExplosion);
        if (dict.contains(Msg::UPDATE_GAMEINFO))
            GameMsg::Remove(Msg::UPDATE_GAMEINFO, this, &PlayerView::UpdateGameInfo);
        if (dict.contains(Msg::UPDATE_DESTROYINFO))
            GameMsg::Remove(Msg::UPDATE_DESTROYINFO, this, &PlayerView::UpdateDestroyInfo);
        if (dict.contains(Msg::UPDATE_GRAVITYMOVE))
            GameMsg::Remove(Msg::UPDATE_GRAVITYMOVE, this, &PlayerView::UpdateGravityMove);
        if (dict.contains(Msg::UPDATE_GETVEHICLE))
            GameMsg::Remove(Msg::UPDATE_GETVEHICLE, this, &PlayerView::UpdateGetVehicle);
    }
}

// With a count of 1 the erase runs at once, with `false`. At 0 the video is offered first, and the
// erase runs with `true` only from its callback.
void PlayerView::OnClick_Erase() {
    SoundMgr::Instance().PlayOneShot(Sounds::Click);
    if (GameMgr::EraseCount > 0) {
        GameMgr::Game_Erase(false);
        return;
    }
    // Granted late, after a retry or a trip home, the grant is not the new match's: its units
    // and blocks stay.
    Constant::openVideo([self = engine::Ref<PlayerView>(this)] {
        // The handle is empty once this panel is destroyed, which is how a late callback is told
        // apart.
        if (self.Get() != nullptr) GameMgr::Game_Erase(true);
    });
}

void PlayerView::OnClick_Box() {
    SoundMgr::Instance().PlayOneShot(Sounds::Click);
    GameMgr::Game_Paused(View::BoxView);
    NewGuideMgr::Advance();
}

// Sorts the item into one of three cases, and the order counts: the gravity tool changes nothing,
// a prop changes only its own picture, and the rest count as weapons. After a switch to a prop,
// the weapon picture and ammunition text therefore still show the last weapon.
void PlayerView::UpdateWeaponInfo(NewWeapon* weapon) {
    if (weapon == nullptr || !describeWeapon) return;
    const WeaponShown shown = describeWeapon(*weapon);
    if (shown.gravity) return;
    if (shown.prop) {
        if (engine::UiImage* img = gravityUI.propImg.Get()) img->picture = shown.icon;
        return;
    }
    if (engine::UiImage* img = gravityUI.weaponImg.Get()) img->picture = shown.icon;
    // A shooter with 30 rounds shows "30"; an item that counts no rounds shows a blank, clearing
    // the number the previous weapon left.
    if (engine::Text* ammo = gravityUI.weaponAmmo.Get())
        ammo->text = shown.countsRounds ? std::to_string(shown.ammo) : " ";
}

// Writes the number whatever is in hand, so a notice sent for an item without rounds would replace
// the blank set by UpdateWeaponInfo.
void PlayerView::UpdateAmmoInfo(int ammo) {
    if (engine::Text* text = gravityUI.weaponAmmo.Get()) text->text = std::to_string(ammo);
}

void PlayerView::UpdateHealthInfo(int health) {
    if (engine::Text* text = healthValue.Get()) text->text = std::to_string(health);
}

// The rig's DetonatorSwitch listens to the same notice and switches its own handle; both follow
// the same value.
void PlayerView::UpdateTNTExplosion(bool shown) {
    SetShownObject(gravityUI.explosionBtn, shown);
}

// The notice carries no value, so the count is read afresh. The badge uses the opposite of the
// test in OnClick_Erase, so it shows exactly when a click would lead to the video.
void PlayerView::UpdateGameInfo() {
    SetShownObject(gravityUI.eraseVideo, GameMgr::EraseCount <= 0);
}

void PlayerView::UpdateDestroyInfo(int score) {
    if (engine::Text* text = gravityUI.destroyScore.Get()) text->text = std::to_string(score);
}

// No state, or no callback to read it, counts as inactive and hides the grab button.
void PlayerView::UpdateGravityMove(GravityMoveState* state) {
    if (state == nullptr || !describeGravity) {
        SetShownObject(gravityUI.moveBtn, false);
        return;
    }
    // Starts as opaque white, which remains if the callback leaves the colour alone.
    engine::Color colour{1, 1, 1, 1};
    const bool active = describeGravity(*state, colour);
    if (engine::UiImage* img = gravityUI.moveImg.Get()) img->color = colour;
    SetShownObject(gravityUI.moveBtn, active);
}

// Null means no car in reach: the button is hidden and the old picture stays beneath it until the
// next car replaces it.
void PlayerView::UpdateGetVehicle(Vehicle* vehicle) {
    SetShownObject(gravityUI.inCardBtn, vehicle != nullptr);
    if (engine::UiImage* icon = gravityUI.inCarIcon.Get(); icon != nullptr && vehicle != nullptr)
        icon->picture = vehicle->icon;
}

// Sets the enter button before the panel appears. A player without a current vehicle hides it;
// with no player it is left as it was.
void PlayerView::Show(std::function<void()> callback) {
    // The offers that came while the player drove were the driven car's body meeting other
    // cars' zones; the player kept the car. Out again, the enter button shows that car until
    // the zones next report where the player stands.
    if (const Player* player = Player::Instance()) UpdateGetVehicle(player->currVehicle.Get());
    SetShown(*this, true, callback);
}

// Hiding does not leave the bus, so notices keep the values current for the next Show.
void PlayerView::Hide(std::function<void()> callback) {
    SetShown(*this, false, callback);
}

}  // namespace Tarnok
