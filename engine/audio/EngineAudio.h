#pragma once
// Puts an audio backend into an engine as its audio service and keeps it on the engine's clock:
// once installed, the frame loop calls the backend's Update with the frame's real time, once per
// frame. Audio player components and sound services reach the backend through AudioOf.

#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine {

class Engine;

/// Sets `backend` as the engine's AudioBackend service (replacing one set before; players made
/// on the old backend must be gone by then) and makes sure the frame loop updates it. Returns it.
AudioBackend& InstallAudio(Engine& engine, std::unique_ptr<AudioBackend> backend);

/// The engine's audio backend. An engine without one gets a NullAudioBackend, installed as by
/// InstallAudio, so code that plays sounds runs silently (tests, tools).
AudioBackend& AudioOf(Engine& engine);

}  // namespace engine
