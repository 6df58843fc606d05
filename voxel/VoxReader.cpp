/*
 * Decodes the bytes of a .vox file into a VoxFile, or gives an error text saying what did not fit.
 * SplitChunks checks the header and, through WalkChunks, that all chunk sizes nest, before chunk
 * contents are read. Read then passes twice over the top-level chunks: first for the palette, then
 * to build models from SIZE and XYZI pairs and hand the remaining kinds to ReadSceneChunk.
 * ReadFile loads only the header and the bytes MAIN claims, then calls Read.
 */
#include "voxel/VoxReader.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string_view>
#include <system_error>

namespace Frangor {

// Stands in when a file has no RGBA chunk. With 256 entries, an 8-bit index is always in range.
const std::array<std::uint32_t, 256> kVoxDefaultPalette = {
    0x00000000, 0xffffffff, 0xffccffff, 0xff99ffff, 0xff66ffff, 0xff33ffff, 0xff00ffff, 0xffffccff,
    0xffccccff, 0xff99ccff, 0xff66ccff, 0xff33ccff, 0xff00ccff, 0xffff99ff, 0xffcc99ff, 0xff9999ff,
    0xff6699ff, 0xff3399ff, 0xff0099ff, 0xffff66ff, 0xffcc66ff, 0xff9966ff, 0xff6666ff, 0xff3366ff,
    0xff0066ff, 0xffff33ff, 0xffcc33ff, 0xff9933ff, 0xff6633ff, 0xff3333ff, 0xff0033ff, 0xffff00ff,
    0xffcc00ff, 0xff9900ff, 0xff6600ff, 0xff3300ff, 0xff0000ff, 0xffffffcc, 0xffccffcc, 0xff99ffcc,
    0xff66ffcc, 0xff33ffcc, 0xff00ffcc, 0xffffcccc, 0xffcccccc, 0xff99cccc, 0xff66cccc, 0xff33cccc,
    0xff00cccc, 0xffff99cc, 0xffcc99cc, 0xff9999cc, 0xff6699cc, 0xff3399cc, 0xff0099cc, 0xffff66cc,
    0xffcc66cc, 0xff9966cc, 0xff6666cc, 0xff3366cc, 0xff0066cc, 0xffff33cc, 0xffcc33cc, 0xff9933cc,
    0xff6633cc, 0xff3333cc, 0xff0033cc, 0xffff00cc, 0xffcc00cc, 0xff9900cc, 0xff6600cc, 0xff3300cc,
    0xff0000cc, 0xffffff99, 0xffccff99, 0xff99ff99, 0xff66ff99, 0xff33ff99, 0xff00ff99, 0xffffcc99,
    0xffcccc99, 0xff99cc99, 0xff66cc99, 0xff33cc99, 0xff00cc99, 0xffff9999, 0xffcc9999, 0xff999999,
    0xff669999, 0xff339999, 0xff009999, 0xffff6699, 0xffcc6699, 0xff996699, 0xff666699, 0xff336699,
    0xff006699, 0xffff3399, 0xffcc3399, 0xff993399, 0xff663399, 0xff333399, 0xff003399, 0xffff0099,
    0xffcc0099, 0xff990099, 0xff660099, 0xff330099, 0xff000099, 0xffffff66, 0xffccff66, 0xff99ff66,
    0xff66ff66, 0xff33ff66, 0xff00ff66, 0xffffcc66, 0xffcccc66, 0xff99cc66, 0xff66cc66, 0xff33cc66,
    0xff00cc66, 0xffff9966, 0xffcc9966, 0xff999966, 0xff669966, 0xff339966, 0xff009966, 0xffff6666,
    0xffcc6666, 0xff996666, 0xff666666, 0xff336666, 0xff006666, 0xffff3366, 0xffcc3366, 0xff993366,
    0xff663366, 0xff333366, 0xff003366, 0xffff0066, 0xffcc0066, 0xff990066, 0xff660066, 0xff330066,
    0xff000066, 0xffffff33, 0xffccff33, 0xff99ff33, 0xff66ff33, 0xff33ff33, 0xff00ff33, 0xffffcc33,
    0xffcccc33, 0xff99cc33, 0xff66cc33, 0xff33cc33, 0xff00cc33, 0xffff9933, 0xffcc9933, 0xff999933,
    0xff669933, 0xff339933, 0xff009933, 0xffff6633, 0xffcc6633, 0xff996633, 0xff666633, 0xff336633,
    0xff006633, 0xffff3333, 0xffcc3333, 0xff993333, 0xff663333, 0xff333333, 0xff003333, 0xffff0033,
    0xffcc0033, 0xff990033, 0xff660033, 0xff330033, 0xff000033, 0xffffff00, 0xffccff00, 0xff99ff00,
    0xff66ff00, 0xff33ff00, 0xff00ff00, 0xffffcc00, 0xffcccc00, 0xff99cc00, 0xff66cc00, 0xff33cc00,
    0xff00cc00, 0xffff9900, 0xffcc9900, 0xff999900, 0xff669900, 0xff339900, 0xff009900, 0xffff6600,
    0xffcc6600, 0xff996600, 0xff666600, 0xff336600, 0xff006600, 0xffff3300, 0xffcc3300, 0xff993300,
    0xff663300, 0xff333300, 0xff003300, 0xffff0000, 0xffcc0000, 0xff990000, 0xff660000, 0xff330000,
    0xff0000ee, 0xff0000dd, 0xff0000bb, 0xff0000aa, 0xff000088, 0xff000077, 0xff000055, 0xff000044,
    0xff000022, 0xff000011, 0xff00ee00, 0xff00dd00, 0xff00bb00, 0xff00aa00, 0xff008800, 0xff007700,
    0xff005500, 0xff004400, 0xff002200, 0xff001100, 0xffee0000, 0xffdd0000, 0xffbb0000, 0xffaa0000,
    0xff880000, 0xff770000, 0xff550000, 0xff440000, 0xff220000, 0xff110000, 0xffeeeeee, 0xffdddddd,
    0xffbbbbbb, 0xffaaaaaa, 0xff888888, 0xff777777, 0xff555555, 0xff444444, 0xff222222, 0xff111111,
};

VoxColor VoxDefaultColor(std::uint8_t index) {
    // The lowest byte of the word becomes the first field: 0xffccffff gives {255, 255, 204, 255}.
    const std::uint32_t word = kVoxDefaultPalette[index];
    return {static_cast<std::uint8_t>(word & 0xffu), static_cast<std::uint8_t>((word >> 8) & 0xffu),
            static_cast<std::uint8_t>((word >> 16) & 0xffu),
            static_cast<std::uint8_t>((word >> 24) & 0xffu)};
}

namespace {

// Assembled byte by byte, lowest first, so neither the host's byte order nor the pointer's
// alignment matters: 10 27 00 00 (hex) reads as 10000.
std::uint32_t LoadU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::int32_t LoadI32(const std::uint8_t* p) {
    // The bit pattern is kept, so FF FF FF FF reads as -1, which the count and size checks refuse.
    return static_cast<std::int32_t>(LoadU32(p));
}

// Compares exactly four bytes, so callers make sure that many are there before they ask.
bool IdIs(const std::uint8_t* id, std::string_view name) {
    return std::memcmp(id, name.data(), 4) == 0;
}

// Chunk ids go into error texts, so bytes that would garble a log line are escaped.
std::string IdText(const std::uint8_t* id) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < 4; ++i) {
        const std::uint8_t c = id[i];
        // The quote and the backslash are escaped as well, because the text is printed between
        // single quotes and a backslash starts an escape. A newline byte comes out as \x0a.
        if (c >= 0x20 && c < 0x7f && c != '\'' && c != '\\') {
            text += static_cast<char>(c);
        } else {
            text += "\\x";
            text += kHex[c >> 4];
            text += kHex[c & 15];
        }
    }
    return text;
}

