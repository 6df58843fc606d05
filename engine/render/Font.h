#pragma once
// A TrueType/OpenType font (one face of a .ttf/.ttc) read with stb_truetype: metrics, advances
// and glyph bitmaps at any pixel size. CPU only, so UI layout can measure text without a GPU;
// the Renderer's glyph atlas rasterises from it. The game's default face is WenQuanYi Micro Hei,
// which covers Chinese.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

struct FontMetrics {
    float ascent = 0;   ///< above the baseline, positive
    float descent = 0;  ///< below the baseline, positive
    float lineHeight = 0;
};

struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int xOffset = 0;  ///< from the pen position to the bitmap's left edge
    int yOffset = 0;  ///< from the baseline to the bitmap's top edge (negative is above)
    std::vector<std::uint8_t> coverage;  ///< width * height bytes, 0..255
};

class Font {
public:
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

    /// Loads face `faceIndex` of a font file; nullptr and a warning when it cannot.
    static std::unique_ptr<Font> Load(const std::string& path, int faceIndex = 0);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// `pixelSize` is the em size in pixels throughout.
    FontMetrics Metrics(float pixelSize) const;
    float Advance(char32_t cp, float pixelSize) const;
    float Kerning(char32_t left, char32_t right, float pixelSize) const;
    bool HasGlyph(char32_t cp) const;
    GlyphBitmap Rasterize(char32_t cp, float pixelSize) const;

private:
    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl);
    int GlyphIndex(char32_t cp) const;

    std::unique_ptr<Impl> impl_;
    mutable std::unordered_map<char32_t, int> glyphIndex_;
};

}  // namespace engine
