// Scripted fire on the real City scene, headless, jobs on worker threads: a seeded stream of
// cuts (20 a second by default) spread over 50 of the city's buildings, each one the cut a
// rifle round, a rocket or a TNT block makes where it meets a wall: a ray from the street finds
// the wall, then GlobalTool::Cut with the item's radius and cut type from the scene's own
// templates (the call BulletItem and Block_TNT make on contact). Frames of 1/60 s, held to
// 1/60 s of real time so that job results arrive after as many frames as in the game.
//
//   build/release/bench/city/city_fire_bench                  # 600 quiet frames, 1800 firing
//   build/release/bench/city/city_fire_bench --frames 600 --seed 3 --workers 2
//
// Prints, per firing frame, the destruction cost on the main thread: the frame's time (the
// cuts handed in, the frame, the navigation tiles rebuilt for it) less the median of the quiet
// frames run just before on the same world; as median, p95 and worst, in ms and as a share of
// a 60 fps frame (target: median at most 0.10). Real time and the thread's processor time side
// by side (on a loaded machine a frame can be long in real time while off its core). Then the
// obstacle refits inside that cost (DynamicObstacle::ResetObstacle, timed through a stand-in
// that forwards to it, and the navigation tile rebuilds they cause) as their own share, and the
// job system's waitsOnUnfinished over the firing and the drain after it (target 0).

#include <time.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "CityBenchWorld.h"
#include "city/Block_TNT.h"
#include "city/BulletItem.h"
#include "city/CityLayers.h"
#include "city/DynamicObstacle.h"
#include "city/GlobalTool.h"
#include "engine/base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/jobs/JobSystem.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavService.h"
#include "engine/physics/PhysicsService.h"
#include "voxel/DynamicVoxelObj.h"
#include "voxel/VoxelObjHooks.h"

