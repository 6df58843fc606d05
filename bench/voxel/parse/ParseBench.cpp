// Parse speed of real models: the reader alone, the reader plus the import into a grid, and a
// plain copy of the same bytes beside them as the floor. Bytes processed = the file's size.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/base/Log.h"
#include "voxel/CachedVoxelData.h"
#include "voxel/VoxReader.h"
#include "voxel/VoxelData.h"

namespace {

using Frangor::VoxReader;

std::vector<std::uint8_t> Load(const char* name) {
    const auto path = std::filesystem::path(BRICKFALL_SHARED_DATA_DIR) / "vox" / name;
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

// What every later load of a cached model costs: the cache's copy and the grid made from it.
void CacheHitCopy(benchmark::State& state, const char* name) {
    const std::vector<std::uint8_t> bytes = Load(name);
    if (bytes.empty()) return state.SkipWithError("shared file missing");
    auto file = VoxReader::Read(bytes);
    if (!file) return state.SkipWithError(file.error().c_str());
    auto data = Frangor::VoxelData::FromVoxModel(file.value().Models[0]);
    if (!data) return state.SkipWithError(data.error().c_str());
    const Frangor::CachedVoxelData cached = data.value().ToCachedVoxelData().GetCopy();
    for (auto _ : state) {
        Frangor::VoxelData copy(cached.GetCopy());
        benchmark::DoNotOptimize(copy.voxels.Data());
    }
    state.counters["cells"] = static_cast<double>(cached.voxels.size());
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
BENCHMARK_CAPTURE(CacheHitCopy, monu1, "monu1.vox")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PlainCopy, monu1, "monu1.vox")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Read, menger, "menger.vox")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ReadAndImport, menger, "menger.vox")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(CacheHitCopy, menger, "menger.vox")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PlainCopy, menger, "menger.vox")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
