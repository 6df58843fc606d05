// The monster lab headless on one core: the cost of one frame of VeskoGame (1/60 s, nothing
// drawn) at the console with a monster on the stage in the gas test, against an empty scene's
// frame; and the scene's build (every model read, meshed and placed, every monster built),
// against building an empty scene. Targets: a lab frame under 1 ms, a build under 0.3 s. The
// ratios print at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/anim/AnimatorComponent.h"
#include "engine/audio/EngineAudio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameStepper.h"
#include "engine/input/Input.h"
#include "engine/render/BurstView.h"
#include "engine/resources/PackagedFiles.h"
#include "engine/resources/Resources.h"
#include "engine/storage/MemorySettings.h"
#include "engine/ui/UiSystem.h"
#include "lab/scenes/VeskoScene.h"

namespace {

struct Lab {
    engine::Engine engine{{.jobMode = engine::JobMode::Inline}};
    engine::FrameStepper frames{engine};

    Lab() {
        const auto& files = engine.SetService(std::make_unique<engine::PackagedFiles>(
            std::filesystem::path(BRICKFALL_SOURCE_DIR) / "content"));
        engine.SetService(std::make_unique<engine::Resources>(files));
        engine.SetService<engine::Settings>(std::make_unique<engine::MemorySettings>());
        engine::InstallAudio(engine, std::make_unique<engine::NullAudioBackend>());
        engine::Input::Of(engine).SetScreenSize({1920.0f, 1080.0f});
        engine::UiSystem::Of(engine);
        Vesko::RegisterLabScenes(engine);
        engine.Scenes().Register("Empty", [](engine::Engine&) {});
    }
};

// The console view with a fused monster in green gas: the busiest moment of a game.
void PoseTheTest(engine::Engine& e) {
    for (const char* name : {"BeginCamera", "MenuPanel"})
        if (engine::GameObject* o = e.FindObject(name)) o->SetActive(false);
    engine::GameObject* holder = e.FindObject("SuitItem");
    for (const char* name : {"PlayerCamera", "ui_Buttons"})
        if (engine::GameObject* o = e.FindObject(name)) o->SetActive(true);
    if (engine::GameObject* stage = e.FindObject("ProjectorStage")) {
        if (engine::GameObject* suit = stage->FindChild("Suit/SuitItem")) holder = suit;
        if (engine::GameObject* gas = stage->FindChild("gas_Toxic")) gas->SetActive(true);
    }
    if (holder != nullptr) {
        holder->SetActive(true);
        if (engine::GameObject* monster = holder->FindChild("Fused_3_5")) monster->SetActive(true);
    }
}

void BM_LabFrame(benchmark::State& state) {
    Lab lab;
    lab.engine.Scenes().LoadNow(Vesko::kLabSceneName);
    lab.frames.Step();
    PoseTheTest(lab.engine);
    lab.frames.Step(120);  // the gas clouds at their full count
    for (auto _ : state)
        lab.frames.Step();
    // What the frame carried: the gas clouds alive and the animated monster's parts.
    std::size_t particles = 0, animated = 0;
    for (const engine::BurstView* burst : lab.engine.FindAll<engine::BurstView>())
        particles += burst->LiveParticles();
    for (engine::AnimatorComponent* a : lab.engine.FindAll<engine::AnimatorComponent>())
        if (a->IsActiveAndEnabled()) animated += static_cast<std::size_t>(a->Nodes().NodeCount());
    state.counters["particles"] = static_cast<double>(particles);
    state.counters["animatedNodes"] = static_cast<double>(animated);
}
BENCHMARK(BM_LabFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_EmptyFrame(benchmark::State& state) {
    Lab lab;
    lab.engine.Scenes().LoadNow("Empty");
    lab.frames.Step();
    for (auto _ : state)
        lab.frames.Step();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LabBuild(benchmark::State& state) {
    Lab lab;
    for (auto _ : state) {
        lab.engine.Scenes().LoadNow(Vesko::kLabSceneName);
        state.PauseTiming();
        lab.engine.Scenes().LoadNow("Empty");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LabBuild)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_EmptyBuild(benchmark::State& state) {
    Lab lab;
    for (auto _ : state)
        lab.engine.Scenes().LoadNow("Empty");
}
BENCHMARK(BM_EmptyBuild)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.aggregate_name == "median")
                times[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& t = reporter.times;
    if (t.count("BM_LabFrame") && t.count("BM_EmptyFrame"))
        std::printf("lab frame median %.0f us (target < 1000); ratio to an empty frame %.1f\n",
                    t.at("BM_LabFrame"), t.at("BM_LabFrame") / t.at("BM_EmptyFrame"));
    if (t.count("BM_LabBuild") && t.count("BM_EmptyBuild"))
        std::printf("lab build median %.1f ms (target < 300); ratio to an empty build %.0f\n",
                    t.at("BM_LabBuild"), t.at("BM_LabBuild") / t.at("BM_EmptyBuild"));
    benchmark::Shutdown();
    return 0;
}
