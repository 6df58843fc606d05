// Renderer sprite geometry: fonts, glyph quads of laid-out text, screen quads with their fills.
#include "engine/render/RendererState.h"

namespace engine {

using namespace renderer_detail;

namespace {

// Exact pixel sizes up to 24, then steps of about a tenth of the size.
float RasterSize(float size) {
    if (size <= 24.0f) return std::max(1.0f, std::round(size));
    if (size <= 64.0f) return std::round(size / 4.0f) * 4.0f;
    return std::min(256.0f, std::round(size / 8.0f) * 8.0f);
}

}  // namespace

FontSlot* Renderer::Impl::FontFor(FontHandle handle) {
    if (!handle) {
        if (!defaultFontTried) {
            defaultFontTried = true;
            if (auto font = Font::Load(desc.defaultFontPath, desc.defaultFontFace))
                defaultFont = fonts.Add(FontSlot{std::move(font), nextFontKey++});
        }
        handle = defaultFont;
    }
    return fonts.Get(handle);
}

void Renderer::Impl::AppendText(std::vector<SpriteVertex>& out, const Font& font,
                                std::uint32_t fontKey, const TextLayout& layout, float layoutSize,
                                const glm::vec3& origin, const glm::vec3& right,
                                const glm::vec3& down, float scale) {
    // Bitmaps come from a few sizes only and are scaled to the layout size: a text whose size is
    // being animated would otherwise put a new set of glyphs into the atlas every frame.
    const float rasterSize = RasterSize(layoutSize);
    const float k = layoutSize / rasterSize;
    for (const LaidGlyph& g : layout.glyphs) {
        const AtlasGlyph* a = atlas.Get(font, fontKey, g.cp, rasterSize);
        if (a == nullptr || a->width == 0) continue;
        const float x0 = (g.pen.x + static_cast<float>(a->xOffset) * k) * scale;
        const float y0 = (g.pen.y + static_cast<float>(a->yOffset) * k) * scale;
        const float x1 = x0 + static_cast<float>(a->width) * k * scale;
        const float y1 = y0 + static_cast<float>(a->height) * k * scale;
        PushQuad(out, origin + right * x0 + down * y0, origin + right * x1 + down * y0,
                 origin + right * x1 + down * y1, origin + right * x0 + down * y1, {a->u0, a->v0},
                 {a->u1, a->v1}, g.color, kGlyph);
    }
}

void Renderer::Impl::AppendScreenQuad(std::vector<SpriteVertex>& out, const ScreenQuad& q) {
    const SpriteMode mode = q.texture ? kTextured : kPlain;
    const ScreenRect& r = q.rect;
    const float fill = std::clamp(q.fillAmount, 0.0f, 1.0f);
    // Maps a point of the rectangle to its texture coordinate.
    const auto uvAt = [&](float x, float y) {
        const float s = r.width != 0 ? (x - r.x) / r.width : 0.0f;
        const float t = r.height != 0 ? (y - r.y) / r.height : 0.0f;
        return glm::vec2(q.uv.x + s * q.uv.width, q.uv.y + t * q.uv.height);
    };
    const auto rect = [&](float x0, float y0, float x1, float y1) {
        PushQuad(out, {x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}, uvAt(x0, y0),
                 uvAt(x1, y1), q.color, mode);
    };
    if (q.fill == FillMethod::None || fill >= 1.0f) {
        rect(r.x, r.y, r.x + r.width, r.y + r.height);
        return;
    }
    if (fill <= 0.0f) return;
    switch (q.fill) {
        case FillMethod::Horizontal:
            if (q.fillReverse)
                rect(r.x + r.width * (1 - fill), r.y, r.x + r.width, r.y + r.height);
            else
                rect(r.x, r.y, r.x + r.width * fill, r.y + r.height);
            return;
        case FillMethod::Vertical:
            if (q.fillReverse)
                rect(r.x, r.y, r.x + r.width, r.y + r.height * fill);
            else
                rect(r.x, r.y + r.height * (1 - fill), r.x + r.width, r.y + r.height);
            return;
        default:
            break;
    }
    // Radial: a fan from the centre through the rectangle's outline, clockwise from the top
    // (on screen), up to fill * 360 degrees; the outline's corners are fan vertices.
    const glm::vec2 c(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    const float sign = q.fillReverse ? -1.0f : 1.0f;
    const auto edgePoint = [&](float angle) {
        const glm::vec2 d(std::sin(angle) * sign, -std::cos(angle));
        const float sx = std::abs(d.x) > 1e-6f ? hw / std::abs(d.x) : 1e30f;
        const float sy = std::abs(d.y) > 1e-6f ? hh / std::abs(d.y) : 1e30f;
        return c + d * std::min(sx, sy);
    };
    const float corner = std::atan2(hw, hh);
    const float pi = 3.14159265f;
    const float end = fill * 2.0f * pi;
    std::vector<float> angles{0.0f};
    for (float a : {corner, pi - corner, pi + corner, 2 * pi - corner})
        if (a < end) angles.push_back(a);
    angles.push_back(end);
    const SpriteVertex centre = Vertex({c, 0}, uvAt(c.x, c.y), q.color, mode);
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        const glm::vec2 a = edgePoint(angles[i]);
        const glm::vec2 b = edgePoint(angles[i + 1]);
        out.push_back(centre);
        out.push_back(Vertex({a, 0}, uvAt(a.x, a.y), q.color, mode));
        out.push_back(Vertex({b, 0}, uvAt(b.x, b.y), q.color, mode));
    }
}

}  // namespace engine
