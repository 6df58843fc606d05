#pragma once
// SandboxLink: what the classic character, its weapons and the sandbox rules (SandboxMgr,
// SandboxItem) ask of the free-roam scene "Game": its screen (GameCanvas), its guide, its
// vehicles (ships and turrets) and its bot planets. The free-roam scene implements it; every
// call has a do-nothing default so a scene (or a test) fills in only what it has.

#include <glm/vec3.hpp>
#include <string>

#include "classic/ModeLink.h"

namespace engine {
class GameObject;
}

namespace Classic {

class SandboxLink : public ModeLink<SandboxLink> {
public:
    // --- the screen ---------------------------------------------------------------------------
    /// The character died: the control sets go to NONE and the death popup opens.
    virtual void Switch_Control_None() {}
    virtual void Open_Popup_Death() {}
    /// The health text shows `health` of `healthMax`.
    virtual void UpdateHealth(float /*health*/, float /*healthMax*/) {}
    /// The weapon in hand: its icon (a picture path) and ammunition text ("∞" or the amount).
    virtual void SetWeaponInfo(const std::string& /*icon*/, const std::string& /*ammo*/) {}
    /// The gravity button is shown only while the gravity gun is current.
    virtual void ShowGravyButton(bool /*shown*/) {}
    /// The light that shows a unit is being dragged.
    virtual void ShowGravyLight(bool /*shown*/) {}
    /// Erase: the vehicle events are emptied and the enter button hidden.
    virtual void ClearVehicleEvents() {}

    // --- the guide ----------------------------------------------------------------------------
    /// The guide's tip now; -1 when no guide runs.
    virtual int GuideTip() const { return -1; }
    /// Sets the tip (ClearItem sets -1 after the last one).
    virtual void SetGuideTip(int /*tip*/) {}
    /// A placing shot at guide tip 10 or 5 (the look pad's shoot-up has fired already): the
    /// guide moves to the weapon button with tip 11, or to the sandbox button with tip 6.
    virtual void GuideGravyShot(int /*tip*/) {}
    /// The main-gun shot of tip 12: the guide completes.
    virtual void CompleteGuide() {}

    // --- vehicles -----------------------------------------------------------------------------
    /// A placed object without a sandbox unit: a ship gets Ship.Init, a turret Turret.Init.
    virtual void InitVehicle(engine::GameObject& /*placed*/) {}
    /// True (and the turret's OffsetPos in `offset`) when `object` holds a turret, so the
    /// gravity gun can drag it.
    virtual bool TurretOffset(const engine::GameObject& /*object*/, glm::vec3& /*offset*/) const {
        return false;
    }
};

}  // namespace Classic
