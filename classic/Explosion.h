#pragma once
// Explosion: a pooled effect (explosion, blood, muzzle puff) that returns itself to the pool
// `delay` seconds after it is shown, and plays its sound at Volume / 100 when Volume > 0.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class AudioPlayerComponent;
}

namespace Classic {

class Explosion final : public engine::ComponentOf<Explosion> {
public:
    double delay = 1.0;
    engine::Ref<engine::AudioPlayerComponent> audioSource;

    void OnEnabled() override;
    void OnFrame() override;

private:
    double shownAt_ = 0.0;
};

}  // namespace Classic
