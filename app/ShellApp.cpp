/*
 * Prepares the engine in two stages. Setup stores the Platform service, registers the scenes and
 * settles which one starts; a hook run after the first scene then ties the UI to the render
 * service. From there a window resize updates both Input and Platform, while SDL events go to
 * Input alone.
 */
#include "ShellApp.h"

#include <memory>

#include "AppLoop.h"
#include "city/scenes/CityScene.h"
#include "classic/scenes/ClassicScenes.h"
#include "engine/base/Platform.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/RenderService.h"
#include "engine/resources/PackagedFiles.h"
#include "engine/ui/UiDrawPass.h"
#include "engine/ui/UiSystem.h"
#include "shell/Health.h"
#include "shell/scenes/ShellScenes.h"

namespace app {

namespace {

// Puts the UI on the render service: drawn over each frame, fed by the window's events.
void HookUpUi(engine::Engine& engine) {
    engine::RenderService* render = engine::RenderService::Of(engine);
    // Without a render service nothing is hooked up, and Platform keeps the size given in the
    // options.
    if (render == nullptr) return;
    engine::Input& input = engine::Input::Of(engine);
    engine::UiSystem::Of(engine);
    const glm::ivec2 viewport = render->ViewportSize();
    input.SetScreenSize(glm::vec2(viewport));
    // The listener outlives this call, so it captures references to the engine and its Input,
    // never to locals.
    render->AddResizeListener([&input, &engine](int width, int height) {
        input.SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
        if (engine::Platform* platform = engine.Service<engine::Platform>()) {
            platform->screenWidth = width;
            platform->screenHeight = height;
        }
    });
    render->AddEventListener([&input](const SDL_Event& event) { input.HandleEvent(event); });
    if (engine::Renderer* renderer = render->GetRenderer()) {
        // The engine owns the pass; the contributor below only borrows it.
        engine::UiDrawPass& pass = engine.SetService(std::make_unique<engine::UiDrawPass>(
            engine, *renderer, engine.Service<engine::PackagedFiles>()));
        render->AddContributor(
            [&pass](engine::RenderFrame& frame, glm::ivec2) { pass.AppendTo(frame); });
    }
}

}  // namespace

void SetUpShell(engine::Engine& engine, AppOptions& options) {
    auto platform = std::make_unique<engine::Platform>();
    platform->kind = engine::PlatformKind::Desktop;
    platform->screenWidth = options.width;
    platform->screenHeight = options.height;
    engine.SetService(std::move(platform));

    Tarnok::RegisterShellScenes(engine);
    Classic::RegisterClassicScenes(engine);
    // The city sandbox's scene takes the place of the shell's stand-in.
    Tarnok::RegisterCityScenes(engine);
    engine.Scenes().AddAfterFirstSceneHook([&engine] { HookUpUi(engine); });
    // Writes the chosen scene back into the caller's options, so a caller that needs to know
    // whether a scene was asked for must test for an empty name before this call.
    if (options.scene.empty()) {
        options.scene = Tarnok::Health::kSceneName;
        Tarnok::Health::InstallStartHook(engine);
    }
}

}  // namespace app
