// CPU cost of the looping emitters against the one-shot bursts, per live particle: every stock
// preset in its steady state (stepped from a moving pose, then its quads appended to a frame),
// and bursts of the same particle count stepped the same way. Counters: live particles and
// nanoseconds per particle per frame. The ratio of the two side-by-side runs prints at the end.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/render/EmitterPresets.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderFrame.h"

namespace {

using namespace engine;

constexpr float kDt = 1.0f / 60.0f;

EmitterPose PoseAt(int frame) {
    const float t = static_cast<float>(frame) * kDt;
    return {{std::sin(t) * 3.0f, 0.5f, std::cos(t) * 3.0f}, glm::angleAxis(t, glm::vec3(0, 1, 0))};
}

std::vector<ParticleEmitter> WarmPresets() {
    std::vector<ParticleEmitter> all;
    for (const emitters::Preset& preset : emitters::All()) {
        all.emplace_back(preset.make());
        all.back().Start();
        all.back().Warm(3.0f, PoseAt(0));
    }
    return all;
}

std::size_t Live(const std::vector<ParticleEmitter>& all) {
    std::size_t n = 0;
    for (const ParticleEmitter& e : all)
        n += e.LiveCount();
    return n;
}

void BM_EveryPresetSteady(benchmark::State& state) {
    std::vector<ParticleEmitter> all = WarmPresets();
    RenderFrame frame;
    frame.particles.reserve(4096);
    int f = 0;
    std::size_t live = 0;
    for (auto _ : state) {
        frame.particles.clear();
        const EmitterPose pose = PoseAt(++f);
        for (ParticleEmitter& e : all) {
            e.Step(kDt, pose);
            e.AppendTo(frame, pose);
        }
        live += frame.particles.size();
        benchmark::DoNotOptimize(frame.particles.data());
    }
    const double perFrame = static_cast<double>(live) / static_cast<double>(state.iterations());
    state.counters["live"] = perFrame;
    state.counters["ns_per_particle"] =
        benchmark::Counter(perFrame * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EveryPresetSteady);

// Bursts holding as many particles as the presets do in their steady state, restarted as they
// die, stepped and appended the same way.
void BM_BurstsOfTheSameCount(benchmark::State& state) {
    const std::size_t target = Live(WarmPresets());
    ParticleBurstDesc desc;
    desc.count = 64;
    desc.lifetimeMin = desc.lifetimeMax = 1e6f;
    std::vector<ParticleBurst> bursts;
    for (std::size_t n = 0; n < target; n += 64)
        bursts.emplace_back(desc);
    RenderFrame frame;
    frame.particles.reserve(4096);
    std::size_t live = 0;
    for (auto _ : state) {
        frame.particles.clear();
        for (ParticleBurst& b : bursts) {
            b.Step(kDt);
            b.AppendTo(frame);
        }
        live += frame.particles.size();
        benchmark::DoNotOptimize(frame.particles.data());
    }
    const double perFrame = static_cast<double>(live) / static_cast<double>(state.iterations());
    state.counters["live"] = perFrame;
    state.counters["ns_per_particle"] =
        benchmark::Counter(perFrame * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BurstsOfTheSameCount);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> perParticle;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto it = run.counters.find("ns_per_particle");
            if (it != run.counters.end()) perParticle[run.benchmark_name()] = it->second;
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& t = reporter.perParticle;
    const char* a = "BM_EveryPresetSteady";
    const char* b = "BM_BurstsOfTheSameCount";
    if (t.count(a) && t.count(b) && t.at(b) > 0)
        std::printf("ratio per particle %s / %s = %.2f\n", a, b, t.at(a) / t.at(b));
    benchmark::Shutdown();
    return 0;
}
