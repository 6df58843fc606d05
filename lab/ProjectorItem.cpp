/*
 * Runs the stage: its text, door and bars, and three tests on the fused monster, each driven by
 * its own slider. The *_Test methods start and stop a timer; OnFrame asks each timer for its due
 * ticks and passes them to the matching handler. Rotation and gas build up progress, and either
 * one reaching 100 calls End_Test, which stops all three tests and starts EndRoutine to play the
 * death and clear the stage. Force only triggers twitches and has no progress of its own.
 */
#include "lab/ProjectorItem.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "lab/GuideMgr.h"
#include "lab/LabCalls.h"
#include "lab/SoundMgr.h"
#include "lab/SuitMgr.h"
#include "lab/UIMgr.h"

namespace Vesko {

namespace {
constexpr std::array<std::string_view, 3> kTwitches = {"Twitch", "Twitch2", "Twitch2"};
constexpr std::array<std::string_view, 3> kCoughs = {"Cough", "Cough2", "Cough3"};
// Ticks in one second and in the cough period, at 0.02 s a tick.
constexpr std::int64_t kTicksPerSecond = 50;
constexpr std::int64_t kCoughTicks = 100;
// Progress sums of floats land a hair under 100 (three times 100 / 3).
constexpr float kDone = 100.0f - 1e-3f;

engine::Random& RandomOf(engine::Engine& e) {
    if (engine::Random* random = e.Service<engine::Random>()) return *random;
    return e.SetService(std::make_unique<engine::Random>());
}

// The pick is drawn before the body is checked, so the random sequence moves on even when no
// monster is there to animate.
void Fire(engine::Engine& e, const std::array<std::string_view, 3>& names) {
    SuitMgr* suit = SuitMgr::Instance();
    engine::AnimatorControl* body = suit != nullptr ? suit->Body() : nullptr;
    const int pick = std::clamp(RandomOf(e).Range(0, 3), 0, 2);
    if (body != nullptr) body->SetTrigger(names[static_cast<std::size_t>(pick)]);
}

engine::AnimatorControl* BodyOf() {
    SuitMgr* suit = SuitMgr::Instance();
    return suit != nullptr ? suit->Body() : nullptr;
}
}  // namespace

void ProjectorItem::Show() {
    if (engine::TextView* t = combinText.Get()) t->Object().SetActive(true);
}

void ProjectorItem::Hide() {
    if (engine::TextView* t = combinText.Get()) t->Object().SetActive(false);
}

void ProjectorItem::Set_CombinState(const std::string& text) {
    text_ = text;
    if (engine::TextView* t = combinText.Get()) t->text = text;
}

void ProjectorItem::Set_DoorState(bool show) {
    engine::ClipPlayerComponent* clips = door.Get();
    // A request that comes while the door clip plays is dropped, not queued; a caller that still
    // wants it has to ask again.
    if (clips != nullptr && clips->IsPlaying()) return;
    doorState_ = !doorState_;
    if (clips != nullptr) clips->Play(doorClips[show ? 1 : 0]);
    SoundMgr::OneShot("glass");
}

void ProjectorItem::Set_BarState(bool show) {
    engine::ClipPlayerComponent* clips = bars.Get();
    // Leaves before the lever sound and the flip of barState_, so a tap during the motion changes
    // nothing.
    if (clips != nullptr && clips->IsPlaying()) return;
    SoundMgr::OneShot("lever");
    barState_ = !barState_;
    if (engine::ClipPlayerComponent* pivot = barsPivot.Get()) pivot->Play(0);
    if (clips != nullptr) clips->Play(barsClips[show ? 1 : 0]);
    if (show) SoundMgr::OneShot("bars");
}

// Index 1 and 2 pick their sliders and any other value picks the third. A missing UI or slider
// reads as 0, which adds no progress to either test and gives the slowest twitching.
float ProjectorItem::Slider(int index) {
    const UIMgr* ui = UIMgr::Instance();
    if (ui == nullptr) return 0.0f;
    const engine::Slider* slider = index == 1   ? ui->adjust.slider_1.Get()
                                   : index == 2 ? ui->adjust.slider_2.Get()
                                                : ui->adjust.slider_3.Get();
    return slider != nullptr ? slider->Value() : 0.0f;
}

// Force and gas share one long sound, so it stops only when neither runs. Callers must stop their
// own timer first, or it would count as still needing the sound.
void ProjectorItem::StopLongUnlessNeeded() {
    if (force_.IsRunning() || gas_.IsRunning()) return;
    if (SoundMgr* sound = SoundMgr::Instance()) sound->StopLong();
}

void ProjectorItem::Force_Test(bool start) {
    // Asking for the state already in force does nothing, so a repeated start does not reset the
    // tick count.
    if (start == force_.IsRunning()) return;
    if (start) {
        engine::Log::Info("开始暴力测试");
        calls::SetShown(gas_Hurt, true);
        forceTicks_ = 0;
        force_.Start(OwnerEngine().Time());
        if (SoundMgr* sound = SoundMgr::Instance()) sound->PlayLong(sound->sounds.gas);
    } else {
        engine::Log::Info("结束暴力测试");
        force_.Stop();
        calls::SetShown(gas_Hurt, false);
        StopLongUnlessNeeded();
    }
}

void ProjectorItem::Rotation_Test(bool start) {
    if (start == rotation_.IsRunning()) return;
    if (start) {
        engine::Log::Info("开始旋转测试");
        // Only the part-second count restarts. rotationProgress is kept, so a test that is stopped
        // and started again goes on from where it was until End_Test clears it.
        rotationTicks_ = 0;
        rotation_.Start(OwnerEngine().Time());
    } else {
        engine::Log::Info("结束旋转测试");
        rotation_.Stop();
    }
}

void ProjectorItem::Gas_Test(bool start) {
    if (start == gas_.IsRunning()) return;
    if (start) {
        engine::Log::Info("开始毒气测试");
        calls::SetShown(gas_Toxic, true);
        // Gas keeps two counts, one for the progress added each second and one for the cough
        // period; gasProgress itself carries over from an earlier run.
        gasTicks_ = 0;
        coughTicks_ = 0;
        gas_.Start(OwnerEngine().Time());
        if (SoundMgr* sound = SoundMgr::Instance()) sound->PlayLong(sound->sounds.gas);
    } else {
        engine::Log::Info("结束毒气测试");
        gas_.Stop();
        calls::SetShown(gas_Toxic, false);
        StopLongUnlessNeeded();
    }
}

void ProjectorItem::OnFrame() {
    const engine::Clocks& time = OwnerEngine().Time();
    if (const int n = force_.Due(time); n > 0) ForceTicks(n);
    if (const int n = rotation_.Due(time); n > 0) RotationTicks(n);
    if (const int n = gas_.Due(time); n > 0) GasTicks(n);
}

void ProjectorItem::ForceTicks(int ticks) {
    const float v = Slider(1);
    // The timer fires at 2 - v / 100 seconds: that many whole ticks, at least one.
    const double due = std::max(kTick, 2.0 - static_cast<double>(v) / 100.0);
    for (int i = 0; i < ticks && force_.IsRunning(); ++i) {
        ++forceTicks_;
        // At slider 50 the wait is 1.5 s, reached on tick 75; at 100 it is 1 s, on tick 50. The
        // 1e-9 keeps rounding in the product from costing an extra tick. The count survives a
        // slider change, so a higher value can make the next twitch due at once.
        if (static_cast<double>(forceTicks_) * kTick + 1e-9 >= due) {
            forceTicks_ = 0;
            Fire(OwnerEngine(), kTwitches);
        }
    }
}

void ProjectorItem::RotationTicks(int ticks) {
    const float v = Slider(2);
    for (int i = 0; i < ticks && rotation_.IsRunning(); ++i) {
        if (++rotationTicks_ >= kTicksPerSecond) {
            rotationTicks_ = 0;
            // The lower half of the slider adds nothing. At 80 each second adds 15, so the test
            // ends after 7 seconds; at 100 it adds 25 and ends after 4.
            rotationProgress += std::min(std::max(v - 50.0f, 0.0f), 50.0f) * 0.5f;
        }
        engine::GameObject* turntable = suit.Get();
        if (turntable != nullptr) {
            const engine::GameObject* pivot = point.Get();
            // Without a pivot object the turntable spins about its own position. It turns on each
            // tick, even at slider values too low to add progress.
            const glm::vec3 centre = pivot != nullptr ? pivot->Position() : turntable->Position();
            turntable->RotateAbout(centre, {0.0f, 1.0f, 0.0f}, v * 0.5f);
        }
        if (rotationProgress >= kDone) {
            End_Test();
            // End_Test has stopped the timer and zeroed the progress, so the ticks left in this
            // batch are dropped.
            return;
        }
    }
}

void ProjectorItem::GasTicks(int ticks) {
    // During the guide the gas works only at the step that waits for it.
    if (GuideMgr::Running() && GuideMgr::Step() != 16) return;
    const float v = Slider(3);
    for (int i = 0; i < ticks && gas_.IsRunning(); ++i) {
        ++coughTicks_;
        if (++gasTicks_ >= kTicksPerSecond) {
            gasTicks_ = 0;
            // At 100 each second adds about 33.33, so three seconds finish the test; at 60 it
            // takes five.
            gasProgress += v / 3.0f;
        }
        // Coughs come every 100 ticks, or 2 s, whatever the slider says.
        if (coughTicks_ >= kCoughTicks) {
            coughTicks_ = 0;
            Fire(OwnerEngine(), kCoughs);
        }
        if (gasProgress >= kDone) {
            End_Test();
            return;
        }
    }
}

void ProjectorItem::End_Test() {
    force_.Stop();
    rotation_.Stop();
    gas_.Stop();
    // All three timers are already stopped here, so the long sound can end without asking who
    // still needs it.
    if (SoundMgr* sound = SoundMgr::Instance()) sound->StopLong();
    rotationProgress = 0.0f;
    gasProgress = 0.0f;
    if (UIMgr* ui = UIMgr::Instance()) {
        ui->Set_AdjustState(false);
        ui->Show_Popup(POPUPS::NONE);
    }
    // A second call during the ending repeats the stops and resets above but must not start
    // another routine, which would clear the stage twice.
    if (ending_) return;
    ending_ = true;
    StartRoutine(EndRoutine());
}

engine::Routine ProjectorItem::EndRoutine() {
    engine::Engine& e = OwnerEngine();
    const double start = e.Time().RealTime();
    SoundMgr::OneShot("ga");
    co_await calls::UntilReal(e, start + kEndWait);
    if (engine::AnimatorControl* body = BodyOf()) body->SetBool("Death", true);
    // Both waits are measured from `start`, so a late wake from the first does not push back the
    // second.
    co_await calls::UntilReal(e, start + 2 * kEndWait);
    // Cleared only after the last wait, so the guard in End_Test covers the whole ending.
    ending_ = false;
    if (SuitMgr* stage = SuitMgr::Instance()) stage->Clear_Suits();
}

}  // namespace Vesko
