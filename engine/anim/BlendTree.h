#pragma once
// A state's motion that mixes several clips by one or two float parameters: a 1-D tree places
// its clips at thresholds along one parameter (idle 0, walk 0.5, run 1 on "Speed"), a 2-D tree
// at points of a plane ("Horizontal", "Vertical"). The Animator asks it for the clips' weights
// from the current parameter values and plays every clip at one shared phase, so feet stay in
// step while the mix changes. Built once and shared, immutable, like clips.

#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

class BlendTree {
public:
    struct Motion {
        std::shared_ptr<const AnimationClip> clip;
        glm::vec2 position{0.0f};  ///< 1-D trees use x only
    };

    /// A tree along one parameter.
    static std::shared_ptr<BlendTree> Make1D(std::string parameter);
    /// A tree over a plane of two parameters (freeform: any scatter of points).
    static std::shared_ptr<BlendTree> Make2D(std::string parameterX, std::string parameterY);

    /// Adds a motion at `threshold` (1-D) or at `position` (2-D). A null clip is ignored with a
    /// warning. 1-D motions are kept sorted by threshold.
    BlendTree& Add(std::shared_ptr<const AnimationClip> clip, float threshold);
    BlendTree& Add(std::shared_ptr<const AnimationClip> clip, glm::vec2 position);

    bool IsTwoD() const { return twoD_; }
    const std::string& ParameterX() const { return parameterX_; }
    const std::string& ParameterY() const { return parameterY_; }  ///< empty for 1-D
    const std::vector<Motion>& Motions() const { return motions_; }

    /// One weight per motion, summing to 1 (all 0 without motions). 1-D: linear between the
    /// two thresholds around `value.x`, the end motion alone outside them. 2-D: gradient-band
    /// interpolation, so a point on a motion gives that motion alone and weights change
    /// linearly between neighbours.
    void Weights(glm::vec2 value, std::vector<float>& out) const;
    /// Length of one cycle at these weights: the weighted mean of the clip lengths (at least a
    /// tiny positive value).
    float CycleLength(const std::vector<float>& weights) const;
    /// The clip that gives the tree its loop flag and its events: the first motion's. Null
    /// without motions.
    const AnimationClip* Reference() const;

private:
    BlendTree(bool twoD, std::string x, std::string y);

    bool twoD_;
    std::string parameterX_, parameterY_;
    std::vector<Motion> motions_;
};

}  // namespace engine
