#include <gtest/gtest.h>

#include "tests/voxel/import/VoxBytes.h"
#include "tools/fuzz/VoxFuzzCheck.h"

namespace Frangor {
namespace {

// Replays every kept input (hand-made fixtures and anything the fuzzer ever found, and the
// repository's test models, which the fuzzer is seeded with) through the fuzz target's checks;
// a broken invariant stops the binary, a memory fault shows under ASan.
TEST(VoxFuzzRegression, EveryKeptInputPassesTheFuzzChecks) {
    std::size_t replayed = 0;
    const std::filesystem::path models =
        std::filesystem::path(BRICKFALL_SOURCE_DIR) / "tests" / "data" / "vox";
    for (const std::filesystem::path& folder :
         {std::filesystem::path(VOX_IMPORT_TEST_DATA_DIR), models}) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".vox") continue;
            SCOPED_TRACE(entry.path().filename().string());
            fuzz::CheckVoxInput(test::ReadAll(entry.path()));
            ++replayed;
        }
    }
    EXPECT_GT(replayed, 5u);
}

}  // namespace
}  // namespace Frangor
