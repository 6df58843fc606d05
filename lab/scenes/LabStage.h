#pragma once
// The projector stage at the far end of the lab: the round base with its turntable (the `suit`
// the rotation test turns about `point`), the hatch that opens to let a monster up, the glass
// with its "Glass" view trigger, the bars the lever drops, the status text above, the test
// effects (green gas, red haze, the fusion's aura), and every monster: the five base monsters
// and one fused monster per unordered pair of kinds, inactive under the stage holder.

#include <string>
#include <vector>

#include "lab/scenes/LabSceneParts.h"

namespace game {
class FigureModels;
}

namespace Vesko::scene {

struct BaseMonsterSpec {
    int id = 0;
    std::string name;
    int kind = 0;
    std::string img;  ///< the picture's content path (baked by iconbake --lab)
};
struct FusedMonsterSpec {
    std::string name;
    int kind1 = 0, kind2 = 0;
};

/// The five base monsters' kinds and names this scene shows when no table gives them.
std::vector<BaseMonsterSpec> DefaultBaseMonsters();
/// Every unordered pair of different kinds, (0, 1), (0, 2), ... (6, 7), named "Fused_<a>_<b>".
std::vector<FusedMonsterSpec> DefaultFusedMonsters();

StageParts BuildStage(engine::Engine& e, game::FigureModels& models);
/// Builds the monsters under `stage.suitItem`; each monster's object is named "Monster_<id>"
/// or "Fused_<a>_<b>".
void BuildMonsters(engine::Engine& e, game::FigureModels& models, StageParts& stage,
                   const std::vector<BaseMonsterSpec>& base,
                   const std::vector<FusedMonsterSpec>& fused);

}  // namespace Vesko::scene
