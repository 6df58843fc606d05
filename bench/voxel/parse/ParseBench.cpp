// Parse speed of real models: the reader alone, the reader plus the import into a grid, and a
// plain copy of the same bytes beside them as the floor. Bytes processed = the file's size.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "voxel/CachedVoxelData.h"
#include "voxel/VoxFileSource.h"
#include "voxel/VoxReader.h"
#include "voxel/VoxelData.h"
#include "voxel/VoxelManager.h"

namespace {

using Frangor::VoxReader;

std::vector<std::uint8_t> Load(const char* name) {
    const auto path = std::filesystem::path(BRICKFALL_REAL_DATA_DIR) / "vox" / name;
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Read(benchmark::State& state, const char* name) {
    const std::vector<std::uint8_t> bytes = Load(name);
    if (bytes.empty()) return state.SkipWithError("shared file missing");
    for (auto _ : state) {
        auto file = VoxReader::Read(bytes);
        if (!file) return state.SkipWithError(file.error().c_str());
        benchmark::DoNotOptimize(file.value().Models.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void ReadAndImport(benchmark::State& state, const char* name) {
    const std::vector<std::uint8_t> bytes = Load(name);
    if (bytes.empty()) return state.SkipWithError("shared file missing");
    for (auto _ : state) {
        auto file = VoxReader::Read(bytes);
        if (!file) return state.SkipWithError(file.error().c_str());
        auto data = Frangor::VoxelData::FromVoxModel(file.value().Models[0]);
        if (!data) return state.SkipWithError(data.error().c_str());
        benchmark::DoNotOptimize(data.value().voxels.Data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

// What every later load of a cached model costs: a cache hit of the manager, beside the literal
// two copies (the cache's GetCopy and the grid made from it).
void CacheHit(benchmark::State& state, const char* name) {
    Frangor::FolderVoxFileSource folder(std::filesystem::path(BRICKFALL_REAL_DATA_DIR) / "vox");
    Frangor::VoxelManager manager;
    manager.OnCreated();
    manager.packagedFiles = &folder;
    const std::string model = std::filesystem::path(name).stem().string();
    auto first = manager.LoadAndCacheVoxFile(model, 0);
    if (!first) return state.SkipWithError("shared file missing");
    const bool literal = state.range(0) == 1;
    const Frangor::CachedVoxelData& cached = manager.voxelCache->begin()->second;
    for (auto _ : state) {
        auto grid = literal
                        ? std::optional<Frangor::VoxelData>(Frangor::VoxelData(cached.GetCopy()))
                        : manager.LoadAndCacheVoxFile(model, 0);
        benchmark::DoNotOptimize(grid->voxels.Data());
    }
    state.counters["cells"] = static_cast<double>(cached.voxels.size());
}

// The grid queries the destruction logic calls on every cut, over a whole grid (monu1: 5.6 MB of
// cells, beyond the cache; menger: 1.6 MB): an all-empty grid is the worst case of IsEmpty and
// of ActiveCountLarger.
void GridQueries(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = Load(state.range(2) == 0 ? "monu1.vox" : "menger.vox");
    if (bytes.empty()) return state.SkipWithError("shared file missing");
    auto file = VoxReader::Read(bytes);
    if (!file) return state.SkipWithError(file.error().c_str());
    auto data = Frangor::VoxelData::FromVoxModel(file.value().Models[0]);
    if (!data) return state.SkipWithError(data.error().c_str());
    Frangor::VoxelData& grid = data.value();
    if (state.range(0) == 0) {
        for (Frangor::Voxel& cell : grid.voxels)
            cell = Frangor::emptyVoxel;
    }
    const int query = static_cast<int>(state.range(1));
    for (auto _ : state) {
        switch (query) {
            case 0:
                benchmark::DoNotOptimize(grid.IsEmpty());
                break;
            case 1:
                benchmark::DoNotOptimize(grid.ActiveCountLarger(1000000));
                break;
            default:
                benchmark::DoNotOptimize(grid.GetActiveVoxelCount());
                break;
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * grid.voxels.Length()));
}

void PlainCopy(benchmark::State& state, const char* name) {
    const std::vector<std::uint8_t> bytes = Load(name);
    if (bytes.empty()) return state.SkipWithError("shared file missing");
    for (auto _ : state) {
        std::vector<std::uint8_t> copy(bytes.size());
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

BENCHMARK_CAPTURE(Read, monu1, "monu1.vox")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ReadAndImport, monu1, "monu1.vox")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(CacheHit, monu1, "monu1.vox")
    ->ArgName("two_copies")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PlainCopy, monu1, "monu1.vox")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Read, menger, "menger.vox")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ReadAndImport, menger, "menger.vox")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(CacheHit, menger, "menger.vox")
    ->ArgName("two_copies")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PlainCopy, menger, "menger.vox")->Unit(benchmark::kMicrosecond);

// Args: grid filled 1 / emptied 0; query 0 IsEmpty / 1 ActiveCountLarger / 2 count; model
// 0 monu1 / 1 menger.
BENCHMARK(GridQueries)
    ->ArgNames({"filled", "query", "model"})
    ->ArgsProduct({{0}, {0, 1}, {0, 1}})
    ->ArgsProduct({{1}, {1, 2}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
