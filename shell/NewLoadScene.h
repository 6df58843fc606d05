#pragma once
// NewLoadScene: the loading screen. Created with the menu scene the first time, it survives every
// later scene change (a copy brought by a reload of the menu destroys itself) and performs the
// switches into the match scenes: Load shows the full-screen mask and runs the loading routine,
// which fills the bar with an ease-out-sine curve, loads the scene in the background with its
// activation held until the load reports 0.9, lets it activate, keeps the mask up 8 s more while
// the new scene runs underneath, then hides it and sends GAME_LOADED. A scene that is not
// registered logs an error and nothing else happens: no mask, no load, no GAME_LOADED.
//
// On creation it also applies the display rule: screens taller than 720 lines are set to 720
// lines (width ceil(720 / height x width), full screen) with a frame-rate target of -1 on the
// desktop and 60 on a phone; smaller screens are left alone. With `fps` on, the frames-per-second
// readout is refreshed every 0.2 s.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneList.h"

namespace engine {
class Text;
class UiImage;
struct Platform;
}  // namespace engine

namespace Tarnok {

class NewLoadScene final : public engine::ComponentOf<NewLoadScene> {
public:
    static constexpr int kMaxScreenLines = 720;
    static constexpr double kReadoutSeconds = 0.2;

    engine::ObjectRef loadMask;
    engine::Ref<engine::UiImage> loadFill;
    bool fps = true;
    engine::Ref<engine::Text> fpsText;
    /// Polling interval of the load's progress.
    double waitSecond = 0.1;
    /// Hold after the scene's activation.
    double waitSecond2 = 8.0;
    /// The load in progress.
    std::shared_ptr<engine::SceneLoad> async;
    float timer = 0.0f;
    int count = 0;

    /// The one surviving loading screen, or null.
    static NewLoadScene* Instance() { return instance.Get(); }

    /// Shows the mask and loads `scene` with a minimum display time of `duration` seconds.
    void Load(const std::string& scene, double duration);

    /// The display rule on `platform` (see above); false when the screen was left alone.
    static bool ApplyDisplayRule(engine::Platform& platform);

    void OnCreated() override;
    void OnFrame() override;

private:
    engine::Routine LoadCoroutine(std::string scene, double duration);
    void SetFill(float amount);

    static inline engine::Ref<NewLoadScene> instance;
};

}  // namespace Tarnok
