#include <gtest/gtest.h>

#include "tests/voxel/import/VoxBytes.h"
#include "tools/fuzz/VoxFuzzCheck.h"

namespace Frangor {
namespace {

// Replays every kept input (hand-made fixtures and anything the fuzzer ever found) through the
// fuzz target's checks; a broken invariant stops the binary, a memory fault shows under ASan.
TEST(VoxFuzzRegression, EveryKeptInputPassesTheFuzzChecks) {
    std::size_t replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(VOX_IMPORT_TEST_DATA_DIR)) {
        if (!entry.is_regular_file()) continue;
        SCOPED_TRACE(entry.path().filename().string());
        fuzz::CheckVoxInput(test::ReadAll(entry.path()));
        ++replayed;
    }
    EXPECT_GT(replayed, 0u);
}

}  // namespace
}  // namespace Frangor
