/*
 * Reads one font face into memory and answers layout and bitmap queries from it through
 * stb_truetype. Load parses the face once and keeps its vertical metrics in font units; the
 * queries scale to the requested pixel size on each call. Character queries go through GlyphIndex,
 * whose cache is the only state that changes after loading.
 */
#include "engine/render/Font.h"

#include <stb_truetype.h>

#include <fstream>

#include "engine/base/Log.h"

namespace engine {

struct Font::Impl {
    // Must live as long as info, because stb_truetype keeps a pointer into these bytes instead of
    // copying them.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float ascent = 0, descent = 0, lineGap = 0;  // font units
    bool hasKerning = false;
};

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
}
// Defined here, where Impl is complete, since unique_ptr needs the full type to delete it.
Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::string& path, int faceIndex) {
    // Opened at the end so that tellg gives the file length; a failed open and an empty file both
    // end in the warning below.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff length = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (length <= 0) {
        Log::Warning("Font: cannot open '" + path + "'");
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->data.resize(static_cast<std::size_t>(length));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(impl->data.data()), length);
    if (!in) {
        Log::Warning("Font: cannot read '" + path + "'");
        return nullptr;
    }
    const int offset = stbtt_GetFontOffsetForIndex(impl->data.data(), faceIndex);
    if (offset < 0 || stbtt_InitFont(&impl->info, impl->data.data(), offset) == 0) {
        Log::Warning("Font: '" + path + "' has no readable face " + std::to_string(faceIndex));
        return nullptr;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl->info, &ascent, &descent, &gap);
    impl->ascent = static_cast<float>(ascent);
    // Font files store descent as a negative number below the baseline; the sign is flipped so
    // that Metrics can add it to the ascent.
    impl->descent = static_cast<float>(-descent);
    impl->lineGap = static_cast<float>(gap);
    impl->hasKerning = impl->info.kern != 0 || impl->info.gpos != 0;
    return std::unique_ptr<Font>(new Font(std::move(impl)));
}

// Glyph 0 is the font's missing glyph and is cached like the others, so an absent character is
// looked up once. Being const does not make this read-only: it writes the cache.
int Font::GlyphIndex(char32_t cp) const {
    auto it = glyphIndex_.find(cp);
    if (it != glyphIndex_.end()) return it->second;
    const int index = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(cp));
    glyphIndex_.emplace(cp, index);
    return index;
}

// With 1000 units per em and a size of 20 the scale is 0.02, so ascent 900, descent 200 and gap 0
// give 18, 4 and a line height of 22.
FontMetrics Font::Metrics(float pixelSize) const {
    const float scale = stbtt_ScaleForMappingEmToPixels(&impl_->info, pixelSize);
    return {impl_->ascent * scale, impl_->descent * scale,
            (impl_->ascent + impl_->descent + impl_->lineGap) * scale};
}

float Font::Advance(char32_t cp, float pixelSize) const {
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&impl_->info, GlyphIndex(cp), &advance, &bearing);
    return static_cast<float>(advance) * stbtt_ScaleForMappingEmToPixels(&impl_->info, pixelSize);
}

float Font::Kerning(char32_t left, char32_t right, float pixelSize) const {
    if (!impl_->hasKerning) return 0.0f;
    const int k = stbtt_GetGlyphKernAdvance(&impl_->info, GlyphIndex(left), GlyphIndex(right));
    return static_cast<float>(k) * stbtt_ScaleForMappingEmToPixels(&impl_->info, pixelSize);
}

bool Font::HasGlyph(char32_t cp) const {
    return GlyphIndex(cp) != 0;
}

GlyphBitmap Font::Rasterize(char32_t cp, float pixelSize) const {
    GlyphBitmap out;
    const float scale = stbtt_ScaleForMappingEmToPixels(&impl_->info, pixelSize);
    const int glyph = GlyphIndex(cp);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&impl_->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    out.width = x1 - x0;
    out.height = y1 - y0;
    out.xOffset = x0;
    out.yOffset = y0;
    // Blank characters such as the space have an empty box; they return zero size and no coverage,
    // while their width in text comes from Advance.
    if (out.width <= 0 || out.height <= 0) {
        out.width = out.height = 0;
        return out;
    }
    out.coverage.resize(static_cast<std::size_t>(out.width) * out.height);
    stbtt_MakeGlyphBitmap(&impl_->info, out.coverage.data(), out.width, out.height, out.width,
                          scale, scale, glyph);
    return out;
}

}  // namespace engine
