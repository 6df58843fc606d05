/*
 * Packs glyph bitmaps into one page, left to right on shelves stacked from the top. Each frame
 * runs BeginFrame, then the Get calls, then TakeDirtyRows to learn which rows to upload. An
 * overflow sets a flag that stops new glyphs until the next BeginFrame clears the page and raises
 * the epoch.
 */
#include "engine/render/GlyphAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/Log.h"

namespace engine {

namespace {
constexpr int kPadding = 1;  // keeps linear filtering from bleeding neighbours in
}

GlyphAtlas::GlyphAtlas(int size) : size_(size), pixels_(static_cast<std::size_t>(size) * size, 0) {
}

void GlyphAtlas::Clear() {
    std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
    glyphs_.clear();
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    dirtyY0_ = 0;
    // The whole page counts as changed, so the upload also overwrites the old glyphs.
    dirtyY1_ = size_;
    full_ = false;
    ++epoch_;
}

void GlyphAtlas::BeginFrame() {
    if (full_) Clear();
}

const AtlasGlyph* GlyphAtlas::Get(const Font& font, std::uint32_t fontKey, char32_t cp,
                                  float pixelSize) {
    const int px = std::clamp(static_cast<int>(std::lround(pixelSize)), 1, 256);
    // Code point in the low 24 bits, pixel size from bit 24, font from bit 40: font 1, size 16 and
    // 'A' give 0x10010000041.
    const std::uint64_t key = (static_cast<std::uint64_t>(fontKey) << 40) |
                              (static_cast<std::uint64_t>(px) << 24) | (cp & 0xFFFFFF);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return &it->second;
    // Glyphs already on the page are still served above; after an overflow even a small new one
    // that would fit is refused.
    if (full_) return nullptr;

    GlyphBitmap bitmap = font.Rasterize(cp, static_cast<float>(px));
    AtlasGlyph glyph;
    glyph.width = bitmap.width;
    glyph.height = bitmap.height;
    glyph.xOffset = bitmap.xOffset;
    glyph.yOffset = bitmap.yOffset;
    // Blank glyphs take no page space but are still stored, so they are not rasterised again.
    if (bitmap.width > 0) {
        const int w = bitmap.width + kPadding;
        const int h = bitmap.height + kPadding;
        // On a 2048 page with shelfX_ at 2040, an 11 wide cell would end at 2051, so a new shelf
        // starts below the tallest cell of this one.
        if (shelfX_ + w > size_) {
            shelfY_ += shelfHeight_;
            shelfX_ = 0;
            shelfHeight_ = 0;
        }
        if (w > size_ || shelfY_ + h > size_) {
            full_ = true;
            Log::Warning("GlyphAtlas: the glyph page is full; it is emptied next frame");
            return nullptr;
        }
        for (int y = 0; y < bitmap.height; ++y)
            std::memcpy(&pixels_[static_cast<std::size_t>(shelfY_ + y) * size_ + shelfX_],
                        &bitmap.coverage[static_cast<std::size_t>(y) * bitmap.width],
                        static_cast<std::size_t>(bitmap.width));
        const float inv = 1.0f / static_cast<float>(size_);
        // The coordinates leave out the padding: a 10 pixel glyph at x 512 on a 2048 page spans
        // 512/2048 to 522/2048.
        glyph.u0 = shelfX_ * inv;
        glyph.v0 = shelfY_ * inv;
        glyph.u1 = (shelfX_ + bitmap.width) * inv;
        glyph.v1 = (shelfY_ + bitmap.height) * inv;
        if (dirtyY1_ <= dirtyY0_) {
            dirtyY0_ = shelfY_;
            dirtyY1_ = shelfY_ + bitmap.height;
        } else {
            dirtyY0_ = std::min(dirtyY0_, shelfY_);
            dirtyY1_ = std::max(dirtyY1_, shelfY_ + bitmap.height);
        }
        shelfX_ += w;
        shelfHeight_ = std::max(shelfHeight_, h);
    }
    // Map entries stay in place when others are added, so the pointer holds until the page is
    // cleared.
    return &glyphs_.emplace(key, glyph).first->second;
}

bool GlyphAtlas::TakeDirtyRows(int& y0, int& y1) {
    if (dirtyY1_ <= dirtyY0_) return false;
    y0 = dirtyY0_;
    y1 = dirtyY1_;
    dirtyY0_ = dirtyY1_ = 0;
    return true;
}

}  // namespace engine
