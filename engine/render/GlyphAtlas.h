#pragma once
// A single-channel texture page of glyph bitmaps, filled on demand as texts ask for glyphs
// (font, code point, pixel size). CPU side only: the Renderer uploads the rows that changed once
// per frame. When the page is full, new glyphs are refused for the rest of the frame and the page
// is emptied at the next BeginFrame(), so a frame never sees a glyph move.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/Font.h"

namespace engine {

struct AtlasGlyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  ///< texture coordinates, v0 at the bitmap's top
    int width = 0;                         ///< bitmap size in pixels (0 for blanks)
    int height = 0;
    int xOffset = 0;  ///< as GlyphBitmap
    int yOffset = 0;
};

class GlyphAtlas {
public:
    explicit GlyphAtlas(int size = 2048);

    /// The glyph at `pixelSize` (rounded, 1..256), rasterised into the page if new; nullptr when
    /// the page has no room left this frame. `fontKey` tells fonts apart.
    const AtlasGlyph* Get(const Font& font, std::uint32_t fontKey, char32_t cp, float pixelSize);
    /// Empties a page that overflowed during the last frame.
    void BeginFrame();

    int Size() const { return size_; }
    const std::uint8_t* Pixels() const { return pixels_.data(); }
    std::size_t GlyphCount() const { return glyphs_.size(); }
    /// Rows [y0, y1) changed since the last TakeDirtyRows(); false when nothing changed.
    bool TakeDirtyRows(int& y0, int& y1);
    /// Counts page resets, so a cache of laid-out quads can tell it is stale.
    std::uint64_t Epoch() const { return epoch_; }

private:
    void Clear();

    int size_;
    std::vector<std::uint8_t> pixels_;
    std::unordered_map<std::uint64_t, AtlasGlyph> glyphs_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    int dirtyY0_ = 0, dirtyY1_ = 0;
    bool full_ = false;
    std::uint64_t epoch_ = 0;
};

}  // namespace engine