// A view into the file's bytes, not a copy: `id` and `content` are valid only as long as the
// buffer passed to Read.
struct Chunk {
    const std::uint8_t* id;
    std::size_t offset;  // of the chunk header in the file
    std::span<const std::uint8_t> content;

    std::string Where() const {
        return "chunk '" + IdText(id) + "' at byte " + std::to_string(offset);
    }
};

// Reads the fields of one chunk's content; the first read that does not fit records why and
// makes every later read fail too, so a parser can check once at the end of a group of reads.
class Cursor {
public:
    explicit Cursor(const Chunk& chunk) : chunk_(chunk) {}

    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }
    // Cannot wrap: `pos_` moves forward only after a check that the bytes are there.
    std::size_t Remaining() const { return chunk_.content.size() - pos_; }

    // Gives 0 on failure, which looks like a real value, so callers test Failed() before they keep
    // anything.
    std::int32_t Int32(const char* what) {
        if (Failed()) return 0;
        if (Remaining() < 4) {
            Fail(std::string(what) + " is cut off");
            return 0;
        }
        const std::int32_t value = LoadI32(chunk_.content.data() + pos_);
        pos_ += 4;
        return value;
    }

    /// A count of items each taking at least `minItemBytes`, so it can never exceed what is left.
    std::size_t Count(const char* what, std::size_t minItemBytes) {
        const std::int32_t count = Int32(what);
        if (Failed()) return 0;
        if (count < 0) {
            Fail(std::string(what) + " " + std::to_string(count) + " is negative");
            return 0;
        }
        // Dividing what is left avoids an overflow in count × minItemBytes. With 20 bytes left and
        // 8 per item, a count of 2 passes and 3 fails. This also limits what callers reserve to an
        // amount the chunk's own size justifies.
        if (static_cast<std::size_t>(count) > Remaining() / minItemBytes) {
            Fail(std::string(what) + " " + std::to_string(count) + " does not fit in the " +
                 std::to_string(Remaining()) + " bytes left");
            return 0;
        }
        return static_cast<std::size_t>(count);
    }

    std::string String() {
        // One byte per item makes Count check the whole text at once, so the copy below stays
        // inside the content. The explicit length keeps zero bytes within the text.
        const std::size_t length = Count("string length", 1);
        if (Failed()) return {};
        std::string text(reinterpret_cast<const char*>(chunk_.content.data() + pos_), length);
        pos_ += length;
        return text;
    }

    VoxDictionary Dictionary() {
        VoxDictionary dictionary;
        // A pair takes at least 8 bytes, the two length fields of an empty key and an empty value.
        const std::size_t pairs = Count("dictionary size", 8);
        dictionary.reserve(pairs);
        // Stops at the first failure and returns what was read so far; callers drop it after
        // testing Failed(). Repeated keys are all kept, in file order.
        for (std::size_t i = 0; i < pairs && !Failed(); ++i) {
            std::string key = String();
            std::string value = String();
            dictionary.emplace_back(std::move(key), std::move(value));
        }
        return dictionary;
    }

