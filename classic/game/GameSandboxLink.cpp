/*
 * Passes calls from the sandbox, the character and the weapons on to the GameCanvas and the
 * GuideMgr, which are looked up anew at each call, so no pointer here can go stale. Calls that act
 * on the screen or the guide do nothing while the instance is absent. The two vehicle calls work
 * instead on the object they are handed, which they search for a Ship or Turret.
 */
#include "classic/game/GameSandboxLink.h"

#include "classic/game/GameCanvas.h"
#include "classic/game/GuideMgr.h"
#include "classic/game/Ship.h"
#include "classic/game/Turret.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace Classic {

namespace {
// A component on the object itself wins; the children are searched when it has none.
template <class T>
T* OnOrBelow(const engine::GameObject& object) {
    if (T* own = object.Get<T>()) return own;
    return object.GetInChildren<T>(true);
}
}  // namespace

void GameSandboxLink::Switch_Control_None() {
    if (GameCanvas* canvas = GameCanvas::Instance()) canvas->Switch_Control(GAME_CONTROLS::NONE);
}

void GameSandboxLink::Open_Popup_Death() {
    if (GameCanvas* canvas = GameCanvas::Instance()) canvas->Open_Popup(GAME_POPUPS::DEATH);
}

// The maximum is dropped; the canvas receives the current value alone.
void GameSandboxLink::UpdateHealth(float health, float) {
    if (GameCanvas* canvas = GameCanvas::Instance()) canvas->UpdateHealth(true, health);
}

void GameSandboxLink::SetWeaponInfo(const std::string& icon, const std::string& ammo) {
    GameCanvas* canvas = GameCanvas::Instance();
    if (canvas == nullptr) return;
    if (engine::UiImage* image = canvas->mainIcon.Get()) {
        image->picture = icon;
        // An empty icon name turns the image fully transparent instead of leaving a blank picture;
        // the tint's other channels stay.
        image->color.a = icon.empty() ? 0.0f : 1.0f;
    }
    if (engine::Text* text = canvas->amount.Get()) text->text = ammo;
}

void GameSandboxLink::ShowGravyButton(bool shown) {
    GameCanvas* canvas = GameCanvas::Instance();
    if (engine::GameObject* button = canvas != nullptr ? canvas->gravyBtn.Get() : nullptr) {
        button->SetActive(shown);
    }
}

void GameSandboxLink::ShowGravyLight(bool shown) {
    GameCanvas* canvas = GameCanvas::Instance();
    if (engine::GameObject* light = canvas != nullptr ? canvas->gravyLight.Get() : nullptr) {
        light->SetActive(shown);
    }
}

void GameSandboxLink::ClearVehicleEvents() {
    GameCanvas* canvas = GameCanvas::Instance();
    if (canvas == nullptr) return;
    canvas->ClearAllEvents();
    if (engine::GameObject* enter = canvas->enterBtn.Get()) enter->SetActive(false);
}

int GameSandboxLink::GuideTip() const {
    return GuideMgr::TipIndex();
}

void GameSandboxLink::SetGuideTip(int tip) {
    if (GuideMgr* guide = GuideMgr::Instance()) guide->SetTipIndex(tip);
}

// The tip number is ignored. The flag tells the two kinds of shot apart: true here, false from
// CompleteGuide.
void GameSandboxLink::GuideGravyShot(int) {
    if (GuideMgr* guide = GuideMgr::Instance()) guide->ShotFired(true);
}

void GameSandboxLink::CompleteGuide() {
    if (GuideMgr* guide = GuideMgr::Instance()) guide->ShotFired(false);
}

void GameSandboxLink::InitVehicle(engine::GameObject& placed) {
    if (Ship* ship = OnOrBelow<Ship>(placed)) ship->Init();
    if (Turret* turret = OnOrBelow<Turret>(placed)) turret->Init();
}

// `offset` is written just when the result is true; without a turret the caller's value stands.
bool GameSandboxLink::TurretOffset(const engine::GameObject& object, glm::vec3& offset) const {
    const Turret* turret = OnOrBelow<Turret>(object);
    if (turret == nullptr) return false;
    offset = turret->OffsetPos();
    return true;
}

}  // namespace Classic
