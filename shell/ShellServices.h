#pragma once
// Wires the engine services the shell's run-wide objects stand on: the packaged files and
// resources, the stored settings (a SQLite file), the audio backend (kept on the frame clock)
// and the templates the shell registers by resource path. The app calls it once at start-up;
// scenario tests call it with a temporary settings file and a silent backend.

#include <filesystem>
#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine {
class Engine;
}

namespace Tarnok {

struct ShellServiceOptions {
    /// The settings file; a file that is not a readable store is reported and set aside.
    std::filesystem::path settingsPath;
    /// The packaged folder; empty: found as the program finds it.
    std::filesystem::path contentRoot;
    /// Null: the sound device, or a silent backend when it cannot be opened.
    std::unique_ptr<engine::AudioBackend> audio;
};

void InstallShellServices(engine::Engine& engine, ShellServiceOptions options);

enum class MusicStart {
    Playing,      ///< the background music plays and is heard
    Silent,       ///< it plays on a backend that makes no sound (no sound device)
    SwitchedOff,  ///< the player turned music off
};

/// Starts the background music as the game starts and logs what came of it.
MusicStart StartBackgroundMusic(engine::Engine& engine);

}  // namespace Tarnok
