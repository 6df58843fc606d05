#pragma once
// The stock clips of the figure rigs, made in code: idle, walk, run, jump, melee attack, shoot,
// fire, reload, holster, hurt, death, point, twitch, cough (and drive for cars). Each clip moves
// the rig's part nodes by name (see FigureRig below), so one library plays on every figure of
// that rig, whatever its models; nodes a figure lacks are skipped. Clips raise the events the
// game handlers listen for at their marked frames. Built once per rig and shared; controllers
// over these clips come from FigureControllers.h.
//
//   auto clips = engine::ClipLibrary::Make(engine::FigureRig::Humanoid, {.hipHeight = 0.63f});
//   auto controller = engine::MakeUnitController(*clips, engine::UnitControllerStyle::Triggers);

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

/// The part layouts the clips know. Node names (children of the figure's object):
/// - Humanoid, Brute, Monster: Body (pelvis, at hip height) > Torso > Head, Arm_L, Arm_R;
///   Body > Leg_L, Leg_R. Arms and legs hang down from their pivots; the figure faces +Z and
///   its right is +X.
/// - Quadruped: Body > Head, Tail, Leg_FL, Leg_FR, Leg_BL, Leg_BR.
/// - Paper: Body (at the feet) > Torso > Head; Body > Legs.
/// - Car: Body > Wheel_FL, Wheel_FR, Wheel_BL, Wheel_BR, Door_L, Door_R, Bumper_F, Bumper_B.
enum class FigureRig { Humanoid, Brute, Quadruped, Monster, Paper, Car };

/// Event names the clips raise.
namespace clip_events {
inline constexpr const char* kAttack = "AnimationAttackEvent";   ///< melee swing starts
inline constexpr const char* kDamage = "AnimationDamageEvent";   ///< melee hit frame
inline constexpr const char* kCanShoot = "OnWeaponCanShoot";     ///< shot recoil over
inline constexpr const char* kMagazine = "OnSetActiveMagazine";  ///< new magazine in hand
inline constexpr const char* kReloadEnd = "OnAnimationEndedReload";
inline constexpr const char* kHolsterEnd = "OnAnimationEndedHolster";
}  // namespace clip_events

/// Rest measures of the rig the position keys need (clips move the Body node up and down).
struct RigMetrics {
    float hipHeight = 0.63f;  ///< Body's rest height above the object's origin
    float scale = 1.0f;       ///< size of the figure relative to the stock humanoid
};

class ClipLibrary {
public:
    static std::shared_ptr<const ClipLibrary> Make(FigureRig rig, RigMetrics metrics = {});

    FigureRig Rig() const { return rig_; }
    const RigMetrics& Metrics() const { return metrics_; }
    /// The clip of that name, or null (with a warning) when the rig has none.
    std::shared_ptr<const AnimationClip> Clip(std::string_view name) const;
    bool Has(std::string_view name) const;
    /// Every clip name of the rig, sorted.
    std::vector<std::string> Names() const;

private:
    ClipLibrary(FigureRig rig, RigMetrics metrics) : rig_(rig), metrics_(metrics) {}
    void Put(std::shared_ptr<AnimationClip> clip);
    void MakeBiped(bool heavy);
    void MakeQuadruped();
    void MakePaper();
    void MakeCar();

    FigureRig rig_;
    RigMetrics metrics_;
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips_;
};

}  // namespace engine
