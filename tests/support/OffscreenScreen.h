#pragma once
// For scene tests that look at pictures: the engine's render service drawing offscreen at a fixed
// size, with the UI drawn over the scene as the app draws it, and the UI's screen set to the same
// size. `problem` says why it could not be made (no headless GL context); then `render` is null.

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/RenderService.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/resources/PackagedFiles.h"
#include "engine/ui/UiDrawPass.h"
#include "engine/ui/UiSystem.h"

namespace brickfall_test_support {

struct OffscreenScreen {
    OffscreenScreen(engine::Engine& engine, int width, int height) {
        engine::WindowDesc desc;
        desc.width = width;
        desc.height = height;
        desc.headless = true;
        desc.vsync = false;
        std::unique_ptr<engine::Window> window = engine::Window::Create(desc);
        if (window == nullptr) {
            problem = "no headless GL context";
            return;
        }
        std::unique_ptr<engine::Renderer> made = engine::Renderer::Create();
        if (made == nullptr) {
            problem = "no renderer on the headless context";
            return;
        }
        renderer = made.get();
        engine::RenderService& service =
            engine::RenderService::Install(engine, std::move(window), std::move(made));
        if (!service.SetOffscreen({width, height})) {
            problem = "no offscreen target";
            return;
        }
        engine::UiSystem::Of(engine).GetInput().SetScreenSize(
            {static_cast<float>(width), static_cast<float>(height)});
        pass = std::make_unique<engine::UiDrawPass>(engine, *renderer,
                                                    engine.Service<engine::PackagedFiles>());
        service.AddContributor(
            [ui = pass.get()](engine::RenderFrame& frame, glm::ivec2) { ui->AppendTo(frame); });
        render = &service;
    }

    engine::RenderService* render = nullptr;
    engine::Renderer* renderer = nullptr;
    std::unique_ptr<engine::UiDrawPass> pass;
    std::string problem;
};

}  // namespace brickfall_test_support
