#pragma once
// GameSandboxLink: the free-roam scene's side of SandboxLink, the calls the classic character,
// its weapons and the sandbox rules make into the Game scene: the screen (GameCanvas: controls,
// the death popup, health, the weapon display, the gravity button and light, the vehicle
// events), the guide (GuideMgr: its tip, the guided shots, completion) and the vehicles (Init of
// a placed ship or turret, a turret's drag offset).

#include "classic/SandboxLink.h"

namespace Classic {

class GameSandboxLink final : public engine::ComponentOf<GameSandboxLink, SandboxLink> {
public:
    void Switch_Control_None() override;
    void Open_Popup_Death() override;
    void UpdateHealth(float health, float healthMax) override;
    void SetWeaponInfo(const std::string& icon, const std::string& ammo) override;
    void ShowGravyButton(bool shown) override;
    void ShowGravyLight(bool shown) override;
    void ClearVehicleEvents() override;
    int GuideTip() const override;
    void SetGuideTip(int tip) override;
    void GuideGravyShot(int tip) override;
    void CompleteGuide() override;
    void InitVehicle(engine::GameObject& placed) override;
    bool TurretOffset(const engine::GameObject& object, glm::vec3& offset) const override;
};

}  // namespace Classic
