// A city block under fire, headless: copies of the 64 × 64 × 96 high-rise, each a destructible
// voxel object with isolation into fragments and pooled debris, take a steady stream of sphere
// cuts while frames of 1/60 s of game time run with jobs on worker threads. Prints a table:
// main-thread time per frame (real time, steady clock, and the thread's processor time: on a
// loaded machine a frame can be long in real time because the thread was off its core), job
// time per frame (summed execute time of every job), frames from an accepted cut to the frame
// its new mesh is applied, objects the pool made, and how often the main thread had to wait
// for an unfinished job.
//
//   build/release/bench/voxel/stress/voxel_stress_bench                       # 50 buildings, 30 s
//   build/release/bench/voxel/stress/voxel_stress_bench --seconds 3 --buildings 10
//
// Each frame is held to 1/60 s of real time (the main-thread time is taken before the wait), so
// the run lasts about as long as the game time it covers.
//
//   build/release/bench/voxel/stress/voxel_stress_bench --unpaced --seconds 600   # a soak
//
// Unpaced, the run is a soak: frames back to back for --seconds of wall time, every frame
// cutting every building that is idle (a building worn down below a tenth of its cells is
// rebuilt instead, and isolation fragments go after --debris-life like debris), with a line of
// resident memory every --report-every seconds and its growth from the first line to the last.
// The main thread waits for jobs there by design (frames outrun the workers); the waits are
// counted, not failed.
//
// Cut positions and radii come from a seeded generator (--seed). A cut is aimed at a random
// building; when that one still has work in flight the next idle building takes it, so that each
// cut's mesh can be told apart from the rebuild before it. Debris pieces go back to the pool
// after --debris-life seconds of game time, as the debris lifetime add-on does in the game.
// Exit status 1 when the main thread waited for a job.

#include <sys/resource.h>
#include <time.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/FrameStepper.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/jobs/JobSystem.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/MeshShapeBake.h"
#include "engine/render/MeshView.h"
#include "shell/PoolMgr.h"
#include "voxel/CachedVoxelData.h"
#include "voxel/DynamicVoxelObj.h"
#include "voxel/RegionColliderBaker.h"
#include "voxel/VoxReader.h"
#include "voxel/VoxelData.h"

namespace {

using namespace Frangor;
using Clock = std::chrono::steady_clock;

struct Options {
    int buildings = 50;
    double seconds = 30.0;
    double cutsPerSecond = 20.0;
    int workers = 3;
    unsigned seed = 7;
    float minRadius = 3.0f;
    float maxRadius = 6.0f;
    double debrisLife = 2.0;
    double drainSeconds = 10.0;
    bool paced = true;
    /// Collider bake per cube of this many cells; 0: the drawn mesh as one shape.
    int regionSize = 32;
    int colliderCuts = 20;
    double reportEvery = 5.0;
};

struct Building {
    engine::GameObject* root = nullptr;
    DynamicVoxelObj* obj = nullptr;
    // Frame of the accepted cut whose mesh has not been applied yet.
    std::optional<std::uint64_t> pendingCut;
    bool cutApplied = false;

    bool Idle() const { return Quiet() && !pendingCut; }
    /// No flag of the object's pipeline is up.
    bool Quiet() const {
        return !obj->destructionActive && !obj->fragmenterActive && !obj->isolatorActive &&
               !obj->isolationProcessorActive && !obj->isolatorRequested &&
               !obj->meshRegenerationActive && !obj->meshRegenerationRequested &&
               !obj->colliderBakeActive && !obj->colliderBakeRequested;
    }
};

struct Debris {
    engine::ObjectRef piece;
    std::uint64_t spawnFrame = 0;
};

engine::GameObject* MakeChunkTemplate(engine::Engine& e, const std::string& name,
                                      std::shared_ptr<MeshSettingsObj> meshSettings) {
    engine::GameObject* chunk = e.CreateTemplate(name);
    engine::GameObject* node = e.CreateObject("Voxel Mesh", chunk);
    VoxelObjBase* v = chunk->Add<VoxelObjBase>();
    v->targetFilter = node->Add<engine::MeshView>();
    v->meshSettings = std::move(meshSettings);
    return chunk;
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const auto k = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(k, values.size() - 1)];
}

double Mean(const std::vector<double>& values) {
    if (values.empty()) return 0.0;
    double sum = 0.0;
    for (double v : values)
        sum += v;
    return sum / static_cast<double>(values.size());
}