private:
    void Fail(std::string why) {
        // `pos_` counts from the start of the content, not of the file. For a refused count it
        // already stands behind the count's four bytes.
        error_ = chunk_.Where() + ": " + why + " (content byte " + std::to_string(pos_) + ")";
    }

    // A reference, so the chunk must outlive the cursor.
    const Chunk& chunk_;
    std::size_t pos_ = 0;
    std::string error_;
};

// Walks the chunks in [begin, end) of `bytes`, checking that each one fits in its parent, and
// hands every chunk found to `visit` with its depth (0 for MAIN's children). Children are walked
// with an explicit stack, so a hostile nesting depth never reaches the call stack.
template <typename Visit>
std::string WalkChunks(std::span<const std::uint8_t> bytes, std::size_t begin, std::size_t end,
                       Visit&& visit) {
    // A run of sibling chunks still to be walked; `pos` moves from header to header until it
    // reaches `end`.
    struct Region {
        std::size_t pos, end;
        std::string parent;
    };
    std::vector<Region> stack{{begin, end, "MAIN"}};
    while (!stack.empty()) {
        Region& region = stack.back();
        // Equality is enough: each step forward was checked against the space left, so `pos` never
        // passes `end`.
        if (region.pos == region.end) {
            stack.pop_back();
            continue;
        }
        const std::size_t pos = region.pos;
        const std::size_t left = region.end - pos;
        // A header is 12 bytes: the id, the content size and the children size, four each.
        if (left < 12) {
            return "chunk header at byte " + std::to_string(pos) +
                   " is cut off: " + std::to_string(left) + " bytes left in '" + region.parent +
                   "'";
        }
        const std::uint8_t* header = bytes.data() + pos;
        const std::size_t content = LoadU32(header + 4);
        const std::size_t children = LoadU32(header + 8);
        // Subtracting step by step keeps the test free of overflow. With 40 bytes left and 10 of
        // content, at most 40 - 12 - 10 = 18 bytes of children fit.
        if (content > left - 12 || children > left - 12 - content) {
            return "chunk '" + IdText(header) + "' at byte " + std::to_string(pos) + " declares " +
                   std::to_string(content) + " content and " + std::to_string(children) +
                   " children bytes but only " + std::to_string(left - 12) + " are left in '" +
                   region.parent + "'";
        }
        // Must happen before the push below, which may reallocate the stack and leave `region`
        // dangling. It also makes the parent resume behind this chunk's children once they are
        // done.
        region.pos = pos + 12 + content + children;
        // With only MAIN's region on the stack the depth is 0. A chunk is visited before its
        // children are pushed, so parents come before their descendants.
        visit(Chunk{header, pos, bytes.subspan(pos + 12, content)}, stack.size() - 1);
        if (children > 0) {
            const std::size_t first = pos + 12 + content;
            stack.push_back({first, first + children, IdText(header)});
        }
    }
    return {};
}

