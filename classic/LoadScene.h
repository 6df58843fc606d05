#pragma once
// LoadScene: the controller of the `Loading` scene through which every classic scene switch
// passes. It loads DataMgr::NextScene in the background with activation held, runs the bar for
// exactly delayTime + 0.1 s of real time whatever the real load does (a 0.02 s real-clock ticker
// adds 0.9 / (delayTime x 50) per tick from 0.1; the handle sits at x = fill x 1000), then lets
// the scene activate. A NextScene that is not registered logs an error and goes to ChooseScene.
// Handing over to ChooseScene sets DataMgr::ReturnToHub, so the menu opens the classic hub.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneList.h"
#include "engine/core/Ticker.h"

namespace engine {
class UiImage;
}

namespace Classic {

class LoadScene final : public engine::ComponentOf<LoadScene> {
public:
    static constexpr double kTick = 0.02;
    static constexpr double kHold = 0.1;

    engine::Ref<engine::UiImage> bar;
    engine::ObjectRef handle;
    double delayTime = 2.0;

    float Fill() const { return fill_; }
    /// Real seconds the bar has run (whole ticks).
    double Elapsed() const { return t_.Value(); }
    const std::string& Target() const { return target_; }

    void OnStart() override;
    void OnFrame() override;

private:
    void Show();

    engine::Ticker ticker_{kTick, engine::ClockKind::Real};
    engine::StepCounter t_{0.0, kTick};
    std::int64_t barTicks_ = 0;
    std::int64_t holdTicks_ = 0;
    float fill_ = 0.1f;
    bool released_ = false;
    std::string target_;
    std::shared_ptr<engine::SceneLoad> async_;
};

}  // namespace Classic
