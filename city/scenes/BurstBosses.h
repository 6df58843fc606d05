#pragma once
// The boss step of the Burst scene: one template per design of burst_bosses.json, assembled from
// its parts (burst_parts.json), and the spawner (BurstBossMgr) at the table's spawn point that
// copies them. A template's root ("Boss_<name>") holds the BurstBoss, its trigger zone (a
// sphere) and the looping "Attack" clip whose
// two "AttackAnimationEvent"s start and end each attack. Under it: one pivot node per part
// ("LegL", "Core", ...) holding a "Voxel" object (layer 12) with the part's model. Cores and outer
// parts are destructible voxel objects (collapsing at half their cells) with an ActiveChecked;
// heads and frames are solid but not cut. The head turns to the player (LookAtPlayer) with the
// two laser eyes ("LaseEye") on it.
//
// Build the player first: the eyes aim at its trailing point.

#include "city/scenes/MatchTables.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace Tarnok {

class BurstBossMgr;

/// Builds the templates and the spawner "BurstBossMgr"; null (logged) when nothing could be.
BurstBossMgr* BuildBurstBosses(engine::Engine& engine, const MatchTables& tables);

}  // namespace Tarnok
