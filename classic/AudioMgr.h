#pragma once
// AudioMgr: the run-wide holder of the classic click clip, kept across scenes; a later copy
// destroys itself. Nothing reads it; the hub plays its own click.

#include <optional>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace Classic {

class AudioMgr final : public engine::ComponentOf<AudioMgr> {
public:
    struct AudioClips {
        std::optional<engine::AudioClip> click;
    };
    AudioClips clips;

    static AudioMgr* Instance() { return instance.Get(); }
    void OnCreated() override;

private:
    static inline engine::Ref<AudioMgr> instance;
};

}  // namespace Classic
