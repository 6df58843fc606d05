// The Star scene's builder, top to bottom: tables, arena, templates, player, screens, rules.
#include "classic/star/scene/StarScene.h"

#include "classic/ClassicTables.h"
#include "classic/DataMgr.h"
#include "classic/LocalizationManager.h"
#include "classic/RankMgr.h"
#include "classic/star/StarCanvas.h"
#include "classic/star/StarMgr.h"
#include "classic/star/StarModeLink.h"
#include "classic/star/scene/StarBuild.h"
#include "engine/core/Engine.h"
#include "engine/resources/PackagedFiles.h"
#include "game/figure/FigureModels.h"

namespace Classic {

// Each refusal returns before this function creates its first object, so a bad table leaves no
// half-built arena. The later steps depend on their order: the manager exists before the builders
// fill it, and the player before the screens wire controls to it.
void BuildStarScene(engine::Engine& e) {
    DataMgr::Instance();
    LocalizationManager::GetInstance();
    const engine::PackagedFiles* files = e.Service<engine::PackagedFiles>();
    if (files == nullptr) {
        e.Scenes().RefuseBuild("Star: no packaged folder");
        return;
    }
    const StarTables tables = LoadStarTables(*files);
    if (!tables) {
        e.Scenes().RefuseBuild("Star: " + tables.error);
        return;
    }
    const ClassicTables classic = LoadClassicTables(*files);
    if (!classic) {
        e.Scenes().RefuseBuild("Star: " + classic.error);
        return;
    }
    game::FigureModels models(files->Root());

    engine::GameObject* rules = e.CreateObject("StarMgr");
    StarMgr* mgr = rules->Add<StarMgr>();
    rules->Add<StarModeLink>();
    // The ranked result's list of names; the hub keeps its own panel.
    RankMgr* ranks = rules->Add<RankMgr>();
    ranks->names = classic.names;

    // Holds references to locals of this function, so a builder must not keep the context in a
    // callback that runs after the build. The three nulls are filled on the way: player and look
    // by BuildPlayer, canvas by BuildScreens.
    star::Context c{e, tables, classic.weapons, models, mgr, nullptr, nullptr, nullptr};
    star::BuildArena(c);
    star::BuildTemplates(c);
    star::BuildPlayer(c);
    star::BuildScreens(c);
}

}  // namespace Classic
