// Per-frame cost of the city player on one core, headless: a whole frame of a scene with the
// player rig (body, nine items, HUD) on flat ground, standing still and then walking, turning
// and firing the rifle (unlimited rounds, bullets flying and going back to the pool), against
// the same frame of the scene without the player. Prints the player's cost and its share of a
// 60 fps frame. The city's whole-frame budget (2 ms for logic, physics and navigation with 100
// buildings) is measured by the city scene's own bench; this is the player's part of it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "city/NewLookJoystick.h"
#include "city/NewWeapon.h"
#include "city/Player.h"
#include "city/PlayerController.h"
#include "city/PlayerRig.h"
#include "engine/audio/EngineAudio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameStepper.h"
#include "engine/input/Input.h"
#include "engine/nav/NavService.h"
#include "engine/physics/Colliders.h"
#include "engine/resources/PackagedFiles.h"
#include "engine/resources/Resources.h"
#include "engine/storage/MemorySettings.h"
#include "engine/ui/UiBuild.h"
#include "shell/GameMsg.h"

namespace {

struct Scene {
    explicit Scene(bool withPlayer) : t({.jobMode = engine::JobMode::Inline}) {
        engine::LogCapture quiet;
        Tarnok::GameMsg::Clear();
        const auto& files = t.engine.SetService(std::make_unique<engine::PackagedFiles>(
            std::filesystem::path(BRICKFALL_SOURCE_DIR) / "content"));
        t.engine.SetService(std::make_unique<engine::Resources>(files));
        t.engine.SetService<engine::Settings>(std::make_unique<engine::MemorySettings>());
        engine::InstallAudio(t.engine, std::make_unique<engine::NullAudioBackend>());
        t.engine.Scenes().Register("Bench", [this, withPlayer](engine::Engine& e) {
            engine::GameObject* ground = e.CreateObject("Ground");
            ground->SetTag("ground");
            ground->SetLayer(9);
            ground->SetPosition({0.0f, -0.5f, 0.0f});
            ground->Add<engine::BoxCollider>()->SetSize({400.0f, 1.0f, 400.0f});
            engine::NavService& nav = engine::NavService::Of(e);
            nav.AddWalkableRect({-100.0f, -100.0f}, {100.0f, 100.0f});
            nav.Bake();
            engine::GameObject* canvas = engine::ui::MakeCanvas(e, "Canvas");
            if (withPlayer) rig = Tarnok::BuildPlayerRig(e, *canvas);
        });
        t.engine.Scenes().LoadNow("Bench");
        if (rig.player != nullptr) rig.player->Init();
        t.frames.Step(30);
    }
    engine::TestEngine t;
    Tarnok::PlayerRig rig;
};

void RunFrames(benchmark::State& state, Scene& s, bool busy) {
    Tarnok::Player* player = s.rig.player;
    if (busy && player != nullptr) {
        player->SetWeapon(Tarnok::Weapons::Ak);
        player->currWeapon->cheat = true;
        player->attacking = true;
        engine::Input::Of(s.t.engine).PushKey(engine::Key::W, true);
    }
    float x = 0.0f;
    for (auto _ : state) {
        if (busy && player != nullptr) {
            // A finger turning the view 3 px a frame.
            Tarnok::NewLookJoystick* pad = s.rig.controller->look.Get();
            x += 3.0f;
            pad->touched = true;
            pad->drag = true;
            pad->touch = {x, 0.0f};
        }
        s.t.frames.Step();
    }
}

void BM_FrameWithoutPlayer(benchmark::State& state) {
    Scene s(false);
    RunFrames(state, s, false);
}
BENCHMARK(BM_FrameWithoutPlayer)->Unit(benchmark::kMicrosecond);

void BM_FramePlayerStanding(benchmark::State& state) {
    Scene s(true);
    RunFrames(state, s, false);
}
BENCHMARK(BM_FramePlayerStanding)->Unit(benchmark::kMicrosecond);

void BM_FramePlayerWalkTurnFire(benchmark::State& state) {
    Scene s(true);
    RunFrames(state, s, true);
}
BENCHMARK(BM_FramePlayerWalkTurnFire)->Unit(benchmark::kMicrosecond);

class ShareReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;  // microseconds
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    ShareReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& t = reporter.times;
    const double frame = 1e6 / 60.0;
    if (t.count("BM_FrameWithoutPlayer")) {
        for (const char* name : {"BM_FramePlayerStanding", "BM_FramePlayerWalkTurnFire"}) {
            if (!t.count(name)) continue;
            const double player = t.at(name) - t.at("BM_FrameWithoutPlayer");
            std::printf("%s: the player costs %.1f us a frame, %.2f %% of a 60 fps frame\n", name,
                        player, 100.0 * player / frame);
        }
    }
    benchmark::Shutdown();
    return 0;
}
