#pragma once
// ProjectorItem: the projector stage. Its 3D status text, its door, the metal bars on their
// lever, the glass, the two test effects, the turntable, and the three tests the adjust panel's
// sliders run on the monster: force (twitches), rotation (turns, ends at 100) and gas (coughs,
// ends at 100). DNAMgr and SuitMgr set the text and the door; the console taps work the bars.
//
// The tests are periodic loops of 0.02 s on the real clock, run on a Ticker, so the rotation test
// at 100 ends after 4 s and the gas test at 100 after 3 s within one frame at any frame rate.

#include <array>
#include <string>

#include "engine/anim/ClipPlayerComponent.h"
#include "engine/core/Component.h"
#include "engine/core/Ticker.h"
#include "engine/render/TextView.h"

namespace Vesko {

class ProjectorItem final : public engine::ComponentOf<ProjectorItem> {
public:
    static constexpr double kTick = 0.02;
    /// The end routine's two waits (real time).
    static constexpr double kEndWait = 0.5;

    engine::Ref<engine::TextView> combinText;
    engine::Ref<engine::ClipPlayerComponent> door;
    /// Clip indexes: [0] closes (Set_DoorState(false)), [1] opens.
    std::array<int, 2> doorClips{0, 1};
    engine::Ref<engine::ClipPlayerComponent> bars;
    engine::Ref<engine::ClipPlayerComponent> barsPivot;
    /// [0] takes the bars away, [1] shows them.
    std::array<int, 2> barsClips{0, 1};
    engine::Ref<engine::ClipPlayerComponent> glass;
    std::array<int, 2> glassClips{0, 1};
    engine::ObjectRef gas_Toxic;
    engine::ObjectRef gas_Hurt;
    engine::ObjectRef suit;
    engine::ObjectRef point;
    float rotationProgress = 0.0f;
    float gasProgress = 0.0f;

    bool DoorState() const { return doorState_; }
    bool BarState() const { return barState_; }
    bool GlassState() const { return glassState_; }

    /// Shows or hides the status text.
    void Show();
    void Hide();
    void Set_CombinState(const std::string& text);
    /// The status text as set (empty before any).
    const std::string& CombinState() const { return text_; }
    /// Ignored while the door clip plays; otherwise flips DoorState, plays clip 1 or 0, glass.
    void Set_DoorState(bool show);
    /// Ignored while the bars clip plays; otherwise lever, flip, pivot clip, bars clip (+ bars).
    void Set_BarState(bool show);
    void Force_Test(bool start);
    void Rotation_Test(bool start);
    void Gas_Test(bool start);
    /// Stops every test, resets progress, locks the sliders, closes the popups, then (real
    /// time) "ga", 0.5 s, "Death", 0.5 s, Clear_Suits.
    void End_Test();

    bool ForceRunning() const { return force_.IsRunning(); }
    bool RotationRunning() const { return rotation_.IsRunning(); }
    bool GasRunning() const { return gas_.IsRunning(); }

    void OnFrame() override;

private:
    void ForceTicks(int ticks);
    void RotationTicks(int ticks);
    void GasTicks(int ticks);
    void StopLongUnlessNeeded();
    engine::Routine EndRoutine();
    static float Slider(int index);

    engine::Ticker force_{kTick, engine::ClockKind::Real};
    engine::Ticker rotation_{kTick, engine::ClockKind::Real};
    engine::Ticker gas_{kTick, engine::ClockKind::Real};
    // Timers in whole ticks; thresholds compare ticks x 0.02.
    std::int64_t forceTicks_ = 0;
    std::int64_t rotationTicks_ = 0;
    std::int64_t gasTicks_ = 0;
    std::int64_t coughTicks_ = 0;
    bool ending_ = false;
    bool doorState_ = false;
    bool barState_ = false;
    bool glassState_ = false;
    std::string text_;
};

}  // namespace Vesko