/// Resident memory of this process in MiB (VmRSS), or -1 where /proc does not tell.
double ResidentMiB() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) return -1.0;
    char line[256];
    double kib = -1.0;
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::sscanf(line, "VmRSS: %lf kB", &kib) == 1) break;
    }
    std::fclose(status);
    return kib < 0.0 ? -1.0 : kib / 1024.0;
}

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The calling thread's processor time and context switches: a frame long in real time but short
// in processor time was waiting (a lock: voluntary switches) or pushed off its core by other
// programs (involuntary ones).
struct ThreadUsage {
    double cpuMs = 0.0;
    long waits = 0;
    long preempted = 0;

    static ThreadUsage Now() {
        // The rusage times count in scheduler ticks; the thread clock is exact.
        timespec cpu{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
        rusage u{};
        getrusage(RUSAGE_THREAD, &u);
        return {static_cast<double>(cpu.tv_sec) * 1e3 + static_cast<double>(cpu.tv_nsec) / 1e6,
                u.ru_nvcsw, u.ru_nivcsw};
    }
};

// Holds a frame to 1/60 s of real time, as the display would: job results arrive after the
// same number of frames as in the game, not after thousands of empty frames.
class Pacer {
public:
    explicit Pacer(bool on) : on_(on), next_(Clock::now()) {}
    void EndFrame() {
        if (!on_) return;
        next_ += std::chrono::microseconds(16667);
        const auto now = Clock::now();
        if (next_ > now) {
            std::this_thread::sleep_until(next_);
        } else {
            next_ = now;  // a late frame does not make the next ones short
        }
    }

private:
    bool on_;
    Clock::time_point next_;
};

// The collider after one cut, side by side: a re-bake of the whole drawn mesh (one triangle
// shape) against a region bake that rebuilds only the regions the cut touched. Cuts of radius 4
// at seeded surface cells of the building, each applied to the grid before its bake.
void ColliderCutReport(const VoxelData& building, const Options& opt) {
    if (opt.colliderCuts <= 0 || opt.regionSize <= 0) return;
    engine::JobSystem jobs(engine::JobMode::Inline);
    VoxelData grid(building.ToCachedVoxelData());
    auto mesher = Meshing::MakeMesher(MeshCalculationType::Simple, jobs, 1.0f, grid);
    RegionBakeJob regions;
    regions.regionSize = opt.regionSize;
    regions.length = grid.length;
    const glm::ivec3 n = grid.length;
    std::mt19937 rng(opt.seed + 1);
    std::uniform_int_distribution<int> pick(0, n.x * n.y * n.z - 1);
    const auto timed = [](auto&& work) {
        const auto start = Clock::now();
        work();
        return Ms(Clock::now() - start);
    };
    const auto cells = grid.voxels.AsSpan();
    regions.cells.assign(cells.begin(), cells.end());
    const double regionFirstMs = timed([&] { regions.Execute(); });
    const std::size_t regionAllTriangles = regions.trianglesBuilt;
    double wholeMs = 0.0, cutMs = 0.0, worstShare = 0.0;
    std::size_t wholeTriangles = 0, cutTriangles = 0, cutRegions = 0;
    int done = 0;
    while (done < opt.colliderCuts) {
        const int at = pick(rng);
        const glm::ivec3 c(at % n.x, (at / n.x) % n.y, at / (n.x * n.y));
        if (!grid.voxels[static_cast<std::size_t>(at)].active) continue;
        for (int z = std::max(c.z - 4, 0); z <= std::min(c.z + 4, n.z - 1); ++z)
            for (int y = std::max(c.y - 4, 0); y <= std::min(c.y + 4, n.y - 1); ++y)
                for (int x = std::max(c.x - 4, 0); x <= std::min(c.x + 4, n.x - 1); ++x)
                    if (glm::length(glm::vec3(glm::ivec3(x, y, z) - c)) <= 4.0f)
                        grid.voxels[static_cast<std::size_t>(VoxelData::To1D(x, y, z, n))] =
                            emptyVoxel;
        engine::MeshData mesh;
        mesher->Prepare(grid);
        mesher->CreateMeshInstantly(mesh);
        mesh.id = engine::NewMeshId();
        std::shared_ptr<engine::BakedMeshShape> whole;
        wholeMs += timed([&] { whole = engine::BakedMeshShape::FromMesh(mesh, false); });
        wholeTriangles += whole->TriangleCount();
        regions.cells.assign(cells.begin(), cells.end());
        cutMs += timed([&] { regions.Execute(); });
        cutTriangles += regions.trianglesBuilt;
        cutRegions += regions.rebuilt.size();
        worstShare = std::max(worstShare, static_cast<double>(regions.trianglesBuilt) /
                                              static_cast<double>(whole->TriangleCount()));
        ++done;
    }
    mesher->Dispose();
    grid.Dispose();
    const glm::ivec3 rc = regions.RegionCount();
    std::printf(
        "\ncollider after a cut of radius 4 (%d cuts), regions of %d cells (%d x %d x %d)\n", done,
        opt.regionSize, rc.x, rc.y, rc.z);
    std::printf("%-44s %s\n", "measure", "value");
    std::printf("%-44s %.0f triangles, %.3f ms\n", "whole-mesh re-bake per cut",
                static_cast<double>(wholeTriangles) / done, wholeMs / done);
    std::printf("%-44s %.0f triangles in %.1f regions, %.3f ms\n", "region re-bake per cut",
                static_cast<double>(cutTriangles) / done, static_cast<double>(cutRegions) / done,
                cutMs / done);
    std::printf("%-44s %zu triangles, %.3f ms\n", "region bake of every region", regionAllTriangles,
                regionFirstMs);
    std::printf("%-44s %.3f triangles (worst cut %.3f), %.3f time\n",
                "ratio region / whole-mesh re-bake",
                static_cast<double>(cutTriangles) / static_cast<double>(wholeTriangles), worstShare,
                cutMs / wholeMs);
}

int Run(const Options& opt) {
    const auto wallStart = Clock::now();
    const std::string path = std::string(BRICKFALL_SOURCE_DIR) + "/content/demo/highrise.vox";
    VoxResult<VoxFile> file = VoxReader::ReadFile(path);
    if (!file || file.value().Models.empty()) {
        std::fprintf(stderr, "cannot read %s: %s\n", path.c_str(), file.error().c_str());
        return 2;
    }
    VoxResult<VoxelData> imported = VoxelData::FromVoxModel(file.value().Models[0]);
    if (!imported) {
        std::fprintf(stderr, "cannot import %s: %s\n", path.c_str(), imported.error().c_str());
        return 2;
    }
    ColliderCutReport(imported.value(), opt);
    const CachedVoxelData building = imported.value().ToCachedVoxelData();
    const glm::ivec3 size = imported.value().length;
    const int solidCells = imported.value().GetActiveVoxelCount();
    imported.value().Dispose();
    // The model's z points up (its ground is z = 0): isolation grows from that side.
    const int up = 2;
    const int sideA = 0;
    const int sideB = 1;

    engine::TestEngine t({.jobMode = engine::JobMode::Workers, .workers = opt.workers});
    engine::Engine& e = t.engine;

    auto meshSettings = std::make_shared<MeshSettingsObj>();
    meshSettings->colliderRegionSize = opt.regionSize;
    auto debrisSettings = std::make_shared<MeshSettingsObj>();
    debrisSettings->emptyAction = EmptyAction::Deactive;
    auto dyn = std::make_shared<DynSettings>();
    dyn->destructionMode = DestructionMode::SphereBasedFragments;
    dyn->fragmentPrefab = MakeChunkTemplate(e, "Debris", debrisSettings);
    auto iso = std::make_shared<Isolation::IsoSettings>();
    iso->isolationMode = Isolation::IsolationMode::Fragment;
    iso->isolationFragmentPrefab = "Fragments/Chunk";
    iso->runIsolationOnStart = false;
    engine::TemplateRegistry::Of(e).Register("Fragments/Chunk", [meshSettings](engine::Engine& en) {
        return MakeChunkTemplate(en, "Chunk", meshSettings);
    });
    engine::GameObject* fragments = e.CreateObject("Fragments");

    std::uint64_t frame = 0;  // frames stepped so far; events inside a step see its number
    std::vector<Building> city(static_cast<std::size_t>(opt.buildings));
    std::vector<double> cutToMesh;
    std::vector<Debris> debris;
    std::vector<Debris> isolationPieces;
    std::uint64_t debrisHandedOut = 0;
    std::uint64_t buildingMeshes = 0;
    std::uint64_t isolationFragments = 0;
    const int columns = 10;
    const float spacing = 100.0f;
    for (int i = 0; i < opt.buildings; ++i) {
        Building& b = city[static_cast<std::size_t>(i)];
        b.root = e.CreateObject("Building " + std::to_string(i));
        b.root->SetPosition({spacing * static_cast<float>(i % columns), 0.0f,
                             spacing * static_cast<float>(i / columns)});
        engine::GameObject* node = e.CreateObject("Voxel Mesh", b.root);
        engine::MeshView* view = node->Add<engine::MeshView>();
        engine::MeshCollider* collider = node->Add<engine::MeshCollider>();
        b.obj = b.root->Add<DynamicVoxelObj>();
        b.obj->targetFilter = view;
        b.obj->targetCollider = engine::Ref<engine::Collider>(collider);
        b.obj->meshSettings = meshSettings;
        b.obj->dynamicSettings = dyn;
        b.obj->isoSettings = iso;
        b.obj->setPivot = false;
        b.obj->isolationOrigin = Isolation::IsolationOrigin::ZNeg;
        b.obj->fragmentParent = fragments;
        b.obj->onVoxelsRemoved.Add([&b](std::span<const int>) {
            if (b.pendingCut) b.cutApplied = true;
        });
        b.obj->onMeshGenerated.Add(
            [&b, &frame, &cutToMesh, &buildingMeshes](const VoxelObjBase::MeshPtr&) {
                ++buildingMeshes;
                if (b.pendingCut && b.cutApplied) {
                    cutToMesh.push_back(static_cast<double>(frame - *b.pendingCut));
                    b.pendingCut.reset();
                    b.cutApplied = false;
                }
            });
        b.obj->onFragmentSpawned.Add(
            [&debris, &frame, &debrisHandedOut](engine::GameObject* piece) {
                debris.push_back({engine::ObjectRef(piece), frame});
                ++debrisHandedOut;
            });
        b.obj->onIsolationFragmentCreated.Add(
            [&isolationFragments, &isolationPieces, &frame, &opt](engine::GameObject* piece) {
                ++isolationFragments;
                // The soak removes them after a while, so that only leaks pile up.
                if (!opt.paced) isolationPieces.push_back({engine::ObjectRef(piece), frame});
            });
        b.obj->AssignVoxelData(VoxelData(building), false);
    }

    auto allIdle = [&] {
        return std::all_of(city.begin(), city.end(), [](const Building& b) { return b.Idle(); });
    };
    // Set-up: first meshes and collider bakes, not measured.
    const auto setupStart = Clock::now();
    Pacer pacer(opt.paced);
    // Unpaced frames take microseconds, so there the limit is wall time.
    auto settingUp = [&] {
        return opt.paced ? frame < 60 * 600 : Clock::now() - setupStart < std::chrono::seconds(60);
    };
    while (!allIdle() && settingUp()) {
        ++frame;
        t.frames.Step();
        pacer.EndFrame();
    }
    const double setupMs = Ms(Clock::now() - setupStart);
    const std::uint64_t setupWaits = e.Jobs().Stats().waitsOnUnfinished;

    e.Jobs().SetJobTiming(true);
    const engine::JobStats before = e.Jobs().Stats();
    std::mt19937 rng(opt.seed);
    std::uniform_int_distribution<int> pickBuilding(0, opt.buildings - 1);
    std::uniform_int_distribution<int> pickFace(0, 3);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);

