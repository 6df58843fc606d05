// Brickfall: the game collection's entry point. Wires the backends, registers the scenes and
// hands over to the app loop (a window, offscreen screenshots, or headless frames).
#include <CLI/CLI.hpp>
#include <algorithm>
#include <thread>

#include "AppLoop.h"
#include "ShellApp.h"
#include "engine/audio/EngineAudio.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "shell/ShellServices.h"
#include "shell/scenes/DemoScenes.h"
#include "voxel/demo/DestructionDemo.h"

int main(int argc, char** argv) {
    CLI::App cli{"Brickfall"};
    app::AppOptions options;
    app::AddAppOptions(cli, options);
    CLI11_PARSE(cli, argc, argv);
    options.framesGiven = cli.count("--frames") > 0;

    // One worker per hardware thread besides the main one (the pool refuses more).
    const int workers = static_cast<int>(std::max(2u, std::thread::hardware_concurrency()) - 1);
    engine::Engine engine({.jobMode = engine::JobMode::Workers, .workers = workers});
    Tarnok::InstallShellServices(engine, {});
    Tarnok::RegisterDemoScenes(engine);
    Frangor::RegisterDestructionDemo(engine);
    // From the start-up notice the menu starts the music itself (and this only says whether it
    // can be heard); a scene opened directly gets it from here.
    const bool menuStartsMusic = options.scene.empty();
    engine.Scenes().AddAfterFirstSceneHook([&engine, menuStartsMusic] {
        if (!menuStartsMusic) {
            Tarnok::StartBackgroundMusic(engine);
        } else if (engine::AudioOf(engine).IsSilent()) {
            engine::Log::Info("No sound available: the background music plays silently");
        } else {
            engine::Log::Info("Sound on " + std::string(engine::AudioOf(engine).Name()));
        }
    });
    app::SetUpShell(engine, options);
    return app::RunApp(engine, options);
}
