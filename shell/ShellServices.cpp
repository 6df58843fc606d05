/*
 * Installs the engine services and then, in a separate step, starts the music.
 * InstallShellServices must run first, because StartBackgroundMusic asks the engine for the audio
 * backend installed there. An option left empty or null falls back to a default.
 */
#include "shell/ShellServices.h"

#include "engine/audio/EngineAudio.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/resources/PackagedFiles.h"
#include "engine/resources/Resources.h"
#include "engine/storage/SqliteSettings.h"
#include "shell/NewDataMgr.h"
#include "shell/RewardNode.h"
#include "shell/SoundMgr.h"

namespace Tarnok {

void InstallShellServices(engine::Engine& engine, ShellServiceOptions options) {
    // Services are freed last-set first: the files go in before the resources that read them.
    auto files = std::make_unique<engine::PackagedFiles>();
    if (options.contentRoot.empty()) {
        files->Initialise();
    } else {
        files->Initialise(options.contentRoot);
    }
    // After the move `files` is null, so Resources is built from the reference SetService returns.
    const engine::PackagedFiles& packaged = engine.SetService(std::move(files));
    engine.SetService(std::make_unique<engine::Resources>(packaged));

    engine.SetService<engine::Settings>(std::make_unique<engine::SqliteSettings>(
        options.settingsPath.empty() ? engine::SqliteSettings::DefaultPath()
                                     : options.settingsPath));

    // The conditional evaluates one branch only: CreateAudioBackend is not called when the caller
    // supplied a backend.
    engine::InstallAudio(engine,
                         options.audio ? std::move(options.audio) : engine::CreateAudioBackend());

    RewardNode::RegisterTemplate(engine::TemplateRegistry::Of(engine));
}

MusicStart StartBackgroundMusic(engine::Engine& engine) {
    // PlayBgm checks the switch too but returns nothing, so it is read here to tell SwitchedOff
    // apart.
    if (!NewDataMgr::Instance().Music()) {
        engine::Log::Info("Background music is switched off");
        return MusicStart::SwitchedOff;
    }
    SoundMgr::Instance().PlayBgm();
    const engine::AudioBackend& audio = engine::AudioOf(engine);
    // The result from here on depends on the backend alone; PlayBgm has already been called either
    // way.
    if (audio.IsSilent()) {
        engine::Log::Info("No sound available: the background music plays silently");
        return MusicStart::Silent;
    }
    engine::Log::Info("Background music playing on " + std::string(audio.Name()));
    return MusicStart::Playing;
}

}  // namespace Tarnok
