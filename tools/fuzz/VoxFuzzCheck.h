#pragma once
// The checks run on every fuzz input, shared by the libFuzzer target and the regression test
// that replays the inputs kept under tests/voxel/import/data/: read the bytes; import every model
// read; write the models back and read them again, which must give the same models. A broken
// invariant traps; a crash or over-read is caught by the sanitizers around it.

#include <cstdint>
#include <span>

#include "engine/base/Log.h"
#include "voxel/VoxReader.h"
#include "voxel/VoxWriter.h"
#include "voxel/VoxelData.h"

namespace Frangor::fuzz {

inline void CheckVoxInput(std::span<const std::uint8_t> bytes) {
    engine::LogCapture quiet;  // the import logs its warning for voxels outside the grid
    const VoxResult<VoxFile> read = VoxReader::Read(bytes);
    if (!read) {
        if (read.error().empty()) __builtin_trap();
        return;
    }
    for (const VoxModel& model : read.value().Models) {
        const VoxResult<VoxelData> imported = VoxelData::FromVoxModel(model);
        if (!imported) {
            if (imported.error().empty() || quiet.Count(engine::LogLevel::Warning) == 0) {
                __builtin_trap();
            }
            continue;
        }
        const VoxelData& data = imported.value();
        if (data.palette.Length() > 256) __builtin_trap();
        int solid = 0;
        for (const Voxel& cell : data.voxels) {
            if (cell.active && cell.color >= data.palette.Length()) __builtin_trap();
            solid += cell.active ? 1 : 0;
        }
        if (data.GetActiveVoxelCount() != solid || data.IsEmpty() != (solid == 0) ||
            data.ActiveCountLarger(solid) || (solid > 0 && !data.ActiveCountLarger(solid - 1))) {
            __builtin_trap();
        }
    }
    // The writer refuses 256 distinct colours (a file without a palette chunk can name them).
    const VoxResult<std::vector<std::uint8_t>> written = VoxWriter::Write(read.value().Models);
    if (!written) return;
    const VoxResult<VoxFile> reread = VoxReader::Read(written.value());
    if (!reread || !(reread.value().Models == read.value().Models)) __builtin_trap();
}

}  // namespace Frangor::fuzz
