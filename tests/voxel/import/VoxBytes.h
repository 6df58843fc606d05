/*
 * Composes byte vectors from the bottom up: little-endian integers go into strings and
 * dictionaries, those become the content of chunks, and chunks become the children of MAIN in a
 * whole file. The honest chunk builder measures its sizes from the bytes it is given, while the
 * lying one writes whatever sizes the caller picks. The last two helpers locate and load sample
 * files from disk.
 */
#pragma once
// Builds raw .vox bytes chunk by chunk, so tests can make files no writer would: lying sizes,
// missing chunks, scene-graph chunks.

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace Frangor::test {

using Bytes = std::vector<std::uint8_t>;

inline void Append(Bytes& out, const Bytes& more) {
    out.insert(out.end(), more.begin(), more.end());
}

// Shifting works on the value and not on memory, so the low byte comes first on any host: 150
// becomes 96 00 00 00.
inline Bytes U32(std::uint32_t v) {
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
}
inline Bytes I32(std::int32_t v) {
    return U32(static_cast<std::uint32_t>(v));
}

inline Bytes Ints(std::initializer_list<std::int32_t> values) {
    Bytes out;
    for (std::int32_t v : values)
        Append(out, I32(v));
    return out;
}

inline Bytes Str(std::string_view text) {
    Bytes out = I32(static_cast<std::int32_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

inline Bytes Dict(std::initializer_list<std::pair<std::string_view, std::string_view>> pairs) {
    // The count is of pairs, not strings, and the pairs keep the order given. One pair {"_name",
    // "root"} takes 4 + (4 + 5) + (4 + 4) = 21 bytes.
    Bytes out = I32(static_cast<std::int32_t>(pairs.size()));
    for (const auto& [key, value] : pairs) {
        Append(out, Str(key));
        Append(out, Str(value));
    }
    return out;
}

inline Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts)
        Append(out, part);
    return out;
}

/// A chunk whose declared sizes are the real ones unless given.
inline Bytes Chunk(std::string_view id, const Bytes& content, const Bytes& children = {}) {
    // Neither size counts this chunk's own 12-byte header, but the children size does include the
    // headers of the children. The content has to come before the children.
    Bytes out(id.begin(), id.end());
    Append(out, U32(static_cast<std::uint32_t>(content.size())));
    Append(out, U32(static_cast<std::uint32_t>(children.size())));
    Append(out, content);
    Append(out, children);
    return out;
}

/// A chunk header with chosen sizes followed by the given bytes.
inline Bytes LyingChunk(std::string_view id, std::uint32_t content, std::uint32_t children,
                        const Bytes& body) {
    Bytes out(id.begin(), id.end());
    Append(out, U32(content));
    Append(out, U32(children));
    Append(out, body);
    return out;
}

inline Bytes VoxFileBytes(const Bytes& mainChildren) {
    Bytes out{'V', 'O', 'X', ' '};
    Append(out, U32(150));
    Append(out, Chunk("MAIN", {}, mainChildren));
    return out;
}

inline Bytes Size(std::int32_t x, std::int32_t y, std::int32_t z) {
    return Chunk("SIZE", Ints({x, y, z}));
}

/// XYZI from (x, y, z, colour index) quadruples.
inline Bytes Xyzi(std::initializer_list<std::array<std::uint8_t, 4>> voxels) {
    Bytes content = U32(static_cast<std::uint32_t>(voxels.size()));
    for (const auto& v : voxels)
        content.insert(content.end(), v.begin(), v.end());
    return Chunk("XYZI", content);
}

/// RGBA whose entry i is (i, 255 - i, i / 2, 255).
inline Bytes RampPalette() {
    // 256 entries of 4 bytes give the 1024 bytes the reader demands. No two entries are equal, so
    // a lookup that is off by one shows up in the colour.
    Bytes content;
    for (int i = 0; i < 256; ++i) {
        content.push_back(static_cast<std::uint8_t>(i));
        content.push_back(static_cast<std::uint8_t>(255 - i));
        content.push_back(static_cast<std::uint8_t>(i / 2));
        content.push_back(255);
    }
    return Chunk("RGBA", content);
}

inline std::filesystem::path SharedVox(std::string_view name) {
    return std::filesystem::path(BRICKFALL_REAL_DATA_DIR) / "vox" / name;
}

inline Bytes ReadAll(const std::filesystem::path& path) {
    // A file that cannot be opened yields an empty vector and no error, so the caller has to make
    // sure of the file itself.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace Frangor::test
