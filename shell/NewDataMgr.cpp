#include "shell/NewDataMgr.h"

#include <memory>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/storage/MemorySettings.h"
#include "shell/SoundMgr.h"

namespace Tarnok {
namespace {
constexpr std::string_view kSelectedData = "SelectedData";
}

NewDataMgr& NewDataMgr::Instance() {
    if (NewDataMgr* existing = instance.Get()) return *existing;
    engine::GameObject* object = engine::Engine::Current()->CreateObject("NewDataMgr");
    NewDataMgr* service = object->Add<NewDataMgr>();
    object->KeepAcrossScenes();
    instance = service;
    return *service;
}

bool NewDataMgr::Sound() {
    return Read(soundValue, "Sound");
}
void NewDataMgr::SetSound(bool on) {
    Write(soundValue, "Sound", on);
}
bool NewDataMgr::Music() {
    return Read(musicValue, "Music");
}
void NewDataMgr::SetMusic(bool on) {
    Write(musicValue, "Music", on);
    if (on) {
        SoundMgr::Instance().PlayBgm();
    } else {
        SoundMgr::Instance().StopBgm();
    }
}
bool NewDataMgr::CityGuided() {
    return Read(cityGuided, "CityGuided");
}
void NewDataMgr::SetCityGuided(bool pending) {
    Write(cityGuided, "CityGuided", pending);
}
bool NewDataMgr::BurstGuided() {
    return Read(burstGuided, "BurstGuided");
}
void NewDataMgr::SetBurstGuided(bool pending) {
    Write(burstGuided, "BurstGuided", pending);
}

SandboxSelectedData NewDataMgr::GetSelectedData() {
    const std::string text =
        Store().GetString(kSelectedData, engine::ToJson(SandboxSelectedData{}));
    engine::JsonResult<SandboxSelectedData> parsed = engine::FromJson<SandboxSelectedData>(text);
    if (!parsed) {
        // The stored text stays as it is: it is the only copy of the player's unlocks, and a
        // read must not destroy it. The next SetSelectedData replaces it.
        engine::Log::Warning("SelectedData: the stored text is not JSON (" + parsed.error +
                             "); using an empty unlock list");
        return {};
    }
    return std::move(*parsed);
}

void NewDataMgr::SetSelectedData(const SandboxSelectedData& data) {
    Store().SetString(kSelectedData, engine::ToJson(data));
}

bool NewDataMgr::Read(int& cache, std::string_view key) {
    if (cache == -1) cache = Store().GetInt(key, 1);
    return cache == 1;
}

void NewDataMgr::Write(int& cache, std::string_view key, bool on) {
    cache = on ? 1 : 0;
    Store().SetInt(key, cache);
}

engine::Settings& NewDataMgr::Store() {
    engine::Engine& owner = OwnerEngine();
    if (engine::Settings* settings = owner.Service<engine::Settings>()) return *settings;
    // The program always installs a store; without one (a tool, a bare test) keep going in memory
    // rather than fail, and say so once.
    engine::Log::Warning("NewDataMgr: no settings store; settings live in memory for this run");
    return owner.SetService<engine::Settings>(std::make_unique<engine::MemorySettings>());
}

}  // namespace Tarnok
