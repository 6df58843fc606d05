#pragma once
// Health: the start-up notice of the `health` scene. Every start of the app passes through that
// scene: Initialize (run once after the first scene has loaded) switches to it unless it is
// already active. When the component starts it asks the host bridge for the distribution
// channel: "none", "overseas" and "hwedu" get no notice and move on at once, every other channel
// sees the panel `health` for 3 s. Then, when no "lang" is stored yet, it stores one ("en"
// overseas, else "zh"), and loads NextScene.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Engine;
}

namespace Tarnok {

class Health final : public engine::ComponentOf<Health> {
public:
    static constexpr const char* kSceneName = "health";
    static constexpr double kNoticeSeconds = 3.0;

    /// The notice panel.
    engine::ObjectRef health;
    /// The scene loaded after the notice.
    std::string NextScene = "ChooseScene";

    /// Loads the `health` scene unless it is the active one.
    static void Initialize();
    /// Makes Initialize run once after the first scene of `engine` has been built.
    static void InstallStartHook(engine::Engine& engine);

    /// Loads NextScene.
    void DownHealth();

    void OnStart() override;

private:
    engine::Routine DownHealthLater();
};

}  // namespace Tarnok