// Splits MAIN's children into chunks. Deeper chunks are checked but not read: no chunk of the
// format has children of its own.
VoxResult<std::vector<Chunk>> SplitChunks(std::span<const std::uint8_t> bytes) {
    using Result = VoxResult<std::vector<Chunk>>;
    if (bytes.size() < 8) {
        return Result::Fail("not a .vox file: " + std::to_string(bytes.size()) +
                            " bytes are too few for the 'VOX ' header");
    }
    if (!IdIs(bytes.data(), "VOX ")) {
        return Result::Fail("not a .vox file: it starts with '" + IdText(bytes.data()) +
                            "' instead of 'VOX '");
    }
    if (bytes.size() - 8 < 12) return Result::Fail("no MAIN chunk after the header at byte 8");
    const std::uint8_t* main = bytes.data() + 8;
    if (!IdIs(main, "MAIN")) {
        return Result::Fail("the first chunk is '" + IdText(main) + "', expected 'MAIN'");
    }
    const std::size_t mainContent = LoadU32(main + 4);
    const std::size_t mainChildren = LoadU32(main + 8);
    // 20 bytes are the 8-byte file header plus MAIN's own 12-byte chunk header. The size check
    // above keeps this from wrapping.
    const std::size_t after = bytes.size() - 20;
    if (mainContent > after || mainChildren > after - mainContent) {
        return Result::Fail("chunk 'MAIN' at byte 8 declares " + std::to_string(mainContent) +
                            " content and " + std::to_string(mainChildren) +
                            " children bytes but only " + std::to_string(after) + " follow");
    }

    std::vector<Chunk> chunks;
    // MAIN's own content is stepped over unread, and the walk ends with its children, so trailing
    // bytes in the buffer are ignored.
    const std::size_t begin = 20 + mainContent;
    std::string error =
        WalkChunks(bytes, begin, begin + mainChildren, [&](const Chunk& chunk, std::size_t depth) {
            if (depth == 0) chunks.push_back(chunk);
        });
    if (!error.empty()) return Result::Fail(std::move(error));
    return Result::Ok(std::move(chunks));
}

