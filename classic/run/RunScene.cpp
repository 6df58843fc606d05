// The Run scene's builder, top to bottom: tables, the manager, the monster templates, the three
// courses, the player, the screen with its guide, the published state.
#include <algorithm>

#include "classic/Character.h"
#include "classic/CharacterBuilder.h"
#include "classic/DataMgr.h"
#include "classic/LocalizationManager.h"
#include "classic/run/RunBuild.h"
#include "classic/run/RunMgr.h"
#include "classic/run/RunReport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/resources/PackagedFiles.h"
#include "game/figure/FigureModels.h"

namespace Classic {

void RegisterRunScene(engine::Engine& engine) {
    engine.Scenes().Register("Run", BuildRunScene);
}

// Loads and checks the packaged files and both sets of tables before it creates an object; each
// failure refuses the build with its reason and returns. The order after that matters: the courses
// need the monster templates, and the screens need the finished player.
void BuildRunScene(engine::Engine& e) {
    DataMgr::Instance();
    LocalizationManager::GetInstance();
    const engine::PackagedFiles* files = e.Service<engine::PackagedFiles>();
    if (files == nullptr) {
        e.Scenes().RefuseBuild("Run: no packaged folder");
        return;
    }
    const RunTables tables = LoadRunTables(*files);
    if (!tables) {
        e.Scenes().RefuseBuild("Run: " + tables.error);
        return;
    }
    const ClassicTables classic = LoadClassicTables(*files);
    if (!classic) {
        e.Scenes().RefuseBuild("Run: " + classic.error);
        return;
    }
    game::FigureModels models(files->Root());
    engine::GameObject* rules = e.CreateObject("RunMgr");
    RunMgr* mgr = rules->Add<RunMgr>();
    rules->Add<RunReport>();
    run_build::Context c{e, tables, models, mgr, nullptr};
    const std::vector<engine::GameObject*> monsters = run_build::BuildMonsters(c);
    // The index is clamped for this call only; RunMgr::OnStart corrects the stored one. Both use
    // the same range, so a stored 7 builds course 2 and also activates map 2.
    run_build::BuildCourses(c, std::clamp(DataMgr::RunMapIndex, 0, RunMgr::kMaps - 1), monsters);
    glm::vec3 start(0.0f);
    const auto& course =
        tables.courses[static_cast<std::size_t>(std::clamp(DataMgr::RunMapIndex, 0, 2))];
    // The player starts one unit above the first point: (4, 2, 0) gives (4, 3, 0). An empty course
    // leaves the start at the origin.
    if (!course.empty()) start = {course[0].pos[0], course[0].pos[1] + 1.0f, course[0].pos[2]};
    const CharacterParts player =
        BuildCharacter(e, models, classic.weapons, {.mode = GAMEMODE::Run, .position = start});
    if (player.character == nullptr) {
        e.Scenes().RefuseBuild("Run: the character could not be built");
        return;
    }
    // RunMgr::OnStart revives the player through this handle and skips that step if it is empty.
    mgr->player = &player.character->Object();
    run_build::BuildScreens(c, player);
}

}  // namespace Classic
