#pragma once
// Where the tests find their data files, and one way of failing when one is missing.
//   RepoDataFile("vox/pack-four.vox")   tests/data/vox/pack-four.vox of this repository
//   SharedVoxFile("monu1.vox")          a real-world model from ../shared/data/vox (not ours to
//                                       copy; see tests/data/vox/README.md)
// Use ASSERT_DATA_FILE(path) before reading: a missing file fails the test with its path, never
// skips it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

namespace engine::testing {

inline std::filesystem::path RepoDataFile(std::string_view relative) {
    return std::filesystem::path(BRICKFALL_SOURCE_DIR) / "tests" / "data" / relative;
}

inline std::filesystem::path SharedVoxFile(std::string_view name) {
    return std::filesystem::path(BRICKFALL_SHARED_DATA_DIR) / "vox" / name;
}

/// A failure text naming `path`, and where to get it when it is a shared real-world model.
inline std::string MissingDataFile(const std::filesystem::path& path) {
    const std::string shared = std::filesystem::path(BRICKFALL_SHARED_DATA_DIR).string();
    std::string text = "missing test data file " + path.string();
    if (path.string().starts_with(shared)) {
        text +=
            " (a real-world model outside the repository, expected in ../shared/data/vox; "
            "see tests/data/vox/README.md)";
    }
    return text;
}

}  // namespace engine::testing

#define ASSERT_DATA_FILE(file)                                                \
    do {                                                                      \
        const std::filesystem::path brickfallDataFile_ = (file);              \
        if (!std::filesystem::exists(brickfallDataFile_))                     \
            FAIL() << ::engine::testing::MissingDataFile(brickfallDataFile_); \
    } while (false)
