#pragma once
// What the lab scene's builders make, as handles the rule classes are wired to and the tests
// look at: the intro hall, the console with its capsules, the stage with its monsters, the two
// cameras, and the screens (LabScreens.h). Kinds are DNA values 0..7; capsule lists are in scene
// order (a fusion reads table slots 0 and 1).

#include <array>
#include <string>
#include <vector>

#include "engine/anim/AnimatorComponent.h"
#include "engine/anim/ClipPlayerComponent.h"
#include "engine/core/Handle.h"
#include "engine/physics/Colliders.h"
#include "engine/render/CameraView.h"
#include "engine/render/MeshView.h"
#include "engine/render/TextView.h"

namespace Vesko::scene {

/// Physics layer of everything a tap may hit (the cameras' rays see only this layer).
inline constexpr int kTapLayer = 8;
inline constexpr int kShelfCount = 8;
inline constexpr int kTableCount = 2;
inline constexpr int kRackCount = 7;

/// The eight kinds' colours (the capsules' liquid tint), by DNA value.
extern const std::array<engine::Color, 8> kKindColors;

struct CapsuleParts {
    engine::ObjectRef object;  ///< tagged "Capsule" on the tap layer, with its box collider
    engine::Ref<engine::ClipPlayerComponent> clips;
    /// The liquid meshes to tint: one, or the two halves of a rack capsule.
    std::vector<engine::Ref<engine::MeshView>> renderers;
    /// A rack capsule's halves, each shown or hidden by itself.
    std::vector<engine::ObjectRef> halves;
    int kind = 0;  ///< shelf capsules: their kind
};

struct IntroParts {
    engine::ObjectRef rig;  ///< "BeginCamera": the clip player moves its child "Cam"
    engine::Ref<engine::ClipPlayerComponent> rigClips;
    engine::Ref<engine::CameraView> camera;
    engine::Ref<engine::ClipPlayerComponent> beginDoor, startDoor;
    engine::Ref<engine::AnimatorComponent> scientist;  ///< bool "Point"; tagged "Scientist"
    engine::ObjectRef arrow;
};

struct ConsoleParts {
    engine::Ref<engine::ClipPlayerComponent> desk, table, fusionButton;
    std::array<CapsuleParts, kShelfCount> shelf;
    std::array<CapsuleParts, kTableCount> slots;
    std::array<CapsuleParts, kRackCount> rack;
    engine::ObjectRef viewRight, viewLeft;  ///< the "V_Right" / "V_Left" view triggers
    engine::ObjectRef flicker;
};

struct MonsterParts {
    engine::ObjectRef object;
    engine::Ref<engine::AnimatorComponent> animator;
    std::string name;
    int id = 0;  ///< base monsters 1..5; 0 for fused ones
    int kind1 = 0, kind2 = 0;
};

struct StageParts {
    engine::Ref<engine::TextView> combinText;
    engine::Ref<engine::ClipPlayerComponent> door, bars, barsPivot, glass;
    engine::ObjectRef glassTrigger;  ///< tagged "Glass"
    engine::ObjectRef barsTrigger;   ///< tagged "MetalBars" (the lever)
    engine::ObjectRef gasToxic, gasHurt, aura;
    engine::ObjectRef suit;                   ///< the turntable the monsters stand on
    engine::ObjectRef point;                  ///< the pivot the turntable turns about
    engine::ObjectRef suitItem;               ///< holder of every monster
    std::vector<MonsterParts> baseMonsters;   ///< ids 1..5 in order
    std::vector<MonsterParts> fusedMonsters;  ///< one per unordered pair of kinds
};

struct ConsoleCameraParts {
    engine::ObjectRef object;  ///< "PlayerCamera"
    engine::Ref<engine::CameraView> camera;
    engine::ObjectRef pos_Tablet, pos_Right, pos_Left, pos_Middle;
};

}  // namespace Vesko::scene
