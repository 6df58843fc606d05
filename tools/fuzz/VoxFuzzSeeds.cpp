// Writes the seed corpus of the .vox fuzz target into the folder given: writer output for
// several shapes of input, and hand-made files with the scene-graph and material chunks that
// the writer never produces.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/voxel/import/VoxBytes.h"
#include "voxel/VoxWriter.h"

namespace {

using namespace Frangor;
using namespace Frangor::test;

// Binary mode keeps bytes that look like line ends unchanged. The temporary stream is closed at
// the end of the statement, so the file is complete when the call returns.
void Save(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

VoxModel Model(glm::vec3 size, std::vector<VoxVoxel> voxels) {
    VoxModel model;
    model.Size = size;
    model.Voxels = std::move(voxels);
    return model;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vox_fuzz_seeds FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);

    // 255 cells, each with its own red value, so the palette is as full as the writer accepts. The
    // last, i = 254, lands at (6, 7, 3), which leaves one cell of the 8 x 8 x 4 grid empty.
    std::vector<VoxVoxel> many;
    for (int i = 0; i < 255; ++i) {
        many.push_back(
            {{static_cast<float>(i % 8), static_cast<float>(i / 8 % 8), static_cast<float>(i / 64)},
             {static_cast<std::uint8_t>(i), 3, 5, 255}});
    }
    const std::vector<std::vector<VoxModel>> written = {
        {Model({3, 2, 1}, {{{0, 0, 0}, {255, 0, 0, 255}}, {{2, 1, 0}, {0, 0, 255, 255}}})},
        {Model({3, 1, 1}, {{{3, 0, 0}, {9, 9, 9, 255}}})},  // outside its model
        {Model({8, 8, 4}, many)},
        {Model({2, 2, 2}, {{{1, 1, 1}, {1, 2, 3, 4}}}), Model({1, 1, 1}, {}),
         Model({4, 1, 1}, {{{3, 0, 0}, {1, 2, 3, 4}}})},
    };
    int n = 0;
    for (const std::vector<VoxModel>& models : written) {
        Save(folder / ("written-" + std::to_string(n++) + ".vox"),
             VoxWriter::Write(models).value());
    }

    // Two opposite corner cells with palette indices 1 and 2; both hand-made files reuse these
    // chunks.
    const Bytes model = Cat({Size(4, 4, 4), Xyzi({{0, 0, 0, 1}, {3, 3, 3, 2}})});
    // The node ids form a chain: transform 0 names child 1, group 1 lists one child, 2, and shape
    // 2 refers to model 0.
    Save(folder / "scene.vox",
         VoxFileBytes(Cat({
             model,
             Chunk("nTRN", Cat({I32(0), Dict({{"_name", "root"}}), Ints({1, -1, 0, 1}),
                                Dict({{"_t", "1 2 3"}, {"_r", "4"}})})),
             Chunk("nGRP", Cat({I32(1), Dict({}), Ints({1, 2})})),
             Chunk("nSHP", Cat({I32(2), Dict({}), I32(1), I32(0), Dict({{"_f", "0"}})})),
             Chunk("MATL", Cat({I32(1), Dict({{"_type", "_glass"}, {"_ior", "0.3"}})})),
             Chunk("LAYR", Cat({I32(0), Dict({{"_hidden", "0"}}), I32(-1)})),
             Chunk("rOBJ", Dict({{"_type", "_inf"}})),
             Chunk("rCAM", Cat({I32(0), Dict({{"_mode", "pers"}, {"_fov", "45"}})})),
             Chunk("NOTE", Cat({I32(1), Str("wall")})),
             Chunk("IMAP", Bytes(1024, 1)),
             RampPalette(),
         })));
    // The pack count of 2 matches the two copies of the model. No palette chunk follows, so the
    // colour indices have to be resolved without one.
    Save(folder / "default-palette.vox", VoxFileBytes(Cat({Chunk("PACK", I32(2)), model, model})));
    return 0;
}
