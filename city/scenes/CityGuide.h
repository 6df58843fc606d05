#pragma once
// The guide step of the City scene: the tutorial manager (NewGuideMgr, CityMode) on a canvas
// over the HUD with its overlay, hand, tip box and intro panel, and its steps from the guide
// table (content/tables/city/guide_city.json) with their rectangles and control names resolved
// among the HUD's objects. The controls the steps may hide are the player's HUD controls.
//
// Bad steps warn and play on: a step whose rectangle is not found lets every touch through (no
// hole, nothing blocked); a control name not found among the controls is dropped.

#include <string>
#include <vector>

#include "city/GuideParme.h"
#include "engine/tables/TableSchema.h"

namespace engine {
class Engine;
class GameObject;
class PackagedFiles;
}  // namespace engine

namespace Tarnok {

class NewGuideMgr;

engine::TableSchema<GuideStepRow> GuideStepSchema();

/// The steps of `rows`, their names looked up under `root`; `controls` are the objects a
/// control name may name.
std::vector<GuideParme> ResolveGuideSteps(const std::vector<GuideStepRow>& rows,
                                          engine::GameObject& root,
                                          const std::vector<engine::GameObject*>& controls);

/// Builds the guide; `hud` holds the player's controls, `canvas` the match's views. Returns
/// the manager (null when the table cannot be read: the scene then has no guide, with an error
/// logged).
NewGuideMgr* BuildCityGuide(engine::Engine& engine, engine::GameObject& canvas,
                            engine::GameObject* hud, const std::string& table);

}  // namespace Tarnok
