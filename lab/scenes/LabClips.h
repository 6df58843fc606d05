#pragma once
// The lab's authored clips, each moving named child nodes of the object that plays it:
// - the hall doors: clip 0 closes, clip 1 opens (the leaf "Leaf" slides up); the stage hatch:
//   clip 0 closes, clip 1 opens ("Leaf_L", "Leaf_R" slide apart);
// - the console desk and table: clip 0 hides them below the desk line, clip 1 brings them up
//   ("Body");
// - capsules: clip 0 fills the liquid ("Liquid" scales up), clip 1 is the empty look, clip 2
//   drains it (the 3 s of a fusion);
// - the fusion button's press ("Cap");
// - the stage bars ("Grid") and the lever's handle ("Handle"): clip 0 up, clip 1 down;
// - the glass ("Pane"): clip 0 still, clip 1 a shake;
// - the intro camera rig ("Cam"): clip 0 waits outside the hall, clip 1 walks in and raises
//   BeginCamera_Waiting, clip 2 steps up to the scientist and raises BeginCamera_Story, clip 3
//   goes through the start door to the console and raises BeginCamera_End.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace Vesko::scene {

using Clips = std::vector<std::shared_ptr<const engine::AnimationClip>>;

/// A leaf sliding up by `lift` metres in `seconds`.
Clips DoorClips(float lift, float seconds);
/// The stage hatch: "Leaf_L" and "Leaf_R" slide `slide` metres apart (clip 1) and back (clip 0).
Clips HatchClips(float slide, float seconds);
/// A looping bob of "Mark" (the arrow over the scientist).
Clips BobClips();
/// "Body" rising by `rise` metres.
Clips RiseClips(float rise, float seconds);
Clips CapsuleClips();
Clips ButtonClips();
/// "Grid" dropping by `drop` metres.
Clips BarsClips(float drop);
Clips LeverClips();
Clips GlassClips();
Clips IntroCameraClips();

/// The intro camera's resting pose after clip 3 (the console's home view).
struct CameraPose {
    glm::vec3 position;
    glm::vec3 euler;  ///< degrees
};
CameraPose IntroPose(int clip, bool end);

/// Pitch (x), yaw (y) and roll (z) in degrees, applied roll, pitch, then yaw.
glm::quat LabEuler(glm::vec3 degrees);

}  // namespace Vesko::scene