    const auto frames = static_cast<std::uint64_t>(opt.seconds * 60.0 + 0.5);
    const auto debrisLifeFrames = static_cast<std::uint64_t>(opt.debrisLife * 60.0 + 0.5);
    // A ray from one of the four sides, between the second cell row and the roof, into the
    // building: the cut is centred on the first solid cell it meets (windows and earlier cuts let
    // it go deeper). The grid is read while no job of this object runs.
    enum class CutOutcome { Accepted, Refused, Missed };
    auto aimAndCut = [&](Building& b, float radius) {
        glm::ivec3 cell(0);
        bool hit = false;
        for (int ray = 0; ray < 8 && !hit && b.obj->voxelData; ++ray) {
            const int face = pickFace(rng);
            const float along = unit(rng);
            const float height = unit(rng);
            const int across = (face & 1) == 0 ? sideA : sideB;
            const int other = across == sideA ? sideB : sideA;
            const bool fromFar = (face & 2) != 0;
            cell[other] = static_cast<int>(along * static_cast<float>(size[other] - 1) + 0.5f);
            cell[up] = 2 + static_cast<int>(height * static_cast<float>(size[up] - 3) + 0.5f);
            for (int step = 0; step < size[across] && !hit; ++step) {
                cell[across] = fromFar ? size[across] - 1 - step : step;
                hit = b.obj->voxelData
                          ->voxels[static_cast<std::size_t>(
                              VoxelData::To1D(cell.x, cell.y, cell.z, size))]
                          .active;
            }
        }
        if (!hit) return CutOutcome::Missed;
        // Marked before the call: a cut whose job is done by the time the routine first looks
        // removes its cells inside AddDestruction.
        b.pendingCut = frame;
        b.cutApplied = false;
        if (!b.obj->AddDestruction_Sphere(b.root->Position() + glm::vec3(cell), radius)) {
            b.pendingCut.reset();
            return CutOutcome::Refused;
        }
        return CutOutcome::Accepted;
    };
    auto recycleDebris = [&](std::uint64_t& recycledCount) {
        std::erase_if(debris, [&](const Debris& d) {
            engine::GameObject* piece = d.piece.Get();
            if (piece == nullptr) return true;
            if (frame - d.spawnFrame < debrisLifeFrames) return false;
            if (piece->ActiveSelf()) {
                Tarnok::PoolMgr::Instance().Push(*piece);
                ++recycledCount;
            }
            return true;
        });
    };
    if (!opt.paced) {
        // The soak: every idle building takes a cut (or is rebuilt) every frame.
        std::printf(
            "\nvoxel soak: %d buildings, %.0f s of wall time, frames back to back, %d "
            "workers, seed %u\n",
            opt.buildings, opt.seconds, opt.workers, opt.seed);
        std::printf("%8s %9s %10s %8s %8s %10s %9s\n", "wall s", "frames", "cuts", "rebuilt",
                    "waits", "live objs", "RSS MiB");
        const auto soakStart = Clock::now();
        const auto soakEnd = soakStart + std::chrono::duration<double>(opt.seconds);
        auto nextReport = soakStart + std::chrono::duration<double>(opt.reportEvery);
        std::uint64_t cuts = 0, rebuilt = 0, recycledPieces = 0, cutFailures = 0;
        std::vector<double> rss;
        auto report = [&] {
            rss.push_back(ResidentMiB());
            std::printf("%8.1f %9llu %10llu %8llu %8llu %10zu %9.1f\n",
                        std::chrono::duration<double>(Clock::now() - soakStart).count(),
                        static_cast<unsigned long long>(frame),
                        static_cast<unsigned long long>(cuts),
                        static_cast<unsigned long long>(rebuilt),
                        static_cast<unsigned long long>(e.Jobs().Stats().waitsOnUnfinished),
                        e.ObjectCount(), rss.back());
            std::fflush(stdout);
        };
        report();
        const float radiusSpan = opt.maxRadius - opt.minRadius;
        while (Clock::now() < soakEnd) {
            for (Building& b : city) {
                if (!b.Idle()) continue;
                if (b.obj->ActiveVoxelCount() * 10 < solidCells) {
                    b.obj->AssignVoxelData(VoxelData(building), false);
                    ++rebuilt;
                } else if (aimAndCut(b, opt.minRadius + radiusSpan * unit(rng)) ==
                           CutOutcome::Accepted) {
                    ++cuts;
                } else {
                    ++cutFailures;
                }
            }
            recycleDebris(recycledPieces);
            std::erase_if(isolationPieces, [&](const Debris& d) {
                engine::GameObject* piece = d.piece.Get();
                if (piece == nullptr) return true;
                if (frame - d.spawnFrame < debrisLifeFrames) return false;
                e.Destroy(piece);
                return true;
            });
            ++frame;
            t.frames.Step();
            if (Clock::now() >= nextReport) {
                report();
                nextReport += std::chrono::duration<double>(opt.reportEvery);
            }
        }
        report();
        const double first = rss.size() > 1 ? rss[1] : rss.front();  // after the first period
        std::printf(
            "resident memory: %.1f MiB at the start, %.1f after the first %.0f s, %.1f at "
            "the end (peak %.1f): %.2f x over the run after warm-up\n",
            rss.front(), first, opt.reportEvery, rss.back(),
            *std::max_element(rss.begin(), rss.end()), first > 0.0 ? rss.back() / first : 0.0);
        std::printf("%llu cuts, %llu rebuilds, %llu cuts refused or missed, %llu debris recycled\n",
                    static_cast<unsigned long long>(cuts), static_cast<unsigned long long>(rebuilt),
                    static_cast<unsigned long long>(cutFailures),
                    static_cast<unsigned long long>(recycledPieces));
        return 0;
    }

