#pragma once
// RunLink: what the classic character and its weapons ask of the Run scene (its manager, its
// screen and its guide). The Run mode implements it; every call has a default so the character
// plays in a scene that lacks one.

#include <glm/vec3.hpp>

#include "classic/ModeLink.h"

namespace Classic {

class RunLink : public ModeLink<RunLink> {
public:
    /// Below this height the character dies.
    virtual float Limit_Y() const { return -1000.0f; }
    /// The save point `index` of the current course; false when there is none.
    virtual bool CurrentPoint(int /*index*/, glm::vec3& /*position*/) const { return false; }
    /// The level-fail screen.
    virtual void ShowLevelFail() {}
    /// The Run guide is showing a step: no movement, and a shoot press is a guide click.
    virtual bool GuideShowing() const { return false; }
    /// The shoot button was pressed while the guide shows a step.
    virtual void GuideShootClicked() {}
};

}  // namespace Classic
