#include "engine/audio/EngineAudio.h"

#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {
// Marks an engine whose frame loop already updates its audio service, so that installing a
// second backend does not add a second update per frame.
struct AudioFrameHook {};
}  // namespace

AudioBackend& InstallAudio(Engine& engine, std::unique_ptr<AudioBackend> backend) {
    AudioBackend& installed = engine.SetService<AudioBackend>(std::move(backend));
    if (engine.Service<AudioFrameHook>() == nullptr) {
        engine.SetService(std::make_unique<AudioFrameHook>());
        // Looked up each frame: the service may have been replaced since.
        engine.AddFrameSystem([&engine] {
            if (AudioBackend* audio = engine.Service<AudioBackend>()) {
                audio->Update(engine.Time().RealDeltaTime());
            }
        });
    }
    return installed;
}

AudioBackend& AudioOf(Engine& engine) {
    if (AudioBackend* audio = engine.Service<AudioBackend>()) return *audio;
    return InstallAudio(engine, std::make_unique<NullAudioBackend>());
}

}  // namespace engine