    std::vector<double> mainMs;
    std::vector<double> mainCpuMs;
    mainCpuMs.reserve(frames);
    // Frames over the main-thread budget, and those of them that did not spend it working.
    constexpr double kSlowFrameMs = 4.0;
    std::uint64_t slowFrames = 0;
    std::uint64_t slowFramesOffCore = 0;
    std::vector<double> jobMs;
    mainMs.reserve(frames);
    jobMs.reserve(frames);
    std::uint64_t cutsDue = 0;
    std::uint64_t accepted = 0;
    std::uint64_t refused = 0;
    std::uint64_t noIdleBuilding = 0;
    std::uint64_t redirected = 0;
    std::uint64_t missed = 0;
    std::uint64_t cutsWithoutMesh = 0;
    std::uint64_t recycled = 0;
    std::uint64_t lastJobNanos = before.executeNanos;
    const std::uint64_t firstFrame = frame;

    // What the slowest frame did.
    struct Worst {
        double ms = -1.0, cpuMs = 0.0;
        std::uint64_t frame = 0, cuts = 0, meshes = 0, debris = 0;
        long waits = 0, preempted = 0;
    } worst;
    for (std::uint64_t f = 0; f < frames; ++f) {
        const std::uint64_t cutsBefore = accepted;
        const std::uint64_t meshesBefore = buildingMeshes;
        const std::uint64_t debrisBefore = debrisHandedOut;
        const ThreadUsage usageStart = ThreadUsage::Now();
        const auto start = Clock::now();
        // Cuts due by the end of this frame's game time.
        const auto due =
            static_cast<std::uint64_t>(static_cast<double>(f + 1) / 60.0 * opt.cutsPerSecond);
        while (cutsDue < due) {
            ++cutsDue;
            const int aimed = pickBuilding(rng);
            const float radius = opt.minRadius + (opt.maxRadius - opt.minRadius) * unit(rng);
            int target = -1;
            for (int k = 0; k < opt.buildings; ++k) {
                const int i = (aimed + k) % opt.buildings;
                if (city[static_cast<std::size_t>(i)].Idle()) {
                    target = i;
                    break;
                }
            }
            if (target < 0) {
                ++noIdleBuilding;
                continue;
            }
            if (target != aimed) ++redirected;
            Building& b = city[static_cast<std::size_t>(target)];
            switch (aimAndCut(b, radius)) {
                case CutOutcome::Accepted:
                    ++accepted;
                    break;
                case CutOutcome::Refused:
                    ++refused;
                    break;
                case CutOutcome::Missed:
                    ++missed;
                    break;
            }
        }
        // Debris lifetime: old pieces go back to the pool.
        recycleDebris(recycled);
        ++frame;
        t.frames.Step();
        mainMs.push_back(Ms(Clock::now() - start));
        const ThreadUsage usageEnd = ThreadUsage::Now();
        mainCpuMs.push_back(usageEnd.cpuMs - usageStart.cpuMs);
        if (mainMs.back() > kSlowFrameMs) {
            ++slowFrames;
            if (mainCpuMs.back() <= kSlowFrameMs) ++slowFramesOffCore;
        }
        if (mainMs.back() > worst.ms) {
            worst = {mainMs.back(),
                     mainCpuMs.back(),
                     frame,
                     accepted - cutsBefore,
                     buildingMeshes - meshesBefore,
                     debrisHandedOut - debrisBefore,
                     usageEnd.waits - usageStart.waits,
                     usageEnd.preempted - usageStart.preempted};
        }
        for (Building& b : city) {
            // A cut whose pipeline ended without a new mesh (its cells were gone already).
            if (b.pendingCut && *b.pendingCut < frame && b.Quiet()) {
                b.pendingCut.reset();
                ++cutsWithoutMesh;
            }
        }
        const std::uint64_t nanos = e.Jobs().Stats().executeNanos;
        jobMs.push_back(static_cast<double>(nanos - lastJobNanos) / 1e6);
        lastJobNanos = nanos;
        pacer.EndFrame();
    }
    const engine::JobStats after = e.Jobs().Stats();
    const std::uint64_t unfinishedCuts = static_cast<std::uint64_t>(std::count_if(
        city.begin(), city.end(), [](const Building& b) { return b.pendingCut.has_value(); }));

