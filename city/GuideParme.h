#pragma once
// GuideParme: one step of the match tutorial as NewGuideMgr shows it: the rectangle to
// highlight, whether the overlay blocks touches outside it, which HUD controls stay shown, and
// the tip. The scene fills the steps from its guide table (GuideStepRow), resolving the
// rectangle's and the control's object names.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class UiRect;
}

namespace Tarnok {

struct GuideParme {
    std::string name;
    /// The overlay catches touches outside the hole.
    bool raycast = true;
    bool control = true;
    /// A control object's name (see NewGuideMgr::SetControls).
    std::string controlName;
    engine::Ref<engine::UiRect> rect;
    /// Tip box offset from the hand, canvas units, and the box's size.
    glm::vec3 offset{0.0f};
    glm::vec2 size{420.0f, 140.0f};
    std::string tips;
};

/// A step as the guide tables write it (content/tables/city/guide_city.json, guide_burst.json):
/// `rect` names the highlighted object.
struct GuideStepRow {
    std::string name;
    bool raycast = true;
    bool control = true;
    std::string controlName;
    std::string rect;
    std::vector<float> offset{0.0f, 0.0f, 0.0f};
    std::vector<float> size{420.0f, 140.0f};
    std::string tips;
};

}  // namespace Tarnok
