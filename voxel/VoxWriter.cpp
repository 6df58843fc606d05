/*
 * Turns models into the bytes of one file in memory, and can store them on disk. Write goes over
 * the models twice: the first pass checks them, gives new colours an index and adds up chunk
 * sizes; the second emits the bytes. MAIN's header states the size of its children ahead of them,
 * so the sum and the emitted chunks must be changed together.
 */
#include "voxel/VoxWriter.h"

#include <cmath>
#include <fstream>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Frangor {
namespace {

// Shifts put the low byte first whatever the host's byte order: 150 becomes 96 00 00 00 in hex.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xffu));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xffu));
    out.push_back(static_cast<std::uint8_t>((value >> 16) & 0xffu));
    out.push_back(static_cast<std::uint8_t>((value >> 24) & 0xffu));
}

// Emits 12 bytes, provided id has exactly four characters, as its length is not written. `content`
// counts the chunk's own payload, `children` the chunks nested in it.
void PutChunkHeader(std::vector<std::uint8_t>& out, std::string_view id, std::size_t content,
                    std::size_t children) {
    out.insert(out.end(), id.begin(), id.end());
    PutU32(out, static_cast<std::uint32_t>(content));
    PutU32(out, static_cast<std::uint32_t>(children));
}

// NaN fails the comparisons and infinity the upper bound, so a value that passes can be cast to an
// unsigned integer without loss.
bool WholeIn(float value, float max) {
    return value >= 0.0f && value <= max && std::floor(value) == value;
}

// Alpha is part of the key, so colours differing only in alpha take separate indices. Bytes 1, 2,
// 3, 4 give 0x04030201.
std::uint32_t ColorKey(VoxColor c) {
    return static_cast<std::uint32_t>(c.r) | (static_cast<std::uint32_t>(c.g) << 8) |
           (static_cast<std::uint32_t>(c.b) << 16) | (static_cast<std::uint32_t>(c.a) << 24);
}

}  // namespace

VoxResult<std::vector<std::uint8_t>> VoxWriter::Write(std::span<const VoxModel> models) {
    using Result = VoxResult<std::vector<std::uint8_t>>;
    const float maxEdge = static_cast<float>(kVoxMaxModelSize);
    std::vector<VoxColor> palette;
    std::unordered_map<std::uint32_t, std::uint8_t> indexOf;  // colour -> colour index 1..255
    // 12 bytes of PACK header plus its 4-byte model count, emitted below under the same condition.
    std::size_t children = models.size() > 1 ? 12 + 4 : 0;
    for (std::size_t m = 0; m < models.size(); ++m) {
        const VoxModel& model = models[m];
        const std::string where = "model " + std::to_string(m);
        if (!WholeIn(model.Size.x, maxEdge) || !WholeIn(model.Size.y, maxEdge) ||
            !WholeIn(model.Size.z, maxEdge)) {
            return Result::Fail(where + ": size is not whole numbers in 0..256");
        }
        // Keeps the XYZI content, 4 + 4 * count, within a signed 32-bit size: at most 536870910
        // voxels.
        if (model.Voxels.size() > (0x7fffffffu - 4) / 4) {
            return Result::Fail(where + ": too many voxels for one chunk");
        }
        for (std::size_t v = 0; v < model.Voxels.size(); ++v) {
            const VoxVoxel& voxel = model.Voxels[v];
            if (!WholeIn(voxel.Position.x, 255.0f) || !WholeIn(voxel.Position.y, 255.0f) ||
                !WholeIn(voxel.Position.z, 255.0f)) {
                return Result::Fail(where + " voxel " + std::to_string(v) +
                                    ": position is not whole numbers in 0..255");
            }
            if (indexOf.contains(ColorKey(voxel.Color))) continue;
            // Indices run from 1 to 255 because 0 is left unused, so a 256th colour would not fit
            // the byte.
            if (palette.size() == 255) {
                return Result::Fail(where + " voxel " + std::to_string(v) +
                                    ": more than 255 distinct colours");
            }
            palette.push_back(voxel.Color);
            // The size is taken after the push, so the first colour gets index 1 and sits in entry
            // 0.
            indexOf.emplace(ColorKey(voxel.Color), static_cast<std::uint8_t>(palette.size()));
        }
        // SIZE header and three edges, then XYZI header, voxel count and four bytes per voxel: a
        // model with one voxel adds 44.
        children += 12 + 12 + 12 + 4 + 4 * model.Voxels.size();
    }
    children += 12 + 256 * 4;
    // The 20 bytes are the file's 8-byte start and MAIN's own header. With them the whole file
    // still fits a 32-bit size.
    if (children > 0xffffffffu - 20) return Result::Fail("the models do not fit in one file");

    std::vector<std::uint8_t> out;
    out.reserve(20 + children);
    out.insert(out.end(), {'V', 'O', 'X', ' '});
    PutU32(out, 150);
    PutChunkHeader(out, "MAIN", 0, children);
    if (models.size() > 1) {
        PutChunkHeader(out, "PACK", 4, 0);
        PutU32(out, static_cast<std::uint32_t>(models.size()));
    }
    for (const VoxModel& model : models) {
        PutChunkHeader(out, "SIZE", 12, 0);
        PutU32(out, static_cast<std::uint32_t>(model.Size.x));
        PutU32(out, static_cast<std::uint32_t>(model.Size.y));
        PutU32(out, static_cast<std::uint32_t>(model.Size.z));
        PutChunkHeader(out, "XYZI", 4 + 4 * model.Voxels.size(), 0);
        PutU32(out, static_cast<std::uint32_t>(model.Voxels.size()));
        for (const VoxVoxel& voxel : model.Voxels) {
            out.push_back(static_cast<std::uint8_t>(voxel.Position.x));
            out.push_back(static_cast<std::uint8_t>(voxel.Position.y));
            out.push_back(static_cast<std::uint8_t>(voxel.Position.z));
            // The first pass entered each voxel's colour, so this lookup finds it.
            out.push_back(indexOf.at(ColorKey(voxel.Color)));
        }
    }
    // Entry i is the colour of colour index i + 1; the unused tail stays zero.
    PutChunkHeader(out, "RGBA", 256 * 4, 0);
    for (std::size_t i = 0; i < 256; ++i) {
        const VoxColor c = i < palette.size() ? palette[i] : VoxColor{};
        out.insert(out.end(), {c.r, c.g, c.b, c.a});
    }
    return Result::Ok(std::move(out));
}

VoxResult<std::size_t> VoxWriter::WriteFile(const std::filesystem::path& path,
                                            std::span<const VoxModel> models) {
    using Result = VoxResult<std::size_t>;
    // The bytes are complete before the file is opened, so models that Write refuses leave an
    // existing file at `path` untouched.
    VoxResult<std::vector<std::uint8_t>> bytes = Write(models);
    if (!bytes) return Result::Fail(bytes.error());
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    if (!stream) return Result::Fail("cannot create " + path.string());
    stream.write(reinterpret_cast<const char*>(bytes.value().data()),
                 static_cast<std::streamsize>(bytes.value().size()));
    // Closing flushes buffered bytes, so a failure such as a full disk may show only now; the
    // stream is therefore tested after it.
    stream.close();
    if (!stream) return Result::Fail("cannot write " + path.string());
    return Result::Ok(bytes.value().size());
}

}  // namespace Frangor