    // Let the last cuts finish so every accepted cut is shown (not timed per frame).
    const auto drainEnd = frame + static_cast<std::uint64_t>(opt.drainSeconds * 60.0);
    auto allQuiet = [&] {
        return std::all_of(city.begin(), city.end(), [](const Building& b) { return b.Quiet(); });
    };
    while (!allQuiet() && frame < drainEnd) {
        ++frame;
        t.frames.Step();
        pacer.EndFrame();
    }
    const engine::JobStats drained = e.Jobs().Stats();

    std::uint64_t pooledCreated = 0;
    if (engine::GameObject* root = Tarnok::PoolMgr::Instance().Root()) {
        for (const engine::GameObject* container : root->Children())
            pooledCreated += container->ChildCount();
    }
    std::uint64_t solidLeft = 0;
    for (const Building& b : city)
        solidLeft += static_cast<std::uint64_t>(b.obj->ActiveVoxelCount());

    const double totalJobMs = static_cast<double>(after.executeNanos - before.executeNanos) / 1e6;
    const double measuredFrames = static_cast<double>(frames);
    const std::uint64_t waitsRun = after.waitsOnUnfinished - before.waitsOnUnfinished;
    const std::uint64_t waitsAll = drained.waitsOnUnfinished;

    const std::string colliderKind = opt.regionSize > 0
                                         ? "per region of " + std::to_string(opt.regionSize)
                                         : std::string("whole mesh");
    std::printf(
        "\nvoxel stress: %d buildings of %d x %d x %d cells (%d solid each), %.1f s at 1/60 s, "
        "%.0f cuts/s, radius %.1f-%.1f, %d workers, seed %u, collider %s\n",
        opt.buildings, size.x, size.y, size.z, solidCells, opt.seconds, opt.cutsPerSecond,
        static_cast<double>(opt.minRadius), static_cast<double>(opt.maxRadius), opt.workers,
        opt.seed, colliderKind.c_str());
    std::printf("%-44s %s\n", "measure", "value");
    std::printf("%-44s %llu (frames %llu..%llu)\n", "frames measured",
                static_cast<unsigned long long>(frames),
                static_cast<unsigned long long>(firstFrame + 1),
                static_cast<unsigned long long>(firstFrame + frames));
    std::printf("%-44s %.3f / %.3f / %.3f / %.3f\n",
                "main thread ms/frame median / mean / p99 / worst", Percentile(mainMs, 0.5),
                Mean(mainMs), Percentile(mainMs, 0.99), Percentile(mainMs, 1.0));
    std::printf("%-44s %.3f / %.3f / %.3f / %.3f\n",
                "main thread cpu ms/frame median / mean / p99 / worst", Percentile(mainCpuMs, 0.5),
                Mean(mainCpuMs), Percentile(mainCpuMs, 0.99), Percentile(mainCpuMs, 1.0));
    std::printf("%-44s frame %llu: %llu cuts, %llu building meshes applied, %llu debris out\n",
                "slowest frame", static_cast<unsigned long long>(worst.frame),
                static_cast<unsigned long long>(worst.cuts),
                static_cast<unsigned long long>(worst.meshes),
                static_cast<unsigned long long>(worst.debris));
    std::printf("%-44s %.3f cpu ms, %ld waits, %ld times pushed off its core\n",
                "slowest frame, main thread", worst.cpuMs, worst.waits, worst.preempted);
    std::printf("%-44s %llu, %llu of them under %.0f ms of processor time\n",
                "frames over 4 ms of real time", static_cast<unsigned long long>(slowFrames),
                static_cast<unsigned long long>(slowFramesOffCore), kSlowFrameMs);
    std::printf("%-44s %.3f / %.3f / %.3f\n", "job time ms/frame mean / median / worst",
                totalJobMs / measuredFrames, Percentile(jobMs, 0.5), Percentile(jobMs, 1.0));
    std::printf("%-44s %.1f ms (%.2f of one worker per frame of 16.7 ms)\n", "job time total",
                totalJobMs, totalJobMs / measuredFrames / (1000.0 / 60.0));
    std::printf("%-44s %llu\n", "jobs scheduled",
                static_cast<unsigned long long>(after.scheduled - before.scheduled));
    std::printf("%-44s %llu due / %llu accepted / %llu refused / %llu no idle building\n", "cuts",
                static_cast<unsigned long long>(cutsDue), static_cast<unsigned long long>(accepted),
                static_cast<unsigned long long>(refused),
                static_cast<unsigned long long>(noIdleBuilding));
    std::printf(
        "%-44s %llu moved to another (idle) building / %llu missed (8 rays found no solid cell)\n",
        "cuts aimed", static_cast<unsigned long long>(redirected),
        static_cast<unsigned long long>(missed));
    std::printf("%-44s %.0f / %.1f / %.0f / %.0f (%zu cuts, %llu still open at the end)\n",
                "cut -> mesh applied, frames min / mean / p99 / max", Percentile(cutToMesh, 0.0),
                Mean(cutToMesh), Percentile(cutToMesh, 0.99), Percentile(cutToMesh, 1.0),
                cutToMesh.size(), static_cast<unsigned long long>(unfinishedCuts));
    std::printf("%-44s %.0f\n", "cut -> mesh applied, frames median", Percentile(cutToMesh, 0.5));
    std::printf("%-44s %llu\n", "accepted cuts that changed no mesh",
                static_cast<unsigned long long>(cutsWithoutMesh));
    std::printf("%-44s %llu handed out / %llu recycled / %llu created by the pool\n",
                "debris pieces", static_cast<unsigned long long>(debrisHandedOut),
                static_cast<unsigned long long>(recycled),
                static_cast<unsigned long long>(pooledCreated));
    std::printf("%-44s %llu\n", "isolation fragments spawned",
                static_cast<unsigned long long>(isolationFragments));
    std::printf("%-44s %llu of %llu\n", "solid cells left",
                static_cast<unsigned long long>(solidLeft),
                static_cast<unsigned long long>(solidCells) *
                    static_cast<unsigned long long>(opt.buildings));
    std::printf("%-44s %llu during the run, %llu in total (set-up %llu)  -> %s\n",
                "main-thread waits on unfinished jobs", static_cast<unsigned long long>(waitsRun),
                static_cast<unsigned long long>(waitsAll),
                static_cast<unsigned long long>(setupWaits),
                waitsAll == 0 ? "no job was waited for" : "THE MAIN THREAD WAITED");
    std::printf("%-44s set-up %.0f ms, whole run %.1f s\n", "wall time", setupMs,
                std::chrono::duration<double>(Clock::now() - wallStart).count());
    return waitsAll == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    CLI::App app{"Headless destruction stress run over a block of voxel buildings"};
    app.add_option("--buildings", opt.buildings, "buildings (copies of highrise.vox)")
        ->check(CLI::Range(1, 1000));
    app.add_option("--seconds", opt.seconds, "game time measured, seconds")
        ->check(CLI::Range(0.1, 3600.0));
    app.add_option("--cuts", opt.cutsPerSecond, "cuts per second of game time")
        ->check(CLI::Range(0.0, 600.0));
    app.add_option("--workers", opt.workers, "worker threads")->check(CLI::Range(1, 64));
    app.add_option("--seed", opt.seed, "seed of the cut positions");
    app.add_option("--min-radius", opt.minRadius, "smallest cut radius, cells")
        ->check(CLI::Range(1.0f, 64.0f));
    app.add_option("--max-radius", opt.maxRadius, "largest cut radius, cells")
        ->check(CLI::Range(1.0f, 64.0f));
    app.add_option("--debris-life", opt.debrisLife, "seconds before debris goes back to the pool")
        ->check(CLI::Range(0.0, 3600.0));
    app.add_option("--region-size", opt.regionSize,
                   "collider regions, cells a side (0: the drawn mesh as one shape)")
        ->check(CLI::Range(0, 256));
    app.add_option("--collider-cuts", opt.colliderCuts,
                   "cuts of the side-by-side collider report (0: none)")
        ->check(CLI::Range(0, 10000));
    app.add_flag(
        "!--unpaced", opt.paced,
        "a soak: frames back to back for --seconds of wall time, cutting whatever is idle, "
        "with resident memory every --report-every seconds");
    app.add_option("--report-every", opt.reportEvery, "soak: seconds between memory lines")
        ->check(CLI::Range(0.1, 3600.0));
    CLI11_PARSE(app, argc, argv);
    if (opt.maxRadius < opt.minRadius) opt.maxRadius = opt.minRadius;
    return Run(opt);
}
