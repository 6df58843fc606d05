/*
 * Builds keyframed clips in code for a figure rig and keeps them by name. Make picks one builder
 * for the rig; the builder reads the metrics, writes each clip's keys through the small helpers
 * and hands the clip to Put, and the finished library is then queried with Clip, Has or Names.
 * Angles are in degrees and times in seconds, and a negative pitch swings a hanging limb forward,
 * towards +Z. Looping clips begin and end on the same pose, so the loop shows no jump; keep that
 * when changing their keys.
 */
#include "engine/anim/ClipLibrary.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/base/Log.h"

namespace engine {

namespace {

using QKey = AnimationClip::Key<glm::quat>;
using VKey = AnimationClip::Key<glm::vec3>;

// glm::angleAxis expects an axis of unit length; Limb passes the plain X, Y and Z axes.
glm::quat AxisDeg(float degrees, glm::vec3 axis) {
    return glm::angleAxis(glm::radians(degrees), axis);
}

// A limb's pose: swung forward or back about X (negative swings forward: a hanging arm at -90
// points ahead), then turned about the vertical by `yaw` and rolled out sideways by `roll`.
glm::quat Limb(float pitch, float yaw = 0.0f, float roll = 0.0f) {
    // The rightmost factor acts first, so pitch comes before yaw and roll; another order would
    // send a raised arm elsewhere. Limb(-90) turns the hanging direction (0,-1,0) into (0,0,1),
    // straight ahead.
    return AxisDeg(roll, {0, 0, 1}) * AxisDeg(yaw, {0, 1, 0}) * AxisDeg(pitch, {1, 0, 0});
}

// One key of a swing, in the order time, pitch, yaw, roll; trailing angles may be left out. {0.6f,
// -3, 12} is time 0.6 with pitch -3, yaw 12 and no roll.
struct Swing {
    float time;
    float pitch, yaw = 0.0f, roll = 0.0f;
};

// Stretches the key times by timeScale and leaves the angles alone. It must be the factor that the
// clip's length was multiplied by, or the motion no longer fills the clip.
std::vector<QKey> Keys(std::initializer_list<Swing> swings, float timeScale = 1.0f) {
    std::vector<QKey> keys;
    for (const Swing& s : swings)
        keys.push_back({s.time * timeScale, Limb(s.pitch, s.yaw, s.roll)});
    return keys;
}

// Body heights over time, as offsets from the rest height.
std::vector<VKey> Heights(std::initializer_list<std::pair<float, float>> offsets, float rest,
                          float scale, float timeScale = 1.0f, float forward = 0.0f) {
    // Only the offset grows with scale, as rest is already a full height: rest 1, scale 2 and
    // offset -0.12 give y = 0.76.
    std::vector<VKey> keys;
    for (const auto& [t, dy] : offsets)
        keys.push_back({t * timeScale, glm::vec3(0.0f, rest + dy * scale, forward)});
    return keys;
}

// The pointer is non-const so that the builders can still add keys and events; Clip later hands
// the same clip out as const.
std::shared_ptr<AnimationClip> NewClip(std::string name, float length, bool loop) {
    return std::make_shared<AnimationClip>(std::move(name), length, loop);
}

}  // namespace

// Fills a new library with the clips of one rig and returns it as const, so callers cannot change
// it. Humanoid and Monster share the light biped, while Brute gets the heavy one. The builders
// read metrics_, so the metrics go in through the constructor before the switch. A value that
// matches no case would give an empty library.
std::shared_ptr<const ClipLibrary> ClipLibrary::Make(FigureRig rig, RigMetrics metrics) {
    std::shared_ptr<ClipLibrary> library(new ClipLibrary(rig, metrics));
    switch (rig) {
        case FigureRig::Humanoid:
        case FigureRig::Monster:
            library->MakeBiped(false);
            break;
        case FigureRig::Brute:
            library->MakeBiped(true);
            break;
        case FigureRig::Quadruped:
            library->MakeQuadruped();
            break;
        case FigureRig::Paper:
            library->MakePaper();
            break;
        case FigureRig::Car:
            library->MakeCar();
            break;
    }
    return library;
}

void ClipLibrary::Put(std::shared_ptr<AnimationClip> clip) {
    // The name is copied out before the clip is moved into the map. A second clip of the same name
    // replaces the first.
    std::string name = clip->Name();
    clips_[std::move(name)] = std::move(clip);
}

// An unknown name is logged and gives null, so a caller has to be ready for a null clip; rigs
// differ in what they offer, and a car has no "Walk", for example.
std::shared_ptr<const AnimationClip> ClipLibrary::Clip(std::string_view name) const {
    const auto it = clips_.find(name);
    if (it != clips_.end()) return it->second;
    Log::Warning("ClipLibrary: no clip named " + std::string(name));
    return nullptr;
}

// The quiet test for a clip that a rig may lack, where Clip would log a warning.
bool ClipLibrary::Has(std::string_view name) const {
    return clips_.find(name) != clips_.end();
}

std::vector<std::string> ClipLibrary::Names() const {
    std::vector<std::string> names;
    for (const auto& entry : clips_)
        names.push_back(entry.first);
    return names;
}

// Two legs, two arms, a torso and a head. A heavy figure (the brute) moves slower and wider
// and smashes with both arms.
void ClipLibrary::MakeBiped(bool heavy) {
    // Position keys for the Body carry h as the rest height, and only offsets from it are
    // multiplied by s; a key without h would drop the figure to its origin.
    const float h = metrics_.hipHeight;
    const float s = metrics_.scale;
    // Wherever slow applies, it has to multiply the clip's length, its key times and its event
    // times alike. The heavy idle lasts 2 * 1.3 = 2.6 s, with its middle torso key at 1.3 s.
    const float slow = heavy ? 1.3f : 1.0f;
    const float out = heavy ? 10.0f : 4.0f;  // arms held away from the body

    auto idle = NewClip("Idle", 2.0f * slow, true);
    idle->AddRotationKeys("Torso", Keys({{0, 0}, {1, heavy ? 6.0f : 3.0f}, {2, 0}}, slow));
    // Breathing: the torso grows by 2.5% in height and 2% in depth. These keys do not pass through
    // Keys, so slow is applied by hand.
    idle->AddScaleKeys("Torso", {{0, glm::vec3(1)},
                                 {1.0f * slow, glm::vec3(1, 1.025f, 1.02f)},
                                 {2.0f * slow, glm::vec3(1)}});
    idle->AddRotationKeys("Head", Keys({{0, 0}, {0.6f, -3, 12}, {1.3f, 2, -10}, {2, 0}}, slow));
    // The arms mirror each other by the sign of the roll: a positive roll moves a hanging arm
    // towards +X, so the left arm needs a negative one to go outwards.
    idle->AddRotationKeys("Arm_L",
                          Keys({{0, 0, 0, -out}, {1, 3, 0, -out - 3}, {2, 0, 0, -out}}, slow));
    idle->AddRotationKeys("Arm_R",
                          Keys({{0, 0, 0, out}, {1, 3, 0, out + 3}, {2, 0, 0, out}}, slow));
    Put(idle);

    // Builds a looping two-step cycle from the leg and arm swing, the forward lean and the bob
    // height. Walk and Run differ only in these numbers.
    const auto gait = [&](std::string name, float length, float leg, float arm, float lean,
                          float bob) {
        auto clip = NewClip(std::move(name), length * slow, true);
        // A quarter of the cycle, with slow already in it, so the keys below use Limb directly
        // instead of going through Keys, which would need the factor again. The light walk has q =
        // 0.225 s, the heavy one 0.2925 s.
        const float q = length * slow / 4.0f;
        // The left leg starts forward and the right one back, they swap at half the cycle and
        // return at its end. Each arm swings against the leg on its own side.
        clip->AddRotationKeys("Leg_L", {{0, Limb(-leg)}, {2 * q, Limb(leg)}, {4 * q, Limb(-leg)}});
        clip->AddRotationKeys("Leg_R", {{0, Limb(leg)}, {2 * q, Limb(-leg)}, {4 * q, Limb(leg)}});
        clip->AddRotationKeys(
            "Arm_L",
            {{0, Limb(arm, 0, -out)}, {2 * q, Limb(-arm, 0, -out)}, {4 * q, Limb(arm, 0, -out)}});
        clip->AddRotationKeys(
            "Arm_R",
            {{0, Limb(-arm, 0, out)}, {2 * q, Limb(arm, 0, out)}, {4 * q, Limb(-arm, 0, out)}});
        clip->AddRotationKeys(
            "Torso", {{0, Limb(lean, -4)}, {2 * q, Limb(lean, 4)}, {4 * q, Limb(lean, -4)}});
        // The head pitches back by 0.6 of the torso's lean, which is -8.4 degrees for the light
        // run's lean of 14. Two equal keys hold it there for the whole cycle.
        clip->AddRotationKeys("Head", {{0, Limb(-lean * 0.6f)}, {4 * q, Limb(-lean * 0.6f)}});
        // The body rises twice per cycle, at q and 3q where the legs pass each other, and is at
        // rest height when the stride is widest.
        clip->AddPositionKeys("Body", {{0, {0, h, 0}},
                                       {q, {0, h + bob * s, 0}},
                                       {2 * q, {0, h, 0}},
                                       {3 * q, {0, h + bob * s, 0}},
                                       {4 * q, {0, h, 0}}});
        Put(clip);
    };
    // The heavy figure takes shorter swings but leans further; its slower pace comes from slow
    // inside gait, so the length passed here is the light one.
    gait("Walk", 0.9f, heavy ? 22.0f : 28.0f, heavy ? 16.0f : 24.0f, heavy ? 10.0f : 5.0f, 0.025f);
    gait("Run", 0.56f, heavy ? 38.0f : 50.0f, heavy ? 30.0f : 45.0f, heavy ? 20.0f : 14.0f, 0.05f);

    // Crouch at 0.12 s, top at 0.4 s, a small dip on landing at 0.68 s. The limb keys use the same
    // times, so a change to one has to be made in the others.
    auto jump = NewClip("Jump", 0.8f * slow, false);
    jump->AddPositionKeys(
        "Body",
        Heights({{0, 0}, {0.12f, -0.12f}, {0.4f, 0.55f}, {0.68f, -0.06f}, {0.8f, 0}}, h, s, slow));
    jump->AddRotationKeys("Leg_L",
                          Keys({{0, 0}, {0.12f, -35}, {0.4f, -55}, {0.68f, -10}, {0.8f, 0}}, slow));
    // At the top the right leg trails at 15 while the left reaches forward at -55, so the figure
    // leaps in a stride.
    jump->AddRotationKeys("Leg_R",
                          Keys({{0, 0}, {0.12f, -35}, {0.4f, 15}, {0.68f, -10}, {0.8f, 0}}, slow));
    jump->AddRotationKeys("Arm_L",
                          Keys({{0, 0}, {0.12f, 35}, {0.4f, -160, 0, -20}, {0.8f, 0}}, slow));
    jump->AddRotationKeys("Arm_R",
                          Keys({{0, 0}, {0.12f, 35}, {0.4f, -160, 0, 20}, {0.8f, 0}}, slow));
    jump->AddRotationKeys("Torso", Keys({{0, 0}, {0.12f, 20}, {0.4f, -6}, {0.8f, 0}}, slow));
    Put(jump);

    // Melee: wind up over the head, strike down in front; the hit lands at the strike frame.
    auto attack = NewClip("Attack", 0.7f * slow, false);
    // At -170 the arm points almost straight up, and the fall to -60 by 0.36 s is the blow. Naming
    // the list keeps its values alive, so that the heavy figure can use it for both arms.
    const std::initializer_list<Swing> strike = {{0, 0},       {0.1f, -100}, {0.25f, -170},
                                                 {0.36f, -60}, {0.5f, -30},  {0.7f, 0}};
    attack->AddRotationKeys("Arm_R", Keys(strike, slow));
    if (heavy) {
        attack->AddRotationKeys("Arm_L", Keys(strike, slow));
    } else {
        // The light figure draws its left arm back during the wind-up and returns it to its
        // resting roll.
        attack->AddRotationKeys(
            "Arm_L", Keys({{0, 0, 0, -out}, {0.25f, 30, 0, -20}, {0.7f, 0, 0, -out}}, slow));
    }
    // With one striking arm the torso twists from -25 to 20 to follow the blow; with two it stays
    // square and only pitches.
    attack->AddRotationKeys("Torso", Keys({{0, 0},
                                           {0.25f, -8, heavy ? 0.0f : -25.0f},
                                           {0.36f, 18, heavy ? 0.0f : 20.0f},
                                           {0.7f, 0}},
                                          slow));
    // Events are not scaled by Keys, so slow is applied here by hand. They fall on the top of the
    // wind-up and on the strike key: 0.25 and 0.36 s light, 0.325 and 0.468 s heavy.
    attack->AddEvent(0.25f * slow, clip_events::kAttack);
    attack->AddEvent(0.36f * slow, clip_events::kDamage);
    Put(attack);

    // Guns: the right arm holds the weapon level, the left one steadies it.
    auto aim = NewClip("Aim", 1.0f, true);
    // Small sway around a held pose. Only the arms have keys here; the yaw of 30 turns the left
    // arm inwards, towards the weapon side.
    aim->AddRotationKeys("Arm_R", Keys({{0, -88}, {0.5f, -86}, {1, -88}}));
    aim->AddRotationKeys("Arm_L", Keys({{0, -80, 30}, {0.5f, -78, 30}, {1, -80, 30}}));
    Put(aim);

    auto shoot = NewClip("Shoot", 0.35f, false);
    // Starts and ends at the -88 of Aim, so the two clips join without a step. The recoil lifts
    // the arm by 16 degrees within 0.05 s and settles more slowly.
    shoot->AddRotationKeys("Arm_R", Keys({{0, -88}, {0.05f, -104}, {0.2f, -88}, {0.35f, -88}}));
    shoot->AddRotationKeys("Arm_L", Keys({{0, -80, 30}, {0.05f, -94, 30}, {0.2f, -80, 30}}));
    shoot->AddRotationKeys("Torso", Keys({{0, 0}, {0.05f, -4}, {0.2f, 0}}));
    // Raised when the arms are level again, 0.15 s before the clip itself ends.
    shoot->AddEvent(0.2f, clip_events::kCanShoot);
    Put(shoot);

    // The looping version for steady fire: a smaller kick of 10 degrees each 0.15 s, and no event.
    auto fire = NewClip("Fire", 0.15f, true);
    fire->AddRotationKeys("Arm_R", Keys({{0, -88}, {0.04f, -98}, {0.15f, -88}}));
    fire->AddRotationKeys("Arm_L", Keys({{0, -80, 30}, {0.04f, -88, 30}, {0.15f, -80, 30}}));
    fire->AddRotationKeys("Torso", Keys({{0, 0}, {0.04f, -2}, {0.15f, 0}}));
    Put(fire);

    auto reload = NewClip("Reload", 1.2f, false);
    reload->AddRotationKeys("Arm_R",
                            Keys({{0, -88}, {0.2f, -60, -15}, {1.0f, -60, -15}, {1.2f, -88}}));
    // The left hand leaves the weapon, reaches behind the hip at 0.45 s and is back up at 0.8 s,
    // the time of the magazine event below. Both arms start and end in the pose of Aim.
    reload->AddRotationKeys("Arm_L", Keys({{0, -80, 30},
                                           {0.2f, -40, 35},
                                           {0.45f, 15, 10, -10},
                                           {0.8f, -50, 35},
                                           {1.2f, -80, 30}}));
    reload->AddRotationKeys("Head", Keys({{0, 0}, {0.3f, 18}, {0.9f, 15}, {1.2f, 0}}));
    reload->AddEvent(0.8f, clip_events::kMagazine);
    // Sits exactly on the clip's length of 1.2 s; if the clip is made shorter, this time has to
    // move with it.
    reload->AddEvent(1.2f, clip_events::kReloadEnd);
    Put(reload);

    // Short: games show the new weapon at its end event and give up waiting after 0.25 s.
    auto holster = NewClip("Holster", 0.2f, false);
    holster->AddRotationKeys("Arm_R",
                             Keys({{0, 0, 0, out}, {0.1f, 55, -20, 20}, {0.2f, 0, 0, out}}));
    holster->AddRotationKeys("Torso", Keys({{0, 0}, {0.1f, 0, 12}, {0.2f, 0}}));
    // Neither the length nor the keys use slow here, for heavy figures too: 0.2 * 1.3 = 0.26 s
    // would overrun the 0.25 s wait.
    holster->AddEvent(0.2f, clip_events::kHolsterEnd);
    Put(holster);

    auto hurt = NewClip("Hurt", 0.45f, false);
    // The jolt takes 0.08 s and the recovery the rest. The torso's negative pitch throws it
    // backwards, as if hit from the front.
    hurt->AddRotationKeys("Torso", Keys({{0, 0}, {0.08f, -18, 6}, {0.2f, -8}, {0.45f, 0}}));
    hurt->AddRotationKeys("Head", Keys({{0, 0}, {0.08f, -15}, {0.45f, 0}}));
    hurt->AddRotationKeys("Arm_L",
                          Keys({{0, 0, 0, -out}, {0.08f, 20, 0, -35}, {0.45f, 0, 0, -out}}));
    hurt->AddRotationKeys("Arm_R", Keys({{0, 0, 0, out}, {0.08f, 20, 0, 35}, {0.45f, 0, 0, out}}));
    Put(hurt);

    // Falls on its back and stays down.
    auto death = NewClip("Death", 1.2f * slow, false);
    // Height of the body when it lies on the ground; it follows the figure's scale and not its hip
    // height, since the legs no longer carry it.
    const float lying = 0.16f * s;
    // A pitch of -90 tips the body backwards, so the head ends towards -Z. It overshoots to -95
    // and then settles, and no key returns to standing.
    death->AddRotationKeys("Body", Keys({{0, 0}, {0.45f, -45}, {0.8f, -95}, {1.0f, -90}}, slow));
    // Reaches the ground at 0.8 s, together with the overshoot of the rotation; moving one without
    // the other would make the body float or sink.
    death->AddPositionKeys("Body", {{0, {0, h, 0}},
                                    {0.45f * slow, {0, h * 0.6f, 0}},
                                    {0.8f * slow, {0, lying, 0}},
                                    {1.2f * slow, {0, lying, 0}}});
    death->AddRotationKeys("Arm_L",
                           Keys({{0, 0, 0, -out}, {0.8f, -20, 0, -75}, {1.2f, -10, 0, -80}}, slow));
    death->AddRotationKeys("Arm_R",
                           Keys({{0, 0, 0, out}, {0.8f, -20, 0, 75}, {1.2f, -10, 0, 80}}, slow));
    death->AddRotationKeys("Leg_L", Keys({{0, 0}, {0.8f, -15, 0, -8}, {1.2f, -10, 0, -8}}, slow));
    death->AddRotationKeys("Leg_R", Keys({{0, 0}, {0.8f, 5, 0, 8}, {1.2f, 0, 0, 8}}, slow));
    death->AddRotationKeys("Head", Keys({{0, 0}, {0.8f, 10, 20}, {1.2f, 5, 25}}, slow));
    Put(death);

    // Loops around a held pose: the torso stays turned by two equal keys while the arm and head
    // sway by a few degrees.
    auto point = NewClip("Point", 1.6f, true);
    point->AddRotationKeys("Arm_R", Keys({{0, -100, -12}, {0.8f, -96, -10}, {1.6f, -100, -12}}));
    point->AddRotationKeys("Torso", Keys({{0, 0, -12}, {1.6f, 0, -12}}));
    point->AddRotationKeys("Head", Keys({{0, -4, -10}, {0.8f, -6, -14}, {1.6f, -4, -10}}));
    Put(point);

    // Makes a short spasm; side flips the rolls of torso and head, and size scales the jerks.
    const auto twitch = [&](std::string name, float length, float side, float size) {
        auto clip = NewClip(std::move(name), length, false);
        // The keys are written for a clip of 0.5 s and stretched to the real length: at 0.6 s f is
        // 1.2, so the jerk at 0.06 comes at 0.072 s.
        const float f = length / 0.5f;
        // The rolls change sign and shrink from key to key, so the shake dies out. For Twitch2 the
        // first one is 12 * -1 * 1.5 = -18 degrees.
        clip->AddRotationKeys("Torso", Keys({{0, 0},
                                             {0.06f, 0, 0, 12 * side * size},
                                             {0.14f, 4, 0, -10 * side * size},
                                             {0.22f, 0, 0, 6 * side * size},
                                             {0.5f, 0}},
                                            f));
        clip->AddRotationKeys("Head", Keys({{0, 0},
                                            {0.06f, 0, 0, -15 * side * size},
                                            {0.14f, 0, 0, 12 * side * size},
                                            {0.5f, 0}},
                                           f));
        clip->AddRotationKeys("Arm_L", Keys({{0, 0, 0, -out},
                                             {0.06f, -20 * size, 0, -40 * size},
                                             {0.2f, 0, 0, -12},
                                             {0.5f, 0, 0, -out}},
                                            f));
        clip->AddRotationKeys("Arm_R", Keys({{0, 0, 0, out},
                                             {0.08f, -30 * size, 0, 35 * size},
                                             {0.22f, 0, 0, 10},
                                             {0.5f, 0, 0, out}},
                                            f));
        clip->AddPositionKeys(
            "Body", Heights({{0, 0}, {0.06f, 0.05f * size}, {0.2f, 0}, {0.5f, 0}}, h, s, f));
        Put(clip);
    };
    twitch("Twitch", 0.5f, 1.0f, 1.0f);
    // Longer, half as strong again and leaning to the other side first, so that the two can be
    // told apart.
    twitch("Twitch2", 0.6f, -1.0f, 1.5f);

    auto cough = NewClip("Cough", 1.0f, false);
    // Two heaves, at 0.15 and 0.45 s, the second a little deeper; the head nods at the same times.
    cough->AddRotationKeys("Torso",
                           Keys({{0, 0}, {0.15f, 25}, {0.3f, 10}, {0.45f, 28}, {0.7f, 5}, {1, 0}}));
    cough->AddRotationKeys("Head", Keys({{0, 0}, {0.15f, 20}, {0.3f, 5}, {0.45f, 22}, {1, 0}}));
    // The right hand comes up in front of the face and stays there through both heaves; the yaw of
    // -35 brings it inwards.
    cough->AddRotationKeys(
        "Arm_R", Keys({{0, 0, 0, out}, {0.15f, -120, -35}, {0.6f, -120, -35}, {1, 0, 0, out}}));
    Put(cough);
}

// Four legs, a head and a tail on a Body node that takes the breathing, the bob and the falls
// itself, as no torso is animated here. Times are used as written, with no slowing factor.
void ClipLibrary::MakeQuadruped() {
    const float h = metrics_.hipHeight;
    const float s = metrics_.scale;

    auto idle = NewClip("Idle", 2.0f, true);
    idle->AddRotationKeys("Head", Keys({{0, 0}, {0.7f, 8, 10}, {1.4f, 4, -10}, {2, 0}}));
    // The tail wags twice in the time the head looks around once, and both are back at their first
    // key after 2 s.
    idle->AddRotationKeys(
        "Tail", Keys({{0, 20, -25}, {0.5f, 20, 25}, {1, 20, -25}, {1.5f, 20, 25}, {2, 20, -25}}));
    idle->AddScaleKeys("Body",
                       {{0, glm::vec3(1)}, {1, glm::vec3(1.03f, 1.03f, 1)}, {2, glm::vec3(1)}});
    Put(idle);

    const auto gait = [&](std::string name, float length, float leg, bool gallop, float bob) {
        auto clip = NewClip(std::move(name), length, true);
        const float q = length / 4.0f;
        // Keys for one leg: phase 1 starts it forward, -1 starts it back. Two legs with the same
        // phase move together.
        const auto legKeys = [&](float phase) {
            return std::vector<QKey>{
                {0, Limb(-leg * phase)}, {2 * q, Limb(leg * phase)}, {4 * q, Limb(-leg * phase)}};
        };
        // A walk moves the diagonal pairs together; a gallop the front pair against the back.
        clip->AddRotationKeys("Leg_FL", legKeys(1));
        // Only this leg and Leg_FR change sign between the gaits, which is enough to regroup the
        // pairs: Leg_FL stays at 1 and Leg_BL at -1.
        clip->AddRotationKeys("Leg_BR", legKeys(gallop ? -1.0f : 1.0f));
        clip->AddRotationKeys("Leg_FR", legKeys(gallop ? 1.0f : -1.0f));
        clip->AddRotationKeys("Leg_BL", legKeys(-1));
        clip->AddRotationKeys("Tail", Keys({{0, 35, -10}, {2 * q, 35, 10}, {4 * q, 35, -10}}));
        // In a gallop the body rocks by 4 degrees, nose up while the front legs reach forward. For
        // a walk these keys are all 0.
        clip->AddRotationKeys("Body", Keys({{0, gallop ? -4.0f : 0.0f},
                                            {2 * q, gallop ? 4.0f : 0.0f},
                                            {4 * q, gallop ? -4.0f : 0.0f}}));
        clip->AddPositionKeys(
            "Body", Heights({{0, 0}, {q, bob}, {2 * q, 0}, {3 * q, bob}, {4 * q, 0}}, h, s));
        Put(clip);
    };
    gait("Walk", 0.8f, 24.0f, false, 0.02f);
    gait("Run", 0.45f, 42.0f, true, 0.06f);

    auto jump = NewClip("Jump", 0.7f, false);
    jump->AddPositionKeys(
        "Body", Heights({{0, 0}, {0.1f, -0.08f}, {0.35f, 0.5f}, {0.6f, -0.04f}, {0.7f, 0}}, h, s));
    // At the top of the leap the front legs stretch ahead and the back legs trail behind.
    for (const char* leg : {"Leg_FL", "Leg_FR"})
        jump->AddRotationKeys(leg, Keys({{0, 0}, {0.35f, -50}, {0.7f, 0}}));
    for (const char* leg : {"Leg_BL", "Leg_BR"})
        jump->AddRotationKeys(leg, Keys({{0, 0}, {0.35f, 45}, {0.7f, 0}}));
    Put(jump);

    auto attack = NewClip("Attack", 0.6f, false);
    attack->AddRotationKeys("Head", Keys({{0, 0}, {0.15f, -25}, {0.25f, 30}, {0.6f, 0}}));
    // Draws back by 0.1 and then lunges 0.3 forward along Z, both times s, at an unchanged height.
    attack->AddPositionKeys(
        "Body",
        {{0, {0, h, 0}}, {0.15f, {0, h, -0.1f * s}}, {0.25f, {0, h, 0.3f * s}}, {0.6f, {0, h, 0}}});
    attack->AddRotationKeys("Leg_FL", Keys({{0, 0}, {0.25f, -30}, {0.6f, 0}}));
    attack->AddRotationKeys("Leg_FR", Keys({{0, 0}, {0.25f, -30}, {0.6f, 0}}));
    // The two events share their times with the head's draw back and bite keys above, 0.15 and
    // 0.25 s.
    attack->AddEvent(0.15f, clip_events::kAttack);
    attack->AddEvent(0.25f, clip_events::kDamage);
    Put(attack);

    auto hurt = NewClip("Hurt", 0.4f, false);
    hurt->AddRotationKeys("Body", Keys({{0, 0}, {0.08f, -8, 0, 6}, {0.4f, 0}}));
    hurt->AddRotationKeys("Head", Keys({{0, 0}, {0.08f, -20}, {0.4f, 0}}));
    Put(hurt);

    // Rolls onto its side.
    auto death = NewClip("Death", 1.0f, false);
    death->AddRotationKeys("Body",
                           Keys({{0, 0}, {0.5f, 0, 0, 60}, {0.8f, 0, 0, 92}, {1, 0, 0, 90}}));
    // The body is down at 0.8 s, when the roll peaks at 92 before settling at 90. As in the
    // biped's fall, the lying height follows the scale alone.
    death->AddPositionKeys("Body", {{0, {0, h, 0}},
                                    {0.5f, {0, h * 0.7f, 0}},
                                    {0.8f, {0, 0.18f * s, 0}},
                                    {1, {0, 0.18f * s, 0}}});
    for (const char* leg : {"Leg_FL", "Leg_FR", "Leg_BL", "Leg_BR"})
        death->AddRotationKeys(leg, Keys({{0, 0}, {0.8f, -15}, {1, -10}}));
    death->AddRotationKeys("Head", Keys({{0, 0}, {1, 15}}));
    Put(death);

    auto twitch = NewClip("Twitch", 0.5f, false);
    twitch->AddRotationKeys("Body", Keys({{0, 0}, {0.06f, 0, 0, 8}, {0.15f, 0, 0, -6}, {0.5f, 0}}));
    twitch->AddRotationKeys("Head", Keys({{0, 0}, {0.06f, -15, 10}, {0.5f, 0}}));
    Put(twitch);

    auto cough = NewClip("Cough", 1.0f, false);
    // The head does the coughing with two deep nods; the body only dips a few degrees along with
    // it.
    cough->AddRotationKeys("Head", Keys({{0, 0}, {0.15f, 30}, {0.3f, 10}, {0.45f, 32}, {1, 0}}));
    cough->AddRotationKeys("Body", Keys({{0, 0}, {0.15f, 6}, {0.45f, 7}, {1, 0}}));
    Put(cough);
}

// A flat cut-out: it waddles from side to side instead of swinging limbs.
void ClipLibrary::MakePaper() {
    const float s = metrics_.scale;
    const float h = metrics_.hipHeight;
    auto idle = NewClip("Idle", 1.6f, true);
    // The body tilts by 2 degrees while the head tilts 4 the other way, each back at its start
    // after 1.6 s.
    idle->AddRotationKeys("Body", Keys({{0, 0, 0, -2}, {0.8f, 0, 0, 2}, {1.6f, 0, 0, -2}}));
    idle->AddRotationKeys("Head", Keys({{0, 0, 0, 4}, {0.8f, 0, 0, -4}, {1.6f, 0, 0, 4}}));
    Put(idle);

    // Rolls the body from side to side once per cycle and lifts it twice, at q and 3q, as it
    // passes through upright.
    const auto waddle = [&](std::string name, float length, float roll, float lean, float bob) {
        auto clip = NewClip(std::move(name), length, true);
        const float q = length / 4.0f;
        clip->AddRotationKeys(
            "Body", Keys({{0, lean, 0, -roll}, {2 * q, lean, 0, roll}, {4 * q, lean, 0, -roll}}));
        // The legs roll against the body at 0.8 of its angle: 6.4 degrees for the walk's 8.
        clip->AddRotationKeys("Legs", Keys({{0, 0, 0, roll * 0.8f},
                                            {2 * q, 0, 0, -roll * 0.8f},
                                            {4 * q, 0, 0, roll * 0.8f}}));
        clip->AddPositionKeys(
            "Body", Heights({{0, 0}, {q, bob}, {2 * q, 0}, {3 * q, bob}, {4 * q, 0}}, h, s));
        Put(clip);
    };
    waddle("Walk", 0.6f, 8.0f, 0.0f, 0.05f);
    // The run rolls further and adds a constant forward lean of 10 degrees.
    waddle("Run", 0.4f, 12.0f, 10.0f, 0.1f);

    auto jump = NewClip("Jump", 0.6f, false);
    jump->AddPositionKeys("Body", Heights({{0, 0}, {0.1f, -0.05f}, {0.3f, 0.5f}, {0.6f, 0}}, h, s));
    // With no knees to bend, the legs are squashed to 0.8 of their height in the crouch and
    // stretched to 1.1 at the top; width and depth stay the same.
    jump->AddScaleKeys("Legs", {{0, glm::vec3(1)},
                                {0.1f, glm::vec3(1, 0.8f, 1)},
                                {0.3f, glm::vec3(1, 1.1f, 1)},
                                {0.6f, glm::vec3(1)}});
    Put(jump);

    auto attack = NewClip("Attack", 0.5f, false);
    attack->AddRotationKeys("Torso", Keys({{0, 0}, {0.15f, -25}, {0.25f, 30}, {0.5f, 0}}));
    // On the torso's keys for the back swing and the forward blow, so a change to those times
    // belongs here too.
    attack->AddEvent(0.15f, clip_events::kAttack);
    attack->AddEvent(0.25f, clip_events::kDamage);
    Put(attack);

    auto shoot = NewClip("Shoot", 0.3f, false);
    shoot->AddRotationKeys("Torso", Keys({{0, 0}, {0.05f, -10}, {0.3f, 0}}));
    // Comes halfway through the clip, while the torso is still settling from the recoil.
    shoot->AddEvent(0.15f, clip_events::kCanShoot);
    Put(shoot);

    auto hurt = NewClip("Hurt", 0.4f, false);
    hurt->AddRotationKeys("Torso", Keys({{0, 0}, {0.08f, -20, 0, 5}, {0.4f, 0}}));
    Put(hurt);

    // Falls flat on its back, as paper does.
    auto death = NewClip("Death", 0.8f, false);
    // The fall is a rotation alone, past flat to -92 and back to -90, with no height keys.
    death->AddRotationKeys("Body", Keys({{0, 0}, {0.5f, -80}, {0.65f, -92}, {0.8f, -90}}));
    Put(death);

    auto point = NewClip("Point", 1.6f, true);
    // The torso keeps its turn of -15 and sways in roll between 5 and 7 degrees.
    point->AddRotationKeys("Torso", Keys({{0, 0, -15, 5}, {0.8f, 0, -15, 7}, {1.6f, 0, -15, 5}}));
    Put(point);

    auto twitch = NewClip("Twitch", 0.5f, false);
    twitch->AddRotationKeys("Torso",
                            Keys({{0, 0}, {0.06f, 0, 0, 12}, {0.15f, 0, 0, -10}, {0.5f, 0}}));
    Put(twitch);

    auto cough = NewClip("Cough", 1.0f, false);
    cough->AddRotationKeys("Torso", Keys({{0, 0}, {0.15f, 20}, {0.3f, 8}, {0.45f, 22}, {1, 0}}));
    Put(cough);
}

// A car has three clips, and the drive clip stands where other rigs have their gaits.
void ClipLibrary::MakeCar() {
    const float h = metrics_.hipHeight;
    const float s = metrics_.scale;
    auto idle = NewClip("Idle", 0.3f, true);
    // A tremble of 0.01 times the scale, about three times a second.
    idle->AddPositionKeys("Body", Heights({{0, 0}, {0.15f, 0.01f}, {0.3f, 0}}, h, s));
    Put(idle);

    // Wheels roll forward a full turn per pass, in quarter turns so each key step is short.
    auto drive = NewClip("Drive", 0.5f, true);
    for (const char* wheel : {"Wheel_FL", "Wheel_FR", "Wheel_BL", "Wheel_BR"}) {
        // As orientations 0 and 360 degrees are the same, so the loop closes without a jump, but
        // those two keys alone would not describe a turn. Positive pitch carries the top of the
        // wheel towards +Z, so it rolls forward.
        drive->AddRotationKeys(
            wheel, Keys({{0, 0}, {0.125f, 90}, {0.25f, 180}, {0.375f, 270}, {0.5f, 360}}));
    }
    drive->AddRotationKeys("Body", Keys({{0, -1}, {0.25f, -1.5f}, {0.5f, -1}}));
    Put(drive);

    // A wreck: it sags to one side, a door swings open and the front bumper hangs.
    auto death = NewClip("Death", 1.0f, false);
    // The body drops hard within 0.3 s, rolling to -10, and then eases back to -6; the height keys
    // share these times.
    death->AddRotationKeys("Body", Keys({{0, 0}, {0.3f, 4, 0, -10}, {1, 2, 0, -6}}));
    death->AddPositionKeys("Body", Heights({{0, 0}, {0.3f, -0.12f}, {1, -0.1f}}, h, s));
    // The door flies open to -55, swings back to -40 and comes to rest at -45.
    death->AddRotationKeys("Door_L", Keys({{0, 0}, {0.4f, 0, -55}, {0.6f, 0, -40}, {1, 0, -45}}));
    death->AddRotationKeys("Bumper_F", Keys({{0, 0}, {0.4f, 30}, {1, 25}}));
    Put(death);
}

}  // namespace engine
