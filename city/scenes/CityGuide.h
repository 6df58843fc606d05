#pragma once
// The guide step of the match scenes: the tutorial manager (NewGuideMgr) on a canvas over the
// HUD with its overlay, hand, tip box and intro panel, and its steps from the mode's guide table
// (content/tables/city/guide_city.json, guide_burst.json) with their rectangles and control
// names resolved among the views' objects. The controls the steps may show or hide are the
// player's HUD controls but the two the player panel switches on its notices (the detonator
// "Ignite" and the grab / drop group "moveBtn"), so a step or the end that shows every control
// leaves those as the HUD had them. The Burst guide also has its closing panel ("guideEnd", whose
// button ends it) and turns the player's view to the boss when its intro shows.
//
// Bad steps warn and play on: a step whose rectangle is not found lets every touch through (no
// hole, nothing blocked); a control name not found among the controls is dropped.

#include <functional>
#include <string>
#include <vector>

#include "city/GuideParme.h"
#include "city/NewGuideMgr.h"
#include "engine/tables/TableSchema.h"

namespace engine {
class Engine;
class GameObject;
class PackagedFiles;
}  // namespace engine

namespace Tarnok {

engine::TableSchema<GuideStepRow> GuideStepSchema();

/// The steps of `rows`, their names looked up under `root`; `controls` are the objects a
/// control name may name.
std::vector<GuideParme> ResolveGuideSteps(const std::vector<GuideStepRow>& rows,
                                          engine::GameObject& root,
                                          const std::vector<engine::GameObject*>& controls);

/// Builds the guide of `type`; `hud` holds the player's controls, `canvas` the match's views,
/// `setViewAngle` turns the player's view (Burst's intro). Returns the manager (null when the
/// table cannot be read: the scene then has no guide, with an error logged).
NewGuideMgr* BuildCityGuide(engine::Engine& engine, engine::GameObject& canvas,
                            engine::GameObject* hud, const std::string& table,
                            GuideType type = GuideType::CityMode,
                            std::function<void(float, float)> setViewAngle = {});

}  // namespace Tarnok
