/*
 * Builds the keyframe clips for the lab's moving props and the intro camera. Each builder returns
 * its clips in a fixed order, and a clip's place in that list is its number, so reordering a
 * return changes which motion a number stands for. Where two clips undo each other, one starts at
 * the pose the other ends on, so playing them in turn shows no jump. The camera stops are
 * constants read by both IntroPose and IntroCameraClips, which keeps a queried pose and a played
 * clip in agreement.
 */
#include "lab/scenes/LabClips.h"

#include <glm/gtc/quaternion.hpp>

namespace Vesko::scene {
namespace {

using engine::AnimationClip;
template <class T>
using Key = AnimationClip::Key<T>;

// The false turns looping off. BobClips needs a loop, so it builds its clip without this helper.
std::shared_ptr<AnimationClip> Clip(const char* name, float length) {
    return std::make_shared<AnimationClip>(name, length, false);
}

}  // namespace

glm::quat LabEuler(glm::vec3 degrees) {
    // Quaternion products act from right to left, so the factor order matters as soon as two
    // angles are set. With pitch 7 and yaw 200 the view tilts first and then turns about the
    // vertical, which keeps the horizon level.
    const glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

namespace {

glm::quat Euler(glm::vec3 degrees) {
    return LabEuler(degrees);
}

// The intro's camera stops: outside the begin door, inside the hall, at the scientist, at the
// console (the console camera's home view takes over from there).
constexpr CameraPose kOutside{{0.0f, 1.75f, 21.0f}, {4.0f, 180.0f, 0.0f}};
constexpr CameraPose kHall{{0.6f, 1.75f, 14.2f}, {7.0f, 200.0f, 0.0f}};
constexpr CameraPose kScientist{{0.2f, 1.75f, 13.2f}, {5.0f, 205.0f, 0.0f}};
// A waypoint that the last clip passes at 1.7 s, not a stop, so IntroPose does not return it.
constexpr CameraPose kThroughDoor{{0.0f, 1.9f, 8.0f}, {8.0f, 180.0f, 0.0f}};
constexpr CameraPose kConsole{{0.0f, 2.5f, 6.4f}, {16.0f, 180.0f, 0.0f}};

}  // namespace

// Clip 0 ignores `end` because the waiting camera does not move, and a number outside 0..2 counts
// as the last leg. The end of one leg is the start of the next: (1, true) and (2, false) both give
// kHall.
CameraPose IntroPose(int clip, bool end) {
    switch (clip) {
        case 0:
            return kOutside;
        case 1:
            return end ? kHall : kOutside;
        case 2:
            return end ? kScientist : kHall;
        default:
            return end ? kConsole : kScientist;
    }
}

Clips DoorClips(float lift, float seconds) {
    auto close = Clip("Close", seconds);
    close->AddPositionKeys("Leaf", {{0, {0, lift, 0}}, {seconds, {0, 0, 0}}});
    auto open = Clip("Open", seconds);
    // The middle key makes the leaf creep before it runs. With lift 3 and 1 second it has risen
    // only 0.04 by 0.15 s and covers the other 2.96 in the remaining 0.85 s. `seconds` must be
    // above zero, or the keys fall on one moment.
    open->AddPositionKeys(
        "Leaf", {{0, {0, 0, 0}}, {seconds * 0.15f, {0, 0.04f, 0}}, {seconds, {0, lift, 0}}});
    return {close, open};
}

Clips HatchClips(float slide, float seconds) {
    auto close = Clip("Close", seconds);
    close->AddPositionKeys("Leaf_L", {{0, {-slide, 0, 0}}, {seconds, {0, 0, 0}}});
    close->AddPositionKeys("Leaf_R", {{0, {slide, 0, 0}}, {seconds, {0, 0, 0}}});
    auto open = Clip("Open", seconds);
    // Each leaf moves by the full `slide` in its own direction, so with slide 1.5 the leaves end 3
    // further apart than when shut.
    open->AddPositionKeys("Leaf_L", {{0, {0, 0, 0}}, {seconds, {-slide, 0, 0}}});
    open->AddPositionKeys("Leaf_R", {{0, {0, 0, 0}}, {seconds, {slide, 0, 0}}});
    return {close, open};
}

Clips BobClips() {
    auto bob = std::make_shared<AnimationClip>("Bob", 1.0f, true);
    // The first and last keys are equal, so the loop restarts without a jump.
    bob->AddPositionKeys("Mark", {{0, {0, 0, 0}}, {0.5f, {0, 0.18f, 0}}, {1.0f, {0, 0, 0}}});
    return {bob};
}

Clips RiseClips(float rise, float seconds) {
    auto down = Clip("Down", seconds);
    down->AddPositionKeys("Body", {{0, {0, 0, 0}}, {seconds, {0, -rise, 0}}});
    auto up = Clip("Up", seconds);
    // The body overshoots its rest height and settles back. With rise 1.5 it reaches 0.06 above
    // rest at 80% of the time and then sinks to 0.
    up->AddPositionKeys(
        "Body", {{0, {0, -rise, 0}}, {seconds * 0.8f, {0, rise * 0.04f, 0}}, {seconds, {0, 0, 0}}});
    return {down, up};
}

Clips CapsuleClips() {
    auto fill = Clip("Fill", 0.5f);
    fill->AddScaleKeys("Liquid", {{0, {1, 0.05f, 1}}, {0.5f, {1, 1, 1}}});
    auto empty = Clip("Empty", 0.1f);
    // Two equal keys hold a still pose. It matches the first key of the fill and the last key of
    // the drain, so the three clips join up; 0.05 leaves a thin layer of liquid instead of a zero
    // scale.
    empty->AddScaleKeys("Liquid", {{0, {1, 0.05f, 1}}, {0.1f, {1, 0.05f, 1}}});
    auto drain = Clip("Drain", 3.0f);
    drain->AddScaleKeys("Liquid", {{0, {1, 1, 1}}, {3.0f, {1, 0.05f, 1}}});
    return {fill, empty, drain};
}

Clips ButtonClips() {
    auto press = Clip("Press", 0.3f);
    // Down in 0.08 s and back in 0.22 s; ending at zero lets the next press start from rest.
    press->AddPositionKeys("Cap", {{0, {0, 0, 0}}, {0.08f, {0, -0.12f, 0}}, {0.3f, {0, 0, 0}}});
    return {press};
}

Clips BarsClips(float drop) {
    auto up = Clip("Up", 0.8f);
    up->AddPositionKeys("Grid", {{0, {0, -drop, 0}}, {0.8f, {0, 0, 0}}});
    auto down = Clip("Down", 0.5f);
    // The grid drops 0.05 past its low position and comes back. With drop 2 it is at -2.05 at 0.4
    // s and at -2 at 0.5 s, where the up clip begins.
    down->AddPositionKeys("Grid",
                          {{0, {0, 0, 0}}, {0.4f, {0, -drop - 0.05f, 0}}, {0.5f, {0, -drop, 0}}});
    return {up, down};
}

Clips LeverClips() {
    auto up = Clip("Up", 0.4f);
    up->AddRotationKeys("Handle", {{0, Euler({50, 0, 0})}, {0.4f, Euler({-35, 0, 0})}});
    auto down = Clip("Down", 0.4f);
    down->AddRotationKeys("Handle", {{0, Euler({-35, 0, 0})}, {0.4f, Euler({50, 0, 0})}});
    return {up, down};
}

Clips GlassClips() {
    auto still = Clip("Still", 0.1f);
    still->AddPositionKeys("Pane", {{0, {0, 0, 0}}, {0.1f, {0, 0, 0}}});
    auto shake = Clip("Shake", 0.4f);
    // The swing dies away, 0.03 to each side and then 0.015, and ends at zero, the pose of the
    // still clip.
    shake->AddPositionKeys("Pane", {{0, {0, 0, 0}},
                                    {0.05f, {0.03f, 0, 0}},
                                    {0.15f, {-0.03f, 0, 0}},
                                    {0.25f, {0.015f, 0, 0}},
                                    {0.4f, {0, 0, 0}}});
    return {still, shake};
}

Clips IntroCameraClips() {
    const auto move = [](const char* name, float length, CameraPose from, CameraPose to) {
        auto clip = Clip(name, length);
        clip->AddPositionKeys("Cam", {{0, from.position}, {length, to.position}});
        clip->AddRotationKeys("Cam", {{0, Euler(from.euler)}, {length, Euler(to.euler)}});
        return clip;
    };
    auto wait = move("Menu", 0.1f, kOutside, kOutside);
    auto walkIn = move("WalkIn", 2.4f, kOutside, kHall);
    // The event sits at the clip's full length, so it comes with the final pose. A change of
    // length must move the event too, as in the two clips below.
    walkIn->AddEvent(2.4f, "BeginCamera_Waiting");
    auto greet = move("Greet", 1.0f, kHall, kScientist);
    greet->AddEvent(1.0f, "BeginCamera_Story");
    auto toConsole = Clip("ToConsole", 2.6f);
    toConsole->AddPositionKeys("Cam", {{0, kScientist.position},
                                       {0.9f, {0.0f, 1.8f, 10.2f}},
                                       {1.7f, kThroughDoor.position},
                                       {2.6f, kConsole.position}});
    // The yaw is back from 205 to 180 degrees by 0.9 s, when x is also 0, so the camera goes
    // through the door straight on.
    toConsole->AddRotationKeys("Cam", {{0, Euler(kScientist.euler)},
                                       {0.9f, Euler({6, 180, 0})},
                                       {1.7f, Euler(kThroughDoor.euler)},
                                       {2.6f, Euler(kConsole.euler)}});
    toConsole->AddEvent(2.6f, "BeginCamera_End");
    return {wait, walkIn, greet, toConsole};
}

}  // namespace Vesko::scene