// Stores a chunk's data in `file` only when all its fields could be read, and returns an empty
// string on success. Bytes behind the last known field are ignored, and an unknown id is counted
// rather than refused.
std::string ReadSceneChunk(const Chunk& chunk, VoxFile& file) {
    Cursor in(chunk);
    if (IdIs(chunk.id, "nTRN")) {
        VoxTransformNode node;
        node.id = in.Int32("node id");
        node.attributes = in.Dictionary();
        node.childId = in.Int32("child node id");
        node.reservedId = in.Int32("reserved id");
        node.layerId = in.Int32("layer id");
        // A frame takes at least 4 bytes, the pair count of an empty dictionary.
        const std::size_t frames = in.Count("frame count", 4);
        node.frames.reserve(frames);
        for (std::size_t i = 0; i < frames && !in.Failed(); ++i) {
            node.frames.push_back(in.Dictionary());
        }
        if (!in.Failed()) file.transforms.push_back(std::move(node));
    } else if (IdIs(chunk.id, "nGRP")) {
        VoxGroupNode node;
        node.id = in.Int32("node id");
        node.attributes = in.Dictionary();
        const std::size_t children = in.Count("child count", 4);
        node.children.reserve(children);
        for (std::size_t i = 0; i < children && !in.Failed(); ++i) {
            node.children.push_back(in.Int32("child node id"));
        }
        if (!in.Failed()) file.groups.push_back(std::move(node));
    } else if (IdIs(chunk.id, "nSHP")) {
        VoxShapeNode node;
        node.id = in.Int32("node id");
        node.attributes = in.Dictionary();
        // A model entry takes at least 8 bytes: its id and the pair count of its dictionary.
        const std::size_t models = in.Count("model count", 8);
        node.models.reserve(models);
        for (std::size_t i = 0; i < models && !in.Failed(); ++i) {
            VoxShapeModel model;
            model.modelId = in.Int32("model id");
            model.attributes = in.Dictionary();
            node.models.push_back(std::move(model));
        }
        if (!in.Failed()) file.shapes.push_back(std::move(node));
    } else if (IdIs(chunk.id, "MATL") || IdIs(chunk.id, "rCAM") || IdIs(chunk.id, "LAYR")) {
        VoxIdDictionary entry;
        entry.id = in.Int32("id");
        entry.attributes = in.Dictionary();
        if (IdIs(chunk.id, "LAYR")) {
            // Some writers end the layer chunk after its dictionary.
            if (!in.Failed() && in.Remaining() >= 4) entry.reservedId = in.Int32("reserved id");
            if (!in.Failed()) file.layers.push_back(std::move(entry));
        } else if (!in.Failed()) {
            (IdIs(chunk.id, "MATL") ? file.materials : file.cameras).push_back(std::move(entry));
        }
    } else if (IdIs(chunk.id, "rOBJ")) {
        VoxDictionary attributes = in.Dictionary();
        if (!in.Failed()) file.renderObjects.push_back(std::move(attributes));
    } else if (IdIs(chunk.id, "NOTE")) {
        const std::size_t names = in.Count("colour name count", 4);
        std::vector<std::string> read;
        read.reserve(names);
        for (std::size_t i = 0; i < names && !in.Failed(); ++i)
            read.push_back(in.String());
        // Names are appended, so several NOTE chunks add up in file order.
        if (!in.Failed()) {
            file.colorNames.insert(file.colorNames.end(), std::make_move_iterator(read.begin()),
                                   std::make_move_iterator(read.end()));
        }
    } else if (IdIs(chunk.id, "IMAP")) {
        // Needs all 256 values, so content under 1024 bytes fails. A later IMAP replaces the map
        // of an earlier one.
        std::array<std::int32_t, 256> map{};
        for (std::int32_t& entry : map)
            entry = in.Int32("palette index association");
        if (!in.Failed()) file.indexMap = map;
    } else {
        ++file.skippedChunks;
    }
    return in.Error();
}

}  // namespace

