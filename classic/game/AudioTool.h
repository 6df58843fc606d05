#pragma once
// AudioTool: a sound that plays when its object is shown, at the stored Volume / 100 (nothing at
// 0), when `auto` (its play-on-show switch) is set.

#include <optional>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class AudioPlayerComponent;
}

namespace Classic {

class AudioTool final : public engine::ComponentOf<AudioTool> {
public:
    engine::Ref<engine::AudioPlayerComponent> audio;
    std::optional<engine::AudioClip> clip;
    bool autoPlay = true;  ///< `auto`

    void OnEnabled() override;
};

}  // namespace Classic
