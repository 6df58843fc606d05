// Cost of the monster lab's rules, headless: one frame of the lab scene while a fused monster is
// under all three tests (force, rotation, gas on their 0.02 s tickers) and the console reads
// taps, next to one frame of an empty scene of the same engine; and the build of the lab scene
// from its tables. Targets: the lab frame under 1 ms (median, one core), the build under 0.3 s.
// The ratios print at the end.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "engine/base/Log.h"
#include "tests/lab/LabTestRig.h"

namespace {

double g_labFrame = 0.0;
double g_emptyFrame = 0.0;

// A lab whose monster is under test: force and rotation never end at these values, and the
// gas test is held short of its end.
struct TestedLab {
    Vesko::LabTestRig rig;
    TestedLab() {
        rig.Build();
        rig.ToConsole();
        rig.Place(Vesko::DNA::Red);
        rig.Place(Vesko::DNA::Blue);
        rig.TapFusion();
        rig.frames.RunFor(6.05);
        rig.Ui().Show_Popup(Vesko::POPUPS::ADJUST);
        rig.ui->SetSlider("Slider_Force", 60);
        rig.ui->SetSlider("Slider_Rotation", 40);
        rig.ui->SetSlider("Slider_Gas", 1);
    }
};

void BM_LabFrameUnderTest(benchmark::State& state) {
    engine::LogCapture quiet;
    TestedLab lab;
    Vesko::ProjectorItem& stage = lab.rig.Projector();
    for (auto _ : state) {
        stage.gasProgress = 0.0f;  // millions of frames would otherwise end the gas test
        lab.rig.frames.Step();
    }
    state.counters["tests running"] = lab.rig.Projector().ForceRunning() +
                                      lab.rig.Projector().RotationRunning() +
                                      lab.rig.Projector().GasRunning();
}
BENCHMARK(BM_LabFrameUnderTest)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_EmptySceneFrame(benchmark::State& state) {
    engine::TestEngine t;
    t.engine.Scenes().Register("Empty", [](engine::Engine&) {});
    t.engine.Scenes().LoadNow("Empty");
    for (auto _ : state)
        t.frames.Step();
}
BENCHMARK(BM_EmptySceneFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_LabSceneBuild(benchmark::State& state) {
    engine::LogCapture quiet;
    for (auto _ : state) {
        Vesko::LabTestRig rig;
        rig.Build();
        benchmark::DoNotOptimize(&rig.Game());
    }
}
BENCHMARK(BM_LabSceneBuild)->Unit(benchmark::kMillisecond);

class Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.aggregate_name != "median") continue;
            if (run.benchmark_name().find("BM_LabFrameUnderTest") == 0)
                g_labFrame = run.GetAdjustedRealTime();
            if (run.benchmark_name().find("BM_EmptySceneFrame") == 0)
                g_emptyFrame = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (g_emptyFrame > 0.0)
        std::printf(
            "lab frame under test: %.1f us median (target < 1000 us), %.1fx an empty "
            "scene's frame\n",
            g_labFrame, g_labFrame / g_emptyFrame);
    benchmark::Shutdown();
    return 0;
}