VoxResult<VoxFile> VoxReader::Read(std::span<const std::uint8_t> bytes) {
    using Result = VoxResult<VoxFile>;
    VoxResult<std::vector<Chunk>> split = SplitChunks(bytes);
    if (!split) return Result::Fail(split.error());
    const std::vector<Chunk>& chunks = split.value();

    VoxFile file;
    // SplitChunks has made sure of at least 20 bytes, so this needs no check of its own. The
    // version is stored but not tested.
    file.version = LoadI32(bytes.data() + 4);

    // The palette usually comes after the models, so it is found first; the last one counts.
    for (std::size_t i = 0; i < 256; ++i) {
        file.palette[i] = VoxDefaultColor(static_cast<std::uint8_t>(i));
    }
    for (const Chunk& chunk : chunks) {
        if (!IdIs(chunk.id, "RGBA")) continue;
        if (chunk.content.size() < 256 * 4) {
            return Result::Fail(chunk.Where() + ": " + std::to_string(chunk.content.size()) +
                                " content bytes, a palette needs 1024");
        }
        file.palette[0] = VoxColor{};
        // Colours are stored one place early: the chunk's first entry belongs to index 1 and its
        // 255th to index 255. The 256th is not used, and index 0 gets a default VoxColor.
        for (std::size_t entry = 0; entry < 255; ++entry) {
            const std::uint8_t* p = chunk.content.data() + 4 * entry;
            file.palette[entry + 1] = {p[0], p[1], p[2], p[3]};
        }
        file.hasPaletteChunk = true;
    }

    // Optional, so that a file without PACK is told apart from one that announces 0 models.
    std::optional<std::int32_t> packCount;
    std::int64_t declaredCells = 0;
    // Set from a SIZE until its XYZI arrives; other kinds of chunk may stand between the two. It
    // points into `chunks`, which must not change during the loop.
    const Chunk* pendingSize = nullptr;
    glm::vec3 pendingExtent{0.0f};
    for (const Chunk& chunk : chunks) {
        if (IdIs(chunk.id, "PACK")) {
            Cursor in(chunk);
            const std::int32_t count = in.Int32("model count");
            if (in.Failed()) return Result::Fail(in.Error());
            if (count < 0) {
                return Result::Fail(chunk.Where() + ": model count " + std::to_string(count) +
                                    " is negative");
            }
            packCount = count;
        } else if (IdIs(chunk.id, "SIZE")) {
            if (pendingSize) {
                return Result::Fail(chunk.Where() + " follows the SIZE " + pendingSize->Where() +
                                    " that has no XYZI chunk");
            }
            Cursor in(chunk);
            const std::int32_t x = in.Int32("size x");
            const std::int32_t y = in.Int32("size y");
            const std::int32_t z = in.Int32("size z");
            if (in.Failed()) return Result::Fail(in.Error());
            // Zero is allowed for an edge. This test has to come before the product below, whose
            // factors it bounds.
            for (std::int32_t edge : {x, y, z}) {
                if (edge < 0 || edge > kVoxMaxModelSize) {
                    return Result::Fail(chunk.Where() + ": model size " + std::to_string(x) +
                                        " x " + std::to_string(y) + " x " + std::to_string(z) +
                                        " is outside 0.." + std::to_string(kVoxMaxModelSize));
                }
            }
            // The first factor is 64-bit, which makes the whole product 64-bit: 256 x 256 x 256
            // adds 16777216.
            declaredCells += std::int64_t{x} * y * z;
            // The total covers the declared cells of all models so far, filled or not, and is
            // tested before this model's voxels are read. Going over it is reported through
            // OverBudget rather than Fail.
            if (declaredCells > kVoxMaxCells) {
                return Result::OverBudget(
                    chunk.Where() + ": the models declare more than " +
                    std::to_string(kVoxMaxCells) +
                    " cells in all (four models of 256 x 256 x 256), the most one file may hold");
            }
            pendingSize = &chunk;
            pendingExtent =
                glm::vec3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
        } else if (IdIs(chunk.id, "XYZI")) {
            if (!pendingSize) return Result::Fail(chunk.Where() + " has no SIZE chunk before it");
            Cursor in(chunk);
            // Checks that four bytes per voxel are present, so the loop below can read p[0] to
            // p[3] without further tests.
            const std::size_t count = in.Count("voxel count", 4);
            if (in.Failed()) return Result::Fail(in.Error());
            VoxModel model;
            model.Size = pendingExtent;
            model.Voxels.resize(count);
            const std::uint8_t* p = chunk.content.data() + 4;
            VoxVoxel* out = model.Voxels.data();
            for (std::size_t i = 0; i < count; ++i, p += 4) {
                // Without an RGBA chunk, index 0 is accepted and takes entry 0 of the default
                // palette. The flag is already final here, because the first pass has seen every
                // RGBA chunk.
                if (p[3] == 0 && file.hasPaletteChunk) {
                    return Result::Fail(chunk.Where() + ": voxel " + std::to_string(i) +
                                        " has colour index 0, which names no palette entry");
                }
                // The first three bytes are the position and the fourth the colour index: 05 00 02
                // 01 becomes a voxel at (5, 0, 2) coloured by palette[1].
                out[i].Position = glm::vec3(p[0], p[1], p[2]);
                out[i].Color = file.palette[p[3]];
            }
            file.Models.push_back(std::move(model));
            // Cleared so that a second XYZI cannot reuse this size, and the next SIZE is not taken
            // for a stray one.
            pendingSize = nullptr;
        } else if (!IdIs(chunk.id, "RGBA")) {
            // RGBA is left out because the first pass has dealt with it; otherwise it would be
            // counted as skipped.
            const std::string error = ReadSceneChunk(chunk, file);
            if (!error.empty()) return Result::Fail(error);
        }
    }
    // Catches a SIZE at the end of the file, which no later chunk in the loop could have reported.
    if (pendingSize) return Result::Fail("SIZE " + pendingSize->Where() + " has no XYZI chunk");
    // Compared after the loop, so PACK may stand anywhere among the chunks; of several, the last
    // counts. Negative counts were refused above, so the cast keeps the value.
    if (packCount && static_cast<std::size_t>(*packCount) != file.Models.size()) {
        return Result::Fail("PACK announces " + std::to_string(*packCount) +
                            " models but the file holds " + std::to_string(file.Models.size()));
    }
    return Result::Ok(std::move(file));
}

