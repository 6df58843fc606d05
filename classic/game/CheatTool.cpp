#include "classic/game/CheatTool.h"

#include <cstdlib>
#include <string>

#include "classic/DataMgr.h"
#include "classic/game/PlayerActor.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/storage/Settings.h"

namespace Classic {

void CheatTool::OnCreated() {
    if (CheatTool* existing = instance.Get(); existing != nullptr && existing != this) {
        OwnerEngine().Destroy(&Object());
        return;
    }
    instance = engine::Ref<CheatTool>(this);
}

CheatTool* CheatTool::Install(engine::Engine& engine) {
    if (CheatTool* existing = Instance()) return existing;
    engine::GameObject* panel = engine.CreateObject("CheatTool");
    panel->KeepAcrossScenes();
    return panel->Add<CheatTool>();
}

CheatTool* CheatTool::InstallFromEnvironment(engine::Engine& engine) {
    const char* flag = std::getenv("BRICKFALL_CHEATS");
    if (flag == nullptr || std::string(flag) != "1") return nullptr;
    return Install(engine);
}

void CheatTool::Reload() {
    engine::Engine& e = OwnerEngine();
    const std::string current = e.Scenes().ActiveName();
    DataMgr::NextScene = current.empty() ? "ChooseScene" : current;
    e.Scenes().Load("Loading");
}

void CheatTool::ClearData() {
    if (engine::Settings* store = DataMgr::Store()) store->DeleteAll();
    engine::Log::Info("CheatTool: stored data cleared");
}

void CheatTool::JumpTo(const glm::vec3& position) {
    if (PlayerActor* player = PlayerActor::Current()) {
        player->PlaceAt(position, player->Object().Rotation());
    }
}

void CheatTool::GiveWeapon(int id) {
    if (PlayerActor* player = PlayerActor::Current()) {
        player->EquipMainWeapon(id);
        player->SwitchWeapon(1);
    }
}

}  // namespace Classic
