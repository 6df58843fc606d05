#pragma once
// Puts the lab's rule classes on the built scene and fills their fields from the scene's parts
// and the lab's tables: the managers on one object (GameMgr, DNAMgr, SuitMgr, MonsterMgr,
// MissionMgr, UIMgr, GuideMgr, SoundMgr with its three players, the report), the stage's
// ProjectorItem, the two cameras (the intro rig also takes the clip events), the fade, a
// CapsuleDNA on every capsule, a GameUIButton on every screen button, the guide's mask.

#include "lab/LabTables.h"
#include "lab/scenes/VeskoScene.h"

namespace engine {
class Engine;
}

namespace Vesko {

void WireLab(engine::Engine& e, LabScene& lab, const LabTables& tables);

/// The monsters of the lab's tables, as the world builder takes them.
LabContent ContentOf(const LabTables& tables);

/// VeskoGame with its rules: reads the lab's tables (a table that does not load refuses the
/// build with its error), builds the world and wires the rule classes to it.
void BuildRuledVeskoGame(engine::Engine& e);

}  // namespace Vesko
