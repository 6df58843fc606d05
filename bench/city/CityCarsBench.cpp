// The City with its cars, headless (no renderer), on the committed tables and models:
//
//   BM_CityTenCars  the loaded City's frame, jobs inline (one core), first with its three cars
//                   parked, then with ten cars driven at once (pedal held, steering changing
//                   every second): the median main-thread frame of each, side by side, against a
//                   quarter of a 60 fps frame (4.17 ms); then the same ten cars with 50
//                   sandbox units fighting in the street ahead (25 allies, 25 enemies).
//   BM_CitySoak     a long seeded session: random cuts into random buildings, the player firing
//                   random weapons, three cars driven with random pedals and steering and now
//                   and then sent back to the pool and placed again, and an erase every 20 s.
//                   Counts the errors logged and the resident memory (and the live heap) at the
//                   end of the warm-up against the end: flat means RssRatio within 1 ± 0.05.
//                   The warm-up lasts until the cut-off parts first fill their budget
//                   (PartBudget), at least the first tenth of the run and at most its first
//                   half: until then the parts lying about and the buildings' holes legitimately
//                   add memory. BRICKFALL_SOAK_FRAMES sets the length (default 100000),
//                   BRICKFALL_SOAK_MIX the parts of the mix. The heap setting is the app's
//                   (engine::LimitHeapArenas, in main below).
//
//   build/release/bench/city/city_cars_bench
//
// Counters ending in "Ratio" are measured / budget: below 1 is within the budget.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "CityBenchWorld.h"
#include "city/GameInput.h"
#include "city/GameMgr.h"
#include "city/GlobalTool.h"
#include "city/NewSandboxItem.h"
#include "city/NewSandboxMgr.h"
#include "city/NewWeapon.h"
#include "city/PartBudget.h"
#include "city/Player.h"
#include "city/SandboxSelect.h"
#include "city/VehicleCar.h"
#include "city/VehicleRig.h"
#include "city/scenes/CityStatePublisher.h"
#include "engine/base/HeapSettings.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/render/ObjectBounds.h"
#include "shell/PoolMgr.h"
#include "voxel/DynamicVoxelObj.h"