namespace {

using citybench::Clock;
using citybench::Ms;

constexpr double kFrameMs = 1000.0 / 60.0;

struct Options {
    int frames = 1800;
    int quietFrames = 600;
    double cutsPerSecond = 20.0;
    int buildings = 50;
    int workers = 3;
    unsigned seed = 11;
    bool paced = true;
    /// Shares of rifle rounds, rockets and TNT blocks: each item's rate of fire in the items
    /// table (a round every 0.1 s, a rocket every 1 s, a TNT block placed every 0.5 s).
    std::vector<double> mix{10.0, 1.0, 2.0};
};

double ThreadCpuMs() {
    timespec cpu{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    return static_cast<double>(cpu.tv_sec) * 1e3 + static_cast<double>(cpu.tv_nsec) / 1e6;
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const auto k = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(k, values.size() - 1)];
}

// What the refits cost, summed by the stand-ins of one run.
struct RefitClock {
    double ms = 0.0;
    int calls = 0;
};

// Stands in the voxel object's `dynamicObstacle` handle: forwards each refit to the building's
// DynamicObstacle and times it.
class TimedObstacle final : public engine::ComponentOf<TimedObstacle>,
                            public Frangor::IDynamicObstacle {
public:
    engine::Ref<Tarnok::DynamicObstacle> real;
    RefitClock* clock = nullptr;
    void ResetObstacle() override {
        Tarnok::DynamicObstacle* obstacle = real.Get();
        if (obstacle == nullptr || clock == nullptr) return;
        const auto t0 = Clock::now();
        obstacle->ResetObstacle();
        clock->ms += Ms(Clock::now() - t0);
        ++clock->calls;
    }
};

struct Target {
    Frangor::DynamicVoxelObj* obj = nullptr;
    engine::NavObstacle* box = nullptr;
    /// No step of the object's pipeline is running or asked for: a cut now is taken.
    bool Idle() const {
        return !obj->destructionActive && !obj->fragmenterActive && !obj->isolatorActive &&
               !obj->isolationProcessorActive && !obj->isolatorRequested &&
               !obj->meshRegenerationActive && !obj->meshRegenerationRequested &&
               !obj->colliderBakeActive && !obj->colliderBakeRequested;
    }
};

// One held item's cut: its radius (metres) and shape, and where on a wall it lands.
struct Shot {
    const char* name = "";
    float radius = 0.0f;
    Frangor::Destruction::DestructionType type = Frangor::Destruction::DestructionType::Sphere;
    bool atFoot = false;  // TNT lies on the street against the wall
    double weight = 0.0;  // share of the stream
    int fired = 0;
};

engine::GameObject* TemplateNamed(const engine::Engine& e, const std::string& name) {
    for (engine::GameObject* o : e.Objects())
        if (o->IsAlive() && o->IsTemplate() && o->Parent() == nullptr && o->Name() == name)
            return o;
    return nullptr;
}

// Holds a frame to 1/60 s of real time (the main-thread time is taken before the wait).
class Pacer {
public:
    explicit Pacer(bool on) : on_(on), next_(Clock::now()) {}
    void EndFrame() {
        if (!on_) return;
        next_ += std::chrono::microseconds(16667);
        const auto now = Clock::now();
        if (next_ > now)
            std::this_thread::sleep_until(next_);
        else
            next_ = now;  // a late frame does not make the next ones short
    }

private:
    bool on_;
    Clock::time_point next_;
};

// Falling pieces in the scene: debris of the cuts, and parts cut off a building.
struct PieceCount {
    double debris = 0, fragments = 0;
};
PieceCount CountPieces(const engine::Engine& e) {
    PieceCount n;
    for (const engine::GameObject* o : e.Objects()) {
        if (!o->IsAlive() || o->IsTemplate() || !o->ActiveInHierarchy()) continue;
        if (o->Name() == "CityDebris(Clone)") n.debris += 1;
        if (o->Name() == "CityFragment(Clone)") n.fragments += 1;
    }
    return n;
}

int Run(const Options& opt) {
    engine::LogCapture quiet;  // the scene's info lines stay out of the table
    citybench::World w(opt.workers);
    engine::Engine& e = w.engine;
    e.Scenes().LoadNow("City");
    for (int f = 0; f < 3000 && !w.Loaded(); ++f)
        w.frames.Step();
    if (!w.Loaded()) {
        std::fprintf(stderr, "the City scene did not load\n");
        return 2;
    }
    w.frames.Step(120);  // the last meshes and collider bakes land

    Shot shots[] = {{"rifle", 0, {}, false, opt.mix[0]},
                    {"rocket", 0, {}, false, opt.mix[1]},
                    {"tnt", 0, {}, true, opt.mix[2]}};
    {
        const engine::GameObject* ak = TemplateNamed(e, "Bullet_Ak");
        const engine::GameObject* rocket = TemplateNamed(e, "Bullet_Stinger");
        const engine::GameObject* tnt = TemplateNamed(e, "Block_TNT");
        const auto* a = ak != nullptr ? ak->Get<Tarnok::BulletItem>() : nullptr;
        const auto* r = rocket != nullptr ? rocket->Get<Tarnok::BulletItem>() : nullptr;
        const auto* b = tnt != nullptr ? tnt->Get<Tarnok::Block_TNT>() : nullptr;
        if (a == nullptr || r == nullptr || b == nullptr) {
            std::fprintf(stderr, "the scene has no rifle, rocket or TNT template\n");
            return 2;
        }
        shots[0].radius = a->destructionRadius;
        shots[0].type = a->destructionType;
        shots[1].radius = r->destructionRadius;
        shots[1].type = r->destructionType;
        shots[2].radius = b->destructionRadius;
        shots[2].type = b->destructionType;
    }

    // The targets: a seeded choice of the city's buildings, each refit timed.
    RefitClock refits;
    std::vector<Target> targets;
    for (Tarnok::DynamicObstacle* obstacle : e.FindAll<Tarnok::DynamicObstacle>()) {
        auto* obj = obstacle->Object().GetInChildren<Frangor::DynamicVoxelObj>();
        auto* box = obstacle->Get<engine::NavObstacle>();
        if (obj == nullptr || box == nullptr || !obj->voxelData) continue;
        targets.push_back({obj, box});
    }
    const std::size_t cityBuildings = targets.size();
    std::mt19937 rng(opt.seed);
    std::shuffle(targets.begin(), targets.end(), rng);
    targets.resize(std::min(targets.size(), static_cast<std::size_t>(opt.buildings)));
    if (targets.empty()) {
        std::fprintf(stderr, "the City has no buildings to fire at\n");
        return 2;
    }
    for (Target& t : targets) {
        engine::GameObject& root = t.box->Object();
        auto* timed = root.Add<TimedObstacle>();
        timed->real = root.Get<Tarnok::DynamicObstacle>();
        timed->clock = &refits;
        t.obj->dynamicObstacle = engine::Ref<engine::Component>(timed);
    }

    // The physics step and its contacts, timed inside the frame: falling debris costs there.
    double physicsMs = 0.0;
    citybench::TimePhysicsInto(e.Slots(), physicsMs);

    engine::NavMesh& navMesh = engine::NavService::Of(e).World().Mesh();
    engine::PhysicsService& physics = engine::PhysicsService::Of(e);
    double flushMs = 0.0;
    int tiles = 0;
    // One frame with its cuts handed in before it and, after it, the tile rebuilds its refits
    // asked for (the next frame's navigation step would make them): real and processor time.
    struct FrameTime {
        double real = 0.0, cpu = 0.0, refit = 0.0, physics = 0.0;
    };
    const auto timedFrame = [&](const auto& beforeStep) {
        const double refitBefore = refits.ms + flushMs;
        const double physicsBefore = physicsMs;
        const double cpu0 = ThreadCpuMs();
        const auto t0 = Clock::now();
        beforeStep();
        w.frames.Step();
        const auto f0 = Clock::now();
        tiles += navMesh.Flush();
        flushMs += Ms(Clock::now() - f0);
        return FrameTime{Ms(Clock::now() - t0), ThreadCpuMs() - cpu0,
                         refits.ms + flushMs - refitBefore, physicsMs - physicsBefore};
    };

    Pacer pacer(opt.paced);
    std::vector<double> quietReal, quietCpu, quietPhysics;
    for (int f = 0; f < opt.quietFrames; ++f) {
        const FrameTime t = timedFrame([] {});
        quietReal.push_back(t.real);
        quietCpu.push_back(t.cpu);
        quietPhysics.push_back(t.physics);
        pacer.EndFrame();
    }
    const double baseReal = Percentile(quietReal, 0.5);
    const double baseCpu = Percentile(quietCpu, 0.5);
    const double basePhysics = Percentile(quietPhysics, 0.5);

    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::discrete_distribution<int> pickShot({shots[0].weight, shots[1].weight, shots[2].weight});
    int refused = 0, missed = 0, busy = 0, cuts = 0;
    std::size_t next = 0;
    // A ray from the street at a seeded point of one of the building's four sides, into it; the
    // cut goes where it meets this building's wall.
    const auto fire = [&] {
        Shot& shot = shots[pickShot(rng)];
        // Spread: the next building in the seeded order; one still busy with a cut passes its
        // turn to the next idle one.
        const Target* target = nullptr;
        for (std::size_t tries = 0; tries < targets.size() && target == nullptr; ++tries) {
            const Target& t = targets[next];
            next = (next + 1) % targets.size();
            if (t.obj->IsActiveAndEnabled() && t.obj->voxelData && t.Idle()) target = &t;
            if (target == nullptr) ++busy;
        }
        if (target == nullptr) {
            ++missed;
            return;
        }
        const engine::NavBox box = target->box->WorldBox();
        const glm::vec3 half = 0.5f * box.size;
        const glm::vec3 low = box.center - half;
        for (int ray = 0; ray < 8; ++ray) {
            const int side = static_cast<int>(unit(rng) * 4.0f) % 4;
            const int across = (side & 1) == 0 ? 0 : 2;
            const int along = across == 0 ? 2 : 0;
            const float sign = (side & 2) != 0 ? 1.0f : -1.0f;
            glm::vec3 from = box.center;
            from[across] += sign * (half[across] + 4.0f);
            from[along] = low[along] + (0.1f + 0.8f * unit(rng)) * box.size[along];
            from.y = shot.atFoot ? 0.5f : 1.0f + unit(rng) * std::max(0.0f, box.size.y - 2.0f);
            glm::vec3 dir(0.0f);
            dir[across] = -sign;
            const auto hit =
                physics.Queries().RayCast(from, dir, half[across] * 2.0f + 8.0f,
                                          Tarnok::CityLayers::Bits(Tarnok::CityLayers::Buildings));
            const engine::GameObject* struck = hit ? physics.ObjectOf(hit->hit) : nullptr;
            if (struck == nullptr || Tarnok::GlobalTool::VoxelObjOf(*struck) != target->obj)
                continue;
            const glm::vec3 end = hit->point - hit->normal * shot.radius;
            if (Tarnok::GlobalTool::Cut(*target->obj, shot.type, hit->point, end, shot.radius,
                                        true)) {
                ++shot.fired;
                ++cuts;
            } else {
                ++refused;
            }
            return;
        }
        ++missed;
    };

    e.Jobs().SetJobTiming(true);
    const engine::JobStats before = e.Jobs().Stats();
    const int refitsBefore = refits.calls;
    const int tilesBefore = tiles;
    std::vector<double> costReal, costCpu, refitMs, physicsCost, debrisAlive, fragmentsAlive;
    double due = 0.0;
    for (int f = 0; f < opt.frames; ++f) {
        due += opt.cutsPerSecond / 60.0;
        const FrameTime t = timedFrame([&] {
            for (; due >= 1.0; due -= 1.0)
                fire();
        });
        costReal.push_back(std::max(0.0, t.real - baseReal));
        costCpu.push_back(std::max(0.0, t.cpu - baseCpu));
        refitMs.push_back(t.refit);
        physicsCost.push_back(std::max(0.0, t.physics - basePhysics));
        if (f % 30 == 29) {
            const PieceCount n = CountPieces(e);
            debrisAlive.push_back(n.debris);
            fragmentsAlive.push_back(n.fragments);
        }
        pacer.EndFrame();
    }
    const engine::JobStats fired = e.Jobs().Stats();
    // The last cuts finish; waits here count too.
    int drain = 0;
    for (; drain < 600 &&
           !std::all_of(targets.begin(), targets.end(), [](const Target& t) { return t.Idle(); });
         ++drain) {
        timedFrame([] {});
        pacer.EndFrame();
    }
    const engine::JobStats after = e.Jobs().Stats();

    const double costMedian = Percentile(costReal, 0.5);
    const double costP95 = Percentile(costReal, 0.95);
    const double costWorst = Percentile(costReal, 1.0);
    const double cpuMedian = Percentile(costCpu, 0.5);
    const double cpuP95 = Percentile(costCpu, 0.95);
    const double cpuWorst = Percentile(costCpu, 1.0);
    const double refitMedian = Percentile(refitMs, 0.5);
    const double refitP95 = Percentile(refitMs, 0.95);
    const double refitWorst = Percentile(refitMs, 1.0);
    double refitSum = 0.0, costSum = 0.0;
    for (std::size_t i = 0; i < refitMs.size(); ++i) {
        refitSum += refitMs[i];
        costSum += costReal[i];
    }
    const double seconds = opt.frames / 60.0;
    const auto share = [](double ms) { return ms / kFrameMs; };

    std::printf(
        "City under scripted fire: %d of %zu buildings, %.0f cuts/s for %d frames "
        "(%.0f s), %d workers, seed %u%s\n",
        static_cast<int>(targets.size()), cityBuildings, opt.cutsPerSecond, opt.frames, seconds,
        e.Jobs().WorkerCount(), opt.seed, opt.paced ? "" : ", unpaced");
    std::printf(
        "cuts taken %d (rifle %d r=%.1f m, rocket %d r=%.1f m, tnt %d r=%.1f m); "
        "refused %d, no idle building or wall %d, busy turns passed %d\n",
        cuts, shots[0].fired, shots[0].radius, shots[1].fired, shots[1].radius, shots[2].fired,
        shots[2].radius, refused, missed, busy);
    std::printf(
        "quiet frame median: %.3f ms real, %.3f ms processor, %.3f ms physics "
        "(%d frames)\n\n",
        baseReal, baseCpu, basePhysics, opt.quietFrames);
    std::printf("%-40s %9s %9s %9s\n", "per firing frame", "median", "p95", "worst");
    std::printf("%-40s %9.3f %9.3f %9.3f\n", "destruction cost, real ms", costMedian, costP95,
                costWorst);
    std::printf("%-40s %9.3f %9.3f %9.3f\n", "  share of a 60 fps frame", share(costMedian),
                share(costP95), share(costWorst));
    std::printf("%-40s %9.3f %9.3f %9.3f\n", "destruction cost, processor ms", cpuMedian, cpuP95,
                cpuWorst);
    std::printf("%-40s %9.3f %9.3f %9.3f\n", "  share of a 60 fps frame", share(cpuMedian),
                share(cpuP95), share(cpuWorst));
    std::printf("%-40s %9.3f %9.3f %9.3f\n", "  of which physics step, real ms",
                Percentile(physicsCost, 0.5), Percentile(physicsCost, 0.95),
                Percentile(physicsCost, 1.0));
    std::printf("%-40s %9.0f %9.0f %9.0f\n", "debris pieces falling (every 0.5 s)",
                Percentile(debrisAlive, 0.5), Percentile(debrisAlive, 0.95),
                Percentile(debrisAlive, 1.0));
    std::printf("%-40s %9.0f %9.0f %9.0f\n", "parts cut off buildings (every 0.5 s)",
                Percentile(fragmentsAlive, 0.5), Percentile(fragmentsAlive, 0.95),
                Percentile(fragmentsAlive, 1.0));
    std::printf("%-40s %9.4f %9.4f %9.4f\n", "obstacle refits, ms", refitMedian, refitP95,
                refitWorst);
    std::printf("%-40s %9.4f %9.4f %9.4f\n", "  share of a 60 fps frame", share(refitMedian),
                share(refitP95), share(refitWorst));
    std::printf("\n%-40s %.4f (%d refits, %d tile passes, %.3f ms in all)\n",
                "refits / destruction cost, summed", costSum > 0 ? refitSum / costSum : 0.0,
                refits.calls - refitsBefore, tiles - tilesBefore, refitSum);
    std::printf("%-40s %.3f of a frame\n", "job time per firing frame, all workers",
                static_cast<double>(fired.executeNanos - before.executeNanos) / 1e6 /
                    std::max(1, opt.frames) / kFrameMs);
    std::printf("%-40s %llu while firing, %llu in %d drain frames\n", "waitsOnUnfinished",
                static_cast<unsigned long long>(fired.waitsOnUnfinished - before.waitsOnUnfinished),
                static_cast<unsigned long long>(after.waitsOnUnfinished - fired.waitsOnUnfinished),
                drain);
    std::printf("%-40s median %s (%.3f <= 0.10), waits %s\n", "targets",
                share(costMedian) <= 0.10 ? "met" : "MISSED", share(costMedian),
                after.waitsOnUnfinished == before.waitsOnUnfinished ? "met" : "MISSED");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    CLI::App app{"City under scripted fire: the main thread's destruction cost"};
    app.add_option("--frames", opt.frames, "firing frames of 1/60 s")->check(CLI::PositiveNumber);
    app.add_option("--quiet-frames", opt.quietFrames, "frames without fire, measured first")
        ->check(CLI::PositiveNumber);
    app.add_option("--cuts", opt.cutsPerSecond, "cuts per second")->check(CLI::PositiveNumber);
    app.add_option("--buildings", opt.buildings, "buildings fired at")->check(CLI::PositiveNumber);
    app.add_option("--workers", opt.workers, "job worker threads (0: one per hardware thread)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--seed", opt.seed, "seed of the building order, the items and the aim");
    app.add_option("--mix", opt.mix, "shares of rifle, rocket and TNT cuts")
        ->expected(3)
        ->check(CLI::NonNegativeNumber);
    bool unpaced = false;
    app.add_flag("--unpaced", unpaced, "frames back to back instead of 1/60 s apart");
    CLI11_PARSE(app, argc, argv);
    opt.paced = !unpaced;
    return Run(opt);
}
