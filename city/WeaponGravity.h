#pragma once
// WeaponGravity: the gravity tool. In hand it aims along the view at placed units (it sticks to
// the first one hit until the ray meets nothing) and colours the crosshair through
// UPDATE_GRAVITYMOVE (a GravityMoveState*); the grab control (Take / Put) lifts the aimed unit and
// drags it where the view points, at the distance it was grabbed from; the fire button is the
// place shot, which sends SANDBOX_PLACEITEM (glm::vec3) for the selected unit or refuses:
//  1. into the sky: 15 ahead along the view;
//  2. on "ground": "距离太近无法放置" within the safe distance, "室内空间无法放置" without
//     walkable ground within 1 (inside a building), else the hit + placeOffset;
//  3. on anything else: "距离太近无法放置", else the safe place point in front of the player,
//     else "该位置无法放置".
// A unit that is no longer inited and active counts as nothing aimed, and one held when it
// is recycled is let go.
// Aim notices are held back while the tutorial runs or hides the controls; Show and Hide always
// send theirs.

#include <glm/vec3.hpp>
#include <optional>

#include "city/GravityMoveState.h"
#include "city/NewWeapon.h"
#include "engine/audio/AudioPlayerComponent.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/LineView.h"

namespace Tarnok {

class NewSandboxItem;

class WeaponGravity final : public NewWeaponOf<WeaponGravity> {
public:
    float placeRange = 50.0f;
    float hitRange = 50.0f;
    engine::Color hitColor{0.3f, 0.9f, 1.0f, 1.0f};
    engine::Ref<engine::LineView> line;
    engine::ObjectRef startPoint;
    engine::ObjectRef camera;
    engine::Ref<engine::AudioPlayerComponent> audiosource;
    engine::ObjectRef sandboxObj;
    GravityMoveState stateParam;
    engine::Ref<NewSandboxItem> sandboxItem;
    glm::vec3 placeOffset{0.5f, 0.5f, 0.5f};
    engine::LayerMask layerMask = 66560;         // 10, 16
    engine::LayerMask layerMask_Place = 71168;   // 9, 10, 12, 16
    engine::LayerMask layerMask_Drag = ~66624u;  // all but 6, 10, 16
    float dragDistance = 0.0f;
    float safeDistance = 3.0f;
    bool moving = false;
    /// Where the last place shot went (or was refused: nothing).
    std::optional<glm::vec3> lastPlacePoint;

    void Show() override;
    void Hide() override;
    void Attack() override;
    void Take() override;
    void Put() override;
    void OnFrame() override;

private:
    /// Lets go of the held unit without dropping it (it was recycled meanwhile).
    void Release();
    void Notify();
    void DragStep();
    void ShowLine(glm::vec3 to);
    glm::vec3 ViewOrigin() const;
    glm::vec3 ViewForward() const;
};

}  // namespace Tarnok