namespace {

using citybench::Clock;
using citybench::Ms;
using citybench::World;
using Tarnok::GameInput;
using Tarnok::VehicleCar;

constexpr double kQuarterFrameMs = 1000.0 / 60.0 / 4.0;

void LoadCity(World& w) {
    w.engine.Scenes().LoadNow("City");
    for (int f = 0; f < 3000 && !w.Loaded(); ++f)
        w.frames.Step();
    w.frames.Step(120);  // the last meshes and collider bakes land
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

/// Cars on both lanes of the two streets through the centre, parked.
std::vector<VehicleCar*> PlaceCars(World& w, int count,
                                   std::vector<engine::GameObject*>& templates) {
    const engine::PackagedFiles files(std::filesystem::path(BRICKFALL_SOURCE_DIR) / "content");
    const Tarnok::CarTables tables = Tarnok::LoadCarTables(files, "tables/city");
    for (const Tarnok::CarRow& row : tables.cars)
        templates.push_back(Tarnok::BuildCarTemplate(w.engine, row));
    std::vector<VehicleCar*> cars;
    for (int i = 0; i < count; ++i) {
        const bool alongZ = i % 2 == 0;
        const float lane = (i / 2) % 2 == 0 ? 3.2f : -3.2f;
        const float at = -60.0f + 25.0f * static_cast<float>(i);
        const glm::vec3 p = alongZ ? glm::vec3(lane, 1.0f, at) : glm::vec3(at, 1.0f, lane);
        const float yaw = alongZ ? (lane > 0 ? 0.0f : 180.0f) : (lane > 0 ? 270.0f : 90.0f);
        if (VehicleCar* car = Tarnok::PlaceCar(w.engine, *templates[i % templates.size()], p, yaw))
            cars.push_back(car);
    }
    w.frames.RunFor(1.0);
    return cars;
}

void BM_CityTenCars(benchmark::State& state) {
    engine::LogCapture quiet;
    World w;
    LoadCity(w);
    w.engine.Jobs().SetMode(engine::JobMode::Inline);
    double parked = 0.0, driven = 0.0, withUnits = 0.0;
    int units = 0;
    for (auto _ : state) {
        std::vector<double> times;
        for (int f = 0; f < 600; ++f)
            times.push_back(w.TimedStep());
        parked = Median(times);
        std::vector<engine::GameObject*> templates;
        std::vector<VehicleCar*> cars = PlaceCars(w, 10, templates);
        for (VehicleCar* car : cars)
            car->Enter();
        GameInput::SetAccelerate(true);
        times.clear();
        for (int f = 0; f < 600; ++f) {
            if (f % 60 == 0) {
                GameInput::SetTurnLeft((f / 60) % 3 == 0);
                GameInput::SetTurnRight((f / 60) % 3 == 1);
            }
            times.push_back(w.TimedStep());
        }
        driven = Median(times);

        // Fifty units placed and fighting while the cars keep driving.
        Tarnok::NewSandboxMgr* mgr = Tarnok::NewSandboxMgr::Instance();
        if (mgr == nullptr) {
            state.SkipWithError("no sandbox manager in the City");
            return;
        }
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> spread(-1.0f, 1.0f);
        const glm::vec3 at = Tarnok::Player::Position();
        const glm::vec3 ahead = Tarnok::Player::Forward();
        const glm::vec3 side = glm::normalize(glm::cross(ahead, glm::vec3(0, 1, 0)));
        const auto squad = [&](const char* entry, float distance) {
            for (auto& ref : mgr->selectItems)
                if (ref->name == entry) mgr->selectedItem = ref;
            for (int i = 0; i < 25; ++i)
                mgr->PlaceItem(at + ahead * (distance + 3.0f * spread(rng)) +
                               side * (12.0f * spread(rng)));
        };
        squad("Ally_Soldier", 14.0f);
        squad("Enemy_Thug", 34.0f);
        units = mgr->Count(Tarnok::SandboxType::Allies) + mgr->Count(Tarnok::SandboxType::Enemy);
        mgr->FightState();
        w.frames.Step(30);  // the units find their targets and start walking
        times.clear();
        for (int f = 0; f < 600; ++f) {
            if (f % 60 == 0) {
                GameInput::SetTurnLeft((f / 60) % 3 == 0);
                GameInput::SetTurnRight((f / 60) % 3 == 1);
            }
            times.push_back(w.TimedStep());
        }
        withUnits = Median(times);
        GameInput::SetAccelerate(false);
        GameInput::SetTurnLeft(false);
        GameInput::SetTurnRight(false);
        state.counters["cars"] = static_cast<double>(cars.size());
    }
    state.counters["units"] = static_cast<double>(units);
    state.counters["parkedMs"] = parked;
    state.counters["tenCarsMs"] = driven;
    state.counters["carsAndUnitsMs"] = withUnits;
    state.counters["parkedRatio"] = parked / kQuarterFrameMs;
    state.counters["tenCarsRatio"] = driven / kQuarterFrameMs;
    state.counters["carsAndUnitsRatio"] = withUnits / kQuarterFrameMs;
}
BENCHMARK(BM_CityTenCars)->Unit(benchmark::kMillisecond)->Iterations(1);

double ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

double LiveHeapMb() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / 1048576.0;
}

void BM_CitySoak(benchmark::State& state) {
    const char* env = std::getenv("BRICKFALL_SOAK_FRAMES");
    const int frames = env != nullptr ? std::max(1000, std::atoi(env)) : 100000;
    // BRICKFALL_SOAK_MIX picks what runs ("cuts,fire,cars,erase", the default, or a subset), to
    // tell which part a memory trend comes from.
    const char* mixEnv = std::getenv("BRICKFALL_SOAK_MIX");
    const std::string mix = mixEnv != nullptr ? mixEnv : "cuts,fire,cars,erase";
    const auto on = [&mix](const char* part) { return mix.find(part) != std::string::npos; };
    engine::LogCapture log;
    World w;
    LoadCity(w);
    std::vector<engine::Ref<Frangor::DynamicVoxelObj>> buildings;
    if (engine::GameObject* match = w.engine.FindObject("GameModeMgr"))
        if (auto* pub = match->Get<Tarnok::CityStatePublisher>()) buildings = pub->buildings;
    std::vector<engine::GameObject*> templates;
    std::vector<VehicleCar*> cars = PlaceCars(w, 3, templates);
    for (VehicleCar* car : cars)
        car->Enter();
    std::mt19937 rng(20261225u);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const auto chance = [&](float p) { return unit(rng) < p; };
    const engine::GameObject* cityRoot = w.engine.FindObject("City");
    const Tarnok::PartBudget* parts =
        cityRoot != nullptr ? cityRoot->Get<Tarnok::PartBudget>() : nullptr;
    if (parts == nullptr) {
        state.SkipWithError("no part budget on the City");
        return;
    }
    double warm = 0.0, peak = 0.0, end = 0.0, warmLive = 0.0, endLive = 0.0;
    int warmFrame = -1;
    int cuts = 0, erases = 0, replaced = 0;
    for (auto _ : state) {
        for (int f = 0; f < frames; ++f) {
            // A cut every half second, into a random building's side near the ground.
            if (on("cuts") && f % 30 == 0 && !buildings.empty()) {
                Frangor::DynamicVoxelObj* b = buildings[rng() % buildings.size()].Get();
                if (b != nullptr) {
                    if (auto bounds = engine::WorldBoundsOf(b->Object())) {
                        const glm::vec3 half = bounds->size * 0.5f;
                        const glm::vec3 at =
                            bounds->center + glm::vec3((unit(rng) * 2 - 1) * half.x,
                                                       (unit(rng) - 0.9f) * half.y,
                                                       (unit(rng) * 2 - 1) * half.z);
                        Tarnok::GlobalTool::Cut(*b, Frangor::Destruction::DestructionType::Sphere,
                                                at, bounds->center, 1.5f, true);
                        ++cuts;
                    }
                }
            }
            // The player fights with a random item, in bursts.
            if (Tarnok::Player* player = on("fire") ? Tarnok::Player::Instance() : nullptr) {
                if (f % 240 == 0 && !player->weapons.empty())
                    player->SetWeapon(player->weapons[rng() % player->weapons.size()].Get());
                if (f % 60 == 0) player->attacking = chance(0.5f);
                if (player->attacking && f % 10 == 0) player->AttackEvent();
            }
            // The cars change pedals and steering; one goes back to the pool now and then.
            if (on("cars") && f % 90 == 0) {
                GameInput::SetAccelerate(chance(0.6f));
                GameInput::SetBrake(!GameInput::Accelerate() && chance(0.3f));
                GameInput::SetHandbrake(chance(0.15f));
                GameInput::SetTurnLeft(chance(0.3f));
                GameInput::SetTurnRight(!GameInput::TurnLeft() && chance(0.3f));
            }
            if (on("cars") && f % 3000 == 1500 && !cars.empty()) {
                VehicleCar* car = cars[rng() % cars.size()];
                const glm::vec3 at{chance(0.5f) ? 3.2f : -3.2f, 1.0f, -40.0f + 80.0f * unit(rng)};
                engine::GameObject* source = templates.empty() ? nullptr : templates.front();
                car->Leave();
                car->Recycle();
                if (source != nullptr)
                    if (VehicleCar* again = Tarnok::PlaceCar(w.engine, *source, at, 0.0f)) {
                        again->Enter();
                        std::replace(cars.begin(), cars.end(), car, again);
                        ++replaced;
                    }
            }
            if (on("erase") && f % 1200 == 600) {
                Tarnok::GameMgr::Game_Erase(true);
                ++erases;
            }
            w.frames.Step();
            if (warmFrame < 0 && f >= frames / 10 &&
                (parts->Lying() >= static_cast<std::size_t>(parts->budget) || f >= frames / 2)) {
                warmFrame = f;
                warm = ResidentMb();
                warmLive = LiveHeapMb();
            }
            if (warmFrame >= 0) peak = std::max(peak, ResidentMb());
        }
        end = ResidentMb();
        endLive = LiveHeapMb();
    }
    state.counters["frames"] = frames;
    state.counters["cuts"] = cuts;
    state.counters["erases"] = erases;
    state.counters["carsReplaced"] = replaced;
    state.counters["errors"] = static_cast<double>(log.Count(engine::LogLevel::Error));
    state.counters["warmFrame"] = warmFrame;
    state.counters["parts"] = static_cast<double>(parts->Lying());
    state.counters["partsCrumbled"] = static_cast<double>(parts->Retired());
    state.counters["warmRssMb"] = warm;
    state.counters["peakRssMb"] = peak;
    state.counters["endRssMb"] = end;
    state.counters["RssRatio"] = warm > 0.0 ? end / warm : 0.0;
    state.counters["peakRssRatio"] = warm > 0.0 ? peak / warm : 0.0;
    // Live against resident: a flat live heap under a growing RssRatio is the allocator.
    state.counters["liveRatio"] = warmLive > 0.0 ? endLive / warmLive : 0.0;
}
BENCHMARK(BM_CitySoak)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    engine::LimitHeapArenas();  // as the app does
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
