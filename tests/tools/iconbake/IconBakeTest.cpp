// The committed icons still come out of the baker: one is baked again and compared with the
// file pixel by pixel, within a small tolerance for GL drivers that round differently.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/GlDriverPin.h"
#include "tools/iconbake/IconBaker.h"

namespace iconbake {
namespace {

TEST(IconBake, RebakedIconMatchesTheCommittedFile) {
    auto baker = IconBaker::Create();
    ASSERT_NE(baker, nullptr);
    const IconEntry entry = IconBaker::CommittedIcons().front();
    const auto committed =
        engine::Image::Load(std::string(BRICKFALL_SOURCE_DIR) + "/content/" + entry.path);
    ASSERT_TRUE(committed) << entry.path;
    const auto baked = baker->Bake(entry.request);
    ASSERT_TRUE(baked);
    ASSERT_EQ(baked->width, committed->width);
    ASSERT_EQ(baked->height, committed->height);
    int off = 0, transparent = 0, opaque = 0;
    for (int y = 0; y < baked->height; ++y) {
        for (int x = 0; x < baked->width; ++x) {
            const engine::Rgba8 a = baked->At(x, y), b = committed->At(x, y);
            if (std::abs(a.r - b.r) > 24 || std::abs(a.g - b.g) > 24 || std::abs(a.b - b.b) > 24 ||
                std::abs(a.a - b.a) > 24)
                ++off;
            transparent += a.a == 0;
            opaque += a.a == 255;
        }
    }
    const int total = baked->width * baked->height;
    EXPECT_LT(off, total / 100) << "run iconbake --icons and commit the result";
    EXPECT_GT(transparent, total / 4) << "the background must be see-through";
    EXPECT_GT(opaque, total / 10) << "the figure must be solid";
}

}  // namespace
}  // namespace iconbake
