/*
 * Holds two choices, a lasting one and a timed shot that overrides it. No callback ends a shot:
 * each query compares the clock with the stored end time. Active() goes through CameraView::Main,
 * which calls back into Named(), so Named() must not call either of them.
 */
#include "engine/render/CameraDirector.h"

#include <cmath>
#include <memory>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/render/CameraView.h"

namespace engine {

CameraDirector& CameraDirector::Of(Engine& engine) {
    if (CameraDirector* director = engine.Service<CameraDirector>()) return *director;
    return engine.SetService(std::make_unique<CameraDirector>(engine));
}

void CameraDirector::Activate(CameraView* camera) {
    chosen_ = camera;
    shot_ = nullptr;
}

void CameraDirector::Shot(CameraView* camera, float seconds, ClockKind clock) {
    // Written as !(seconds > 0) so NaN is rejected too. A rejected call leaves a running shot
    // untouched.
    if (camera == nullptr || !(seconds > 0.0f) || !std::isfinite(seconds)) {
        Log::Warning("CameraDirector: a shot needs a camera and a positive time");
        return;
    }
    // chosen_ is left alone, so it applies again once the shot ends.
    shot_ = camera;
    shotClock_ = clock;
    shotEnd_ = engine_.Time().Now(clock) + seconds;
}

void CameraDirector::Release() {
    chosen_ = nullptr;
    shot_ = nullptr;
}

bool CameraDirector::InShot() const {
    return !shot_.IsEmpty() && engine_.Time().Now(shotClock_) < shotEnd_;
}

CameraView* CameraDirector::Named() const {
    const auto usable = [](CameraView* camera) {
        return camera != nullptr && camera->IsActiveAndEnabled() ? camera : nullptr;
    };
    // If the shot's camera is unusable, the lasting choice steps in before the time is up.
    if (InShot())
        if (CameraView* camera = usable(shot_.Get())) return camera;
    return usable(chosen_.Get());
}

CameraView* CameraDirector::Active() const {
    return CameraView::Main(engine_);
}

}  // namespace engine
