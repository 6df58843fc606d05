// Frame-loop costs of the engine core: the per-component cost of a frame with 10,000 components
// that have a frame hook, and the cost of resuming 10,000 routines that wait one frame each.
// Items per second are components (or routines) per second; the per-item time is printed as a
// counter. The baseline is a plain loop of virtual calls over the same objects, measured in the
// same run, so the overhead ratio of the frame loop can be read side by side.
//
// TickersNotDue: 10,000 tickers asked each frame while none is due, against the same loop over
// plain doubles compared with the clock (the least any "is it time yet" test can cost); the
// ratio counter is the tickers' time over the baseline's, measured in one run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/FrameStepper.h"
#include "engine/core/Ticker.h"

namespace {

constexpr int kCount = 10000;

class Ticker final : public engine::ComponentOf<Ticker> {
public:
    float value = 0.0f;
    void OnFrame() override { value += 1.0f; }
};

void FrameWithComponents(benchmark::State& state) {
    engine::Engine engine({.jobMode = engine::JobMode::Inline, .fixedStep = 1000.0f});
    engine::FrameStepper frames(engine);
    for (int i = 0; i < kCount; ++i)
        engine.CreateObject("t")->Add<Ticker>();
    frames.Step();  // starts
    for (auto _ : state)
        frames.Step();
    state.SetItemsProcessed(state.iterations() * kCount);
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kCount,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(FrameWithComponents)->Unit(benchmark::kMicrosecond);

// Baseline: the same virtual hook called over a plain vector of the components.
void PlainVirtualLoop(benchmark::State& state) {
    engine::Engine engine({.jobMode = engine::JobMode::Inline});
    std::vector<engine::Component*> list;
    for (int i = 0; i < kCount; ++i)
        list.push_back(engine.CreateObject("t")->Add<Ticker>());
    for (auto _ : state) {
        for (engine::Component* c : list)
            c->OnFrame();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kCount,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(PlainVirtualLoop)->Unit(benchmark::kMicrosecond);

engine::Routine EveryFrame(int& ticks) {
    for (;;) {
        ++ticks;
        co_await engine::NextFrame{};
    }
}

engine::Routine Sleeping() {
    for (;;)
        co_await engine::WaitSeconds{1e9};
}

class Host final : public engine::ComponentOf<Host> {};

// 10,000 routines due every frame: the cost of resuming one.
void ResumeRoutines(benchmark::State& state) {
    engine::Engine engine({.jobMode = engine::JobMode::Inline, .fixedStep = 1000.0f});
    engine::FrameStepper frames(engine);
    Host* host = engine.CreateObject("host")->Add<Host>();
    int ticks = 0;
    for (int i = 0; i < kCount; ++i)
        host->StartRoutine(EveryFrame(ticks));
    frames.Step();
    for (auto _ : state)
        frames.Step();
    benchmark::DoNotOptimize(ticks);
    state.SetItemsProcessed(state.iterations() * kCount);
    state.counters["ns_per_routine"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kCount,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(ResumeRoutines)->Unit(benchmark::kMicrosecond);

// 10,000 routines whose wait has not ended: the cost of checking one per frame.
void CheckWaitingRoutines(benchmark::State& state) {
    engine::Engine engine({.jobMode = engine::JobMode::Inline, .fixedStep = 1000.0f});
    engine::FrameStepper frames(engine);
    Host* host = engine.CreateObject("host")->Add<Host>();
    for (int i = 0; i < kCount; ++i)
        host->StartRoutine(Sleeping());
    frames.Step();
    for (auto _ : state)
        frames.Step();
    state.SetItemsProcessed(state.iterations() * kCount);
    state.counters["ns_per_routine"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kCount,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(CheckWaitingRoutines)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {
void TickersNotDue(benchmark::State& state) {
    engine::TestEngine t({.jobMode = engine::JobMode::Inline, .fixedStep = 1000.0f});
    std::vector<engine::Ticker> tickers(kCount, engine::Ticker(1e6, engine::ClockKind::Real));
    std::vector<double> deadlines(kCount, 1e6);
    for (engine::Ticker& ticker : tickers)
        ticker.Start(t.engine.Time());
    t.frames.Step();
    const engine::Clocks& clocks = t.engine.Time();
    auto timed = [](auto&& body) {
        const auto start = std::chrono::steady_clock::now();
        for (int r = 0; r < 200; ++r)
            body();
        return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
                   .count() /
               (200.0 * kCount);
    };
    const double baseline = timed([&] {
        int due = 0;
        for (const double deadline : deadlines)
            due += clocks.Now(engine::ClockKind::Real) >= deadline ? 1 : 0;
        benchmark::DoNotOptimize(due);
    });
    int due = 0;
    for (auto _ : state) {
        for (engine::Ticker& ticker : tickers)
            due += ticker.Due(clocks);
        benchmark::DoNotOptimize(due);
    }
    const double ticking = timed([&] {
        for (engine::Ticker& ticker : tickers)
            due += ticker.Due(clocks);
        benchmark::DoNotOptimize(due);
    });
    if (due != 0) state.SkipWithError("a ticker fell due");
    state.counters["ns_per_ticker"] = ticking;
    state.counters["ns_per_compare"] = baseline;
    state.counters["ratio"] = ticking / baseline;
}
BENCHMARK(TickersNotDue)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
