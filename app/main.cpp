// Brickfall: the game collection's entry point. Opens the display first (before any thread or
// the sound device starts), wires the backends, registers the scenes and hands over to the app
// loop (a window, offscreen screenshots, headless frames or a scripted session).
#include <CLI/CLI.hpp>
#include <cstdio>

#include "AppLoop.h"
#include "ScriptedSession.h"
#include "ShellApp.h"
#include "StopSignal.h"
#include "engine/audio/EngineAudio.h"
#include "engine/base/HeapSettings.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/storage/Settings.h"
#include "lab/scenes/VeskoScene.h"
#include "shell/ShellServices.h"
#include "shell/scenes/DemoScenes.h"
#include "voxel/demo/DestructionDemo.h"

int main(int argc, char** argv) {
    // From the first moment: a stop asked for while the display and the engine start up still
    // ends in a finished frame and what was asked for written.
    app::StopSignal::Install();
    // Before any other thread starts: the workers share a few heaps (see HeapSettings.h).
    engine::LimitHeapArenas();
    CLI::App cli{"Brickfall"};
    app::AppOptions options;
    app::AddAppOptions(cli, options);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // --help answers 0; every wrong command line answers 2, as other bad input does.
        return cli.exit(error) == 0 ? 0 : 2;
    }
    options.framesGiven = cli.count("--frames") > 0;
    options.sceneGiven = cli.count("--scene") > 0;
    options.sizeGiven = cli.count("--width") > 0 || cli.count("--height") > 0;

    if (const int code = app::CheckOptions(options); code != 0) return code;
    if (const int code = app::AdoptRecordedStart(options); code != 0) return code;
    if (!options.dataDir.empty()) {
        std::string error;
        if (!app::PrepareDataDir(options.dataDir, error)) {
            std::fprintf(stderr, "Brickfall: %s\n", error.c_str());
            return 2;
        }
    }
    app::Display display;
    if (const int code = app::OpenDisplay(options, display); code != 0) return code;

    // The job system's default pool: one worker per hardware thread besides the main one. A
    // scripted session and a recording run their jobs at frame starts instead, so a replay
    // comes out the same every time, and as recorded.
    const bool scripted = !options.script.empty() || !options.record.empty();
    engine::Engine engine(
        {.jobMode = scripted ? engine::JobMode::NextFrame : engine::JobMode::Workers});
    if (options.seed || scripted)
        engine.SetService(std::make_unique<engine::Random>(options.seed.value_or(0)));
    Tarnok::ShellServiceOptions services;
    if (!options.dataDir.empty()) services.settingsPath = app::SettingsPathFor(options);
    Tarnok::InstallShellServices(engine, std::move(services));
    if (engine::Settings* store = engine.Service<engine::Settings>())
        for (const std::string& setting : options.settings)
            if (const auto pair = app::ParseSetting(setting))
                store->SetInt(pair->first, pair->second);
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
    // The lab replaces the shell's stand-in of the same name (and keeps its place in the list).
    Vesko::RegisterLabScenes(engine);
    return app::RunApp(engine, options, std::move(display));
}
