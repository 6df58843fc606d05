#pragma once
// Where the render tests write their pictures for a person to look at. Apart from GlDriverPin.h
// (which a test program includes once) so that every render test file of a program can use it.

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace brickfall_test_support {

/// $BRICKFALL_RENDER_OUT, else <tmp>/brickfall-render; created if missing.
inline std::filesystem::path RenderOutputFolder() {
    const char* dir = std::getenv("BRICKFALL_RENDER_OUT");
    const std::filesystem::path out =
        dir != nullptr ? std::filesystem::path(dir)
                       : std::filesystem::temp_directory_path() / "brickfall-render";
    std::error_code ignored;
    std::filesystem::create_directories(out, ignored);
    return out;
}

}  // namespace brickfall_test_support