VoxResult<VoxFile> VoxReader::ReadFile(const std::filesystem::path& path) {
    using Result = VoxResult<VoxFile>;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return Result::Fail("cannot read " + path.string() + ": " + ec.message());
    std::ifstream stream(path, std::ios::binary);
    if (!stream) return Result::Fail("cannot open " + path.string());

    // The header first: "VOX ", the version and the MAIN chunk's header say how much to read.
    constexpr std::size_t kHeader = 20;
    std::vector<std::uint8_t> bytes(
        static_cast<std::size_t>(std::min<std::uintmax_t>(size, kHeader)));
    stream.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The size was asked for before the file was opened, so a file that shrank in between shows up
    // as a short read.
    if (static_cast<std::size_t>(stream.gcount()) != bytes.size()) {
        return Result::Fail("cannot read " + path.string() + ": it ended early");
    }
    // The length is tested first, so the id comparisons stay within the bytes read. In each of
    // these cases Read fails on the header, and nothing more needs loading.
    if (bytes.size() < kHeader || !IdIs(bytes.data(), "VOX ") || !IdIs(bytes.data() + 8, "MAIN")) {
        return Read(bytes);  // says what is wrong with the header
    }
    const std::uintmax_t mainContent = LoadU32(bytes.data() + 12);
    const std::uintmax_t mainChildren = LoadU32(bytes.data() + 16);
    const std::uintmax_t after = size - kHeader;
    // Checked against the real file size before the buffer grows, so a wrong length in the header
    // cannot cause an allocation larger than the file.
    if (mainContent > after || mainChildren > after - mainContent) {
        return Result::Fail("chunk 'MAIN' at byte 8 declares " + std::to_string(mainContent) +
                            " content and " + std::to_string(mainChildren) +
                            " children bytes but only " + std::to_string(after) + " follow");
    }
    // Bytes after the MAIN chunk belong to no chunk and are never looked at.
    const std::size_t claimed = static_cast<std::size_t>(kHeader + mainContent + mainChildren);
    // Keeps the 20 bytes already read. The stream stands right behind them, so the next read
    // continues at byte 20.
    bytes.resize(claimed);
    stream.read(reinterpret_cast<char*>(bytes.data() + kHeader),
                static_cast<std::streamsize>(claimed - kHeader));
    if (static_cast<std::size_t>(stream.gcount()) != claimed - kHeader) {
        return Result::Fail("cannot read " + path.string() + ": it ended early");
    }
    return Read(bytes);
}

}  // namespace Frangor
