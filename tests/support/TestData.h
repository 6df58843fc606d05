#pragma once
// Where the tests find their data files, and one way of failing when one is missing.
//   RepoDataFile("vox/pack-four.vox")   tests/data/vox/pack-four.vox of this repository
//   RealVoxFile("monu1.vox")            tests/data/real/vox/monu1.vox: a model made by someone
//                                       outside the project (see tests/data/real/README.md)
// Use ASSERT_DATA_FILE(path) before reading: a missing file fails the test with its path, never
// skips it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

namespace engine::testing {

inline std::filesystem::path RepoDataFile(std::string_view relative) {
    return std::filesystem::path(BRICKFALL_SOURCE_DIR) / "tests" / "data" / relative;
}

inline std::filesystem::path RealVoxFile(std::string_view name) {
    return std::filesystem::path(BRICKFALL_REAL_DATA_DIR) / "vox" / name;
}

/// A failure text naming `path`.
inline std::string MissingDataFile(const std::filesystem::path& path) {
    return "missing test data file " + path.string();
}

}  // namespace engine::testing

#define ASSERT_DATA_FILE(file)                                                \
    do {                                                                      \
        const std::filesystem::path brickfallDataFile_ = (file);              \
        if (!std::filesystem::exists(brickfallDataFile_))                     \
            FAIL() << ::engine::testing::MissingDataFile(brickfallDataFile_); \
    } while (false)
