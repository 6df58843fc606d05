#pragma once
// The sandbox's unit templates, made from the unit table: fighters on the figure kit (a
// collider on the fighters' layer, a body, a navigation agent, a health, the attack sound, the
// figure with its clips and clip events, a breakable piece on every part), paper figures, and
// placeable voxel buildings; plus the pooled loose body piece they break into. The scene makes
// them once; the box view's entries point at them; NewSandboxMgr copies them from the pool.
//
//   SandboxContent content = BuildSandboxTemplates(engine, tables, models);
//   entry->prefab = content.Template("Ally_Soldier");

#include <map>
#include <string>

#include "city/SandboxTables.h"
#include "engine/core/Handle.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine
namespace game {
class FigureModels;
}

namespace Tarnok {

class SandboxSelect;

struct SandboxContent {
    std::map<std::string, engine::ObjectRef, std::less<>> templates;
    engine::ObjectRef bodyPiece;

    engine::GameObject* Template(std::string_view name) const;
};

/// The pooled loose body piece ("BodyPiece": mesh, box, body, BodyDestroyClone).
engine::GameObject* BuildBodyPieceTemplate(engine::Engine& engine);
/// One unit's template (named after the row), or null with a warning for a look the kit lacks.
engine::GameObject* BuildUnitTemplate(engine::Engine& engine, const SandboxUnitRow& row,
                                      game::FigureModels& models,
                                      const engine::ObjectRef& bodyPiece);
/// Every unit of the table.
SandboxContent BuildSandboxTemplates(engine::Engine& engine, const SandboxTables& tables,
                                     game::FigureModels& models);
/// Fills an entry's rules from its row and points it at its template.
void FillEntry(SandboxSelect& entry, const SandboxEntryRow& row, const SandboxContent& content);

}  // namespace Tarnok
