/*
 * Shows or skips the start-up notice, then moves on to the next scene. The installed hook brings
 * the app here, OnStart picks the path by channel, and both paths end in DownHealth, at once or
 * after a timed routine. OnStart also settles the default language, so with the notice it is
 * stored before the wait ends.
 */
#include "shell/Health.h"

#include "engine/core/Engine.h"
#include "engine/storage/Settings.h"
#include "shell/Constant.h"

namespace Tarnok {

void Health::Initialize() {
    engine::Engine* running = engine::Engine::Current();
    if (running == nullptr) return;
    // Loading the scene while it is already active would start the notice over.
    if (running->Scenes().ActiveName() != kSceneName) running->Scenes().Load(kSceneName);
}

void Health::InstallStartHook(engine::Engine& engine) {
    engine.Scenes().AddAfterFirstSceneHook(&Health::Initialize);
}

void Health::DownHealth() {
    OwnerEngine().Scenes().Load(NextScene);
}

void Health::OnStart() {
    const std::string channel = Constant::getChannel();
    engine::GameObject* panel = health.Get();
    if (channel == "none" || channel == "overseas" || channel == "hwedu") {
        if (panel != nullptr) panel->SetActive(false);
        DownHealth();
    } else {
        if (panel != nullptr) panel->SetActive(true);
        StartRoutine(DownHealthLater());
    }
    // Only a first run takes the channel's language: a choice made since then is kept.
    engine::Settings* settings = OwnerEngine().Service<engine::Settings>();
    if (settings != nullptr && !settings->HasKey("lang")) {
        // "hwedu" skips the notice like "overseas" but still gets "zh".
        settings->SetString("lang", channel == "overseas" ? "en" : "zh");
    }
}

engine::Routine Health::DownHealthLater() {
    co_await engine::WaitSeconds{kNoticeSeconds};
    DownHealth();
}

}  // namespace Tarnok
