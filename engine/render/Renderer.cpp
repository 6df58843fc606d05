#include "engine/render/Renderer.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>

#include "engine/base/Log.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlyphAtlas.h"

namespace engine {

namespace {

#include "engine/render/Shaders.inl"

// Rasterised size of 3D-text glyphs; they are scaled to their world height.
constexpr float kWorldGlyphPixels = 48.0f;

// Exact pixel sizes up to 24, then steps of about a tenth of the size.
float RasterSize(float size) {
    if (size <= 24.0f) return std::max(1.0f, std::round(size));
    if (size <= 64.0f) return std::round(size / 4.0f) * 4.0f;
    return std::min(256.0f, std::round(size / 8.0f) * 8.0f);
}

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLenum indexType = GL_UNSIGNED_SHORT;
    GLsizei indexCount = 0;
    std::uint64_t id = 0;
    Bounds bounds;
};

struct GpuTexture {
    GLuint id = 0;
    int width = 0, height = 0;
};

struct GpuTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
};

struct FontSlot {
    std::unique_ptr<Font> font;
    std::uint32_t key = 0;  // never reused, so atlas entries of a released font cannot match
};

struct SpriteVertex {
    float x, y, z;
    float u, v;
    std::uint8_t r, g, b, a;
    float mode;
};
static_assert(sizeof(SpriteVertex) == 28);

enum SpriteMode { kPlain = 0, kTextured = 1, kGlyph = 2, kDisc = 3 };

std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SpriteVertex Vertex(const glm::vec3& p, glm::vec2 uv, const Color& c, SpriteMode mode) {
    return {p.x,         p.y,         p.z,         uv.x,        uv.y,
            ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a), static_cast<float>(mode)};
}

// Two triangles a-b-c, a-c-d.
void PushQuad(std::vector<SpriteVertex>& out, const glm::vec3& a, const glm::vec3& b,
              const glm::vec3& c, const glm::vec3& d, glm::vec2 uvA, glm::vec2 uvC,
              const Color& color, SpriteMode mode) {
    const SpriteVertex va = Vertex(a, uvA, color, mode);
    const SpriteVertex vb = Vertex(b, {uvC.x, uvA.y}, color, mode);
    const SpriteVertex vc = Vertex(c, uvC, color, mode);
    const SpriteVertex vd = Vertex(d, {uvA.x, uvC.y}, color, mode);
    out.insert(out.end(), {va, vb, vc, va, vc, vd});
}

struct Plane {
    glm::vec3 n;
    float d;
};
using Frustum = std::array<Plane, 6>;

Frustum FrustumOf(const glm::mat4& m) {
    Frustum f;
    const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    const glm::vec4 planes[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i)
        f[i] = {glm::vec3(planes[i]), planes[i].w};
    return f;
}

struct WorldBox {
    glm::vec3 center;
    glm::vec3 extent;  // half size
};

WorldBox Transform(const Bounds& b, const glm::mat4& m) {
    const glm::vec3 c = glm::vec3(m * glm::vec4(b.center, 1.0f));
    const glm::vec3 h = b.size * 0.5f;
    const glm::mat3 a(m);
    glm::vec3 e;
    for (int i = 0; i < 3; ++i)
        e[i] = std::abs(a[0][i]) * h.x + std::abs(a[1][i]) * h.y + std::abs(a[2][i]) * h.z;
    return {c, e};
}

bool Outside(const Frustum& f, const WorldBox& box) {
    for (const Plane& p : f) {
        const float dist = glm::dot(p.n, box.center) + p.d;
        const float r = glm::dot(glm::abs(p.n), box.extent);
        if (dist + r < 0.0f) return true;
    }
    return false;
}

glm::vec3 Rgb(const Color& c) {
    return {c.r, c.g, c.b};
}

}  // namespace

struct Renderer::Impl {
    RendererDesc desc;
    bool gles = false;
    HandlePool<GpuMesh, MeshTag> meshes;
    HandlePool<GpuTexture, TextureTag> textures;
    HandlePool<GpuTarget, RenderTargetTag> targets;
    HandlePool<FontSlot, FontTag> fonts;
    std::uint32_t nextFontKey = 1;
    FontHandle defaultFont;
    bool defaultFontTried = false;
    int meshUploads = 0;

    gl::Program meshProgram, shadowProgram, skyProgram, spriteProgram;
    struct {
        GLint world, normalMatrix, viewProj, lightViewProj, tint, lightDir, lightColor, ambientSky,
            ambientGround, cameraPos, fogColor, fogDensity, shadowOn, shadowTexel, shadowMap;
    } mu{};
    GLint shadowLightWorld = -1;
    struct {
        GLint invViewProj, cameraPos, zenith, horizon, ground;
    } su{};
    GLint spriteViewProj = -1, spriteTexture = -1;

    GLuint emptyVao = 0;
    GLuint spriteVao = 0, spriteVbo = 0;
    std::size_t spriteCapacity = 0;
    GLuint shadowTex = 0, shadowFbo = 0;
    GLuint whiteTex = 0;
    GLuint atlasTex = 0;
    GlyphAtlas atlas;
    glm::ivec2 lastWindowSize{0, 0};

    explicit Impl(const RendererDesc& d) : desc(d), atlas(d.glyphAtlasSize) {}
    ~Impl();

    bool Init(std::string& error);
    bool Upload(GpuMesh& mesh, const MeshData& data);
    void Draw(const RenderFrame& frame, GLuint fbo, glm::ivec2 size, FrameStats& stats);
    void AppendText(std::vector<SpriteVertex>& out, const Font& font, std::uint32_t fontKey,
                    const TextLayout& layout, float rasterSize, const glm::vec3& origin,
                    const glm::vec3& right, const glm::vec3& down, float scale);
    void AppendScreenQuad(std::vector<SpriteVertex>& out, const ScreenQuad& q);
    FontSlot* FontFor(FontHandle handle);
};

Renderer::Impl::~Impl() {
    meshes.ForEach([](GpuMesh& m) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    });
    textures.ForEach([](GpuTexture& t) { glDeleteTextures(1, &t.id); });
    targets.ForEach([](GpuTarget& t) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteRenderbuffers(1, &t.color);
        glDeleteRenderbuffers(1, &t.depth);
    });
    glDeleteVertexArrays(1, &emptyVao);
    glDeleteVertexArrays(1, &spriteVao);
    glDeleteBuffers(1, &spriteVbo);
    glDeleteFramebuffers(1, &shadowFbo);
    glDeleteTextures(1, &shadowTex);
    glDeleteTextures(1, &whiteTex);
    glDeleteTextures(1, &atlasTex);
}

bool Renderer::Impl::Init(std::string& error) {
    gles = !epoxy_is_desktop_gl();
    if (!meshProgram.Build(gles, "mesh", kMeshVertex, kMeshFragment, error) ||
        !shadowProgram.Build(gles, "shadow", kShadowVertex, kShadowFragment, error) ||
        !skyProgram.Build(gles, "sky", kSkyVertex, kSkyFragment, error) ||
        !spriteProgram.Build(gles, "sprite", kSpriteVertex, kSpriteFragment, error))
        return false;
    const gl::Program& m = meshProgram;
    mu = {m.Uniform("uWorld"),         m.Uniform("uNormalMatrix"), m.Uniform("uViewProj"),
          m.Uniform("uLightViewProj"), m.Uniform("uTint"),         m.Uniform("uLightDir"),
          m.Uniform("uLightColor"),    m.Uniform("uAmbientSky"),   m.Uniform("uAmbientGround"),
          m.Uniform("uCameraPos"),     m.Uniform("uFogColor"),     m.Uniform("uFogDensity"),
          m.Uniform("uShadowOn"),      m.Uniform("uShadowTexel"),  m.Uniform("uShadowMap")};
    shadowLightWorld = shadowProgram.Uniform("uLightWorld");
    su = {skyProgram.Uniform("uInvViewProj"), skyProgram.Uniform("uCameraPos"),
          skyProgram.Uniform("uZenith"), skyProgram.Uniform("uHorizon"),
          skyProgram.Uniform("uGround")};
    spriteViewProj = spriteProgram.Uniform("uViewProj");
    spriteTexture = spriteProgram.Uniform("uTexture");

    glGenVertexArrays(1, &emptyVao);
    glGenVertexArrays(1, &spriteVao);
    glGenBuffers(1, &spriteVbo);
    glBindVertexArray(spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
    const auto offset = [](std::size_t bytes) { return reinterpret_cast<const void*>(bytes); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), offset(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), offset(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SpriteVertex), offset(20));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), offset(24));
    glBindVertexArray(0);

    // Depth texture compared in the shader (sampler2DShadow) with linear filtering: 2x2 PCF.
    glGenTextures(1, &shadowTex);
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, desc.shadowMapSize, desc.shadowMapSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = "the shadow map framebuffer is incomplete";
        return false;
    }

    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTex);
    glBindTexture(GL_TEXTURE_2D, whiteTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);

    glGenTextures(1, &atlasTex);
    glBindTexture(GL_TEXTURE_2D, atlasTex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.Size(), atlas.Size(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas.Pixels());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    int y0, y1;
    atlas.TakeDirtyRows(y0, y1);
    glBindTexture(GL_TEXTURE_2D, 0);
    return glGetError() == GL_NO_ERROR || (error = "GL error during set-up", false);
}

bool Renderer::Impl::Upload(GpuMesh& mesh, const MeshData& data) {
    const std::size_t n = data.VertexCount();
    if (data.normals.size() != n || data.colors.size() != n) {
        Log::Warning(
            "Renderer: mesh refused, its position, normal and colour streams differ in "
            "length");
        return false;
    }
    if (data.IndexCount() % 3 != 0) {
        Log::Warning("Renderer: mesh refused, its index count is not a multiple of 3");
        return false;
    }
    for (std::size_t i = 0; i < data.IndexCount(); ++i) {
        if (data.Index(i) >= n) {
            Log::Warning("Renderer: mesh refused, an index points past its vertices");
            return false;
        }
    }
    // Colours go up as normalised bytes: a third of the float size, and vertex colours are 0..1.
    std::vector<std::uint8_t> colors(n * 4);
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec4& c = data.colors[i];
        colors[i * 4] = ToByte(c.r);
        colors[i * 4 + 1] = ToByte(c.g);
        colors[i * 4 + 2] = ToByte(c.b);
        colors[i * 4 + 3] = ToByte(c.a);
    }
    if (!mesh.vao) {
        glGenVertexArrays(1, &mesh.vao);
        glGenBuffers(1, &mesh.vbo);
        glGenBuffers(1, &mesh.ibo);
    }
    const std::size_t posBytes = n * sizeof(glm::vec3);
    const std::size_t colBytes = n * 4;
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(posBytes * 2 + colBytes), nullptr,
                 GL_STATIC_DRAW);
    if (n > 0) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(posBytes),
                        data.positions.data());
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(posBytes),
                        static_cast<GLsizeiptr>(posBytes), data.normals.data());
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(posBytes * 2),
                        static_cast<GLsizeiptr>(colBytes), colors.data());
    }
    const auto offset = [](std::size_t bytes) { return reinterpret_cast<const void*>(bytes); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, offset(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 0, offset(posBytes));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, offset(posBytes * 2));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
    if (data.indexFormat == IndexFormat::UInt16) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.indices16.size() * sizeof(std::uint16_t)),
                     data.indices16.data(), GL_STATIC_DRAW);
        mesh.indexType = GL_UNSIGNED_SHORT;
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.indices32.size() * sizeof(std::uint32_t)),
                     data.indices32.data(), GL_STATIC_DRAW);
        mesh.indexType = GL_UNSIGNED_INT;
    }
    glBindVertexArray(0);
    mesh.indexCount = static_cast<GLsizei>(data.IndexCount());
    mesh.id = data.id;
    if (n > 0) {
        glm::vec3 lo = data.positions[0], hi = data.positions[0];
        for (const glm::vec3& p : data.positions) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        mesh.bounds = {(lo + hi) * 0.5f, hi - lo};
    } else {
        mesh.bounds = {};
    }
    ++meshUploads;
    return true;
}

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

void Renderer::Impl::Draw(const RenderFrame& frame, GLuint fbo, glm::ivec2 size,
                          FrameStats& stats) {
    stats = {};
    if (size.x <= 0 || size.y <= 0) return;
    const Camera& cam = frame.camera;
    const Environment& env = frame.environment;
    const glm::vec2 viewport(size);
    const glm::mat4 viewProj = cam.ViewProjection(viewport);
    const Frustum frustum = FrustumOf(viewProj);
    const glm::vec3 lightDir = glm::length(env.lightDirection) > 1e-6f
                                   ? glm::normalize(env.lightDirection)
                                   : glm::vec3(0, -1, 0);
    atlas.BeginFrame();

    // Which meshes are live and visible; casters for the shadow map.
    struct Visible {
        const GpuMesh* mesh;
        const MeshItem* item;
        WorldBox box;
        bool inView;
    };
    std::vector<Visible> items;
    items.reserve(frame.meshes.size());
    for (const MeshItem& item : frame.meshes) {
        const GpuMesh* mesh = meshes.Get(item.mesh);
        if (mesh == nullptr || mesh->indexCount == 0) continue;
        const WorldBox box = Transform(mesh->bounds, item.world);
        const bool inView = !Outside(frustum, box);
        if (!inView) ++stats.meshesCulled;
        items.push_back({mesh, &item, box, inView});
    }

    // ---- CPU geometry for every sprite-like thing, uploaded in one buffer.
    std::vector<SpriteVertex> verts;
    const glm::vec3 camRight = cam.Right(), camUp = cam.Up(), camFwd = cam.Forward();
    for (const LineItem& l : frame.lines) {
        if (l.width > 0) continue;
        verts.push_back(Vertex(l.from, {0, 0}, l.color, kPlain));
        verts.push_back(Vertex(l.to, {0, 0}, l.color, kPlain));
    }
    const std::size_t thinCount = verts.size();
    for (const LineItem& l : frame.lines) {
        if (l.width <= 0) continue;
        const glm::vec3 dir = l.to - l.from;
        const glm::vec3 mid = (l.from + l.to) * 0.5f;
        glm::vec3 side = glm::cross(dir, mid - cam.position);
        if (glm::dot(side, side) < 1e-12f) side = camRight;
        side = glm::normalize(side) * (l.width * 0.5f);
        PushQuad(verts, l.from - side, l.from + side, l.to + side, l.to - side, {0, 0}, {1, 1},
                 l.color, kPlain);
    }
    for (const BarItem& b : frame.bars) {
        const glm::vec3 r = camRight * (b.size.x * 0.5f), u = camUp * (b.size.y * 0.5f);
        const glm::vec3 p = b.position;
        PushQuad(verts, p - r + u, p + r + u, p + r - u, p - r - u, {0, 0}, {1, 1}, b.backColor,
                 kPlain);
        const float fill = std::clamp(b.fill, 0.0f, 1.0f);
        if (fill > 0) {
            // Nudged towards the camera so the fill never fights the back quad for depth.
            const glm::vec3 q = p - camFwd * (0.002f * glm::distance(p, cam.position) + 0.001f);
            const glm::vec3 left = q - r, rightEdge = q - r + r * (2.0f * fill);
            PushQuad(verts, left + u, rightEdge + u, rightEdge - u, left - u, {0, 0}, {1, 1},
                     b.fillColor, kPlain);
        }
    }
    for (const ParticleItem& p : frame.particles) {
        const glm::vec3 r = camRight * (p.size * 0.5f), u = camUp * (p.size * 0.5f);
        PushQuad(verts, p.position - r + u, p.position + r + u, p.position + r - u,
                 p.position - r - u, {0, 0}, {1, 1}, p.color, kDisc);
    }
    for (const Text3DItem& t : frame.texts) {
        FontSlot* slot = FontFor(t.font);
        if (slot == nullptr) continue;
        TextStyle style;
        style.size = kWorldGlyphPixels;
        style.color = t.color;
        style.richText = t.richText;
        style.align = TextAlign::Center;
        const TextLayout layout = LayoutText(*slot->font, t.text, style);
        const float scale = t.height / kWorldGlyphPixels;
        const glm::vec3 origin = t.position - camRight * (layout.size.x * 0.5f * scale) +
                                 camUp * (layout.size.y * 0.5f * scale);
        AppendText(verts, *slot->font, slot->key, layout, kWorldGlyphPixels, origin, camRight,
                   -camUp, scale);
    }
    const std::size_t worldEnd = verts.size();

    // Screen items in order, batched while the texture and clip stay the same.
    struct Batch {
        std::size_t first, count;
        GLuint texture;
        std::optional<ScreenRect> clip;
    };
    std::vector<Batch> batches;
    for (const ScreenItem& item : frame.screen) {
        const std::size_t start = verts.size();
        GLuint texture = 0;  // 0: does not sample, joins any batch
        const std::optional<ScreenRect>* clip = nullptr;
        if (const auto* q = std::get_if<ScreenQuad>(&item)) {
            if (q->texture) {
                const GpuTexture* tex = textures.Get(q->texture);
                if (tex == nullptr) continue;
                texture = tex->id;
            }
            AppendScreenQuad(verts, *q);
            clip = &q->clip;
        } else {
            const auto& t = std::get<ScreenText>(item);
            FontSlot* slot = FontFor(t.font);
            if (slot == nullptr) continue;
            const TextLayout layout = LayoutText(*slot->font, t.text, t.style);
            AppendText(verts, *slot->font, slot->key, layout, t.style.size, {t.position, 0.0f},
                       {1, 0, 0}, {0, 1, 0}, 1.0f);
            texture = atlasTex;
            clip = &t.clip;
        }
        const std::size_t count = verts.size() - start;
        if (count == 0) continue;
        if (!batches.empty() && batches.back().clip == *clip &&
            (texture == 0 || batches.back().texture == 0 || batches.back().texture == texture)) {
            batches.back().count += count;
            if (texture != 0) batches.back().texture = texture;
        } else {
            batches.push_back({start, count, texture, *clip});
        }
    }

    // ---- GL: glyph rows, vertex upload.
    int y0, y1;
    if (atlas.TakeDirtyRows(y0, y1)) {
        glBindTexture(GL_TEXTURE_2D, atlasTex);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, atlas.Size(), y1 - y0, GL_RED, GL_UNSIGNED_BYTE,
                        atlas.Pixels() + static_cast<std::size_t>(y0) * atlas.Size());
    }
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
    const std::size_t bytes = verts.size() * sizeof(SpriteVertex);
    if (bytes > spriteCapacity) {
        spriteCapacity = std::max<std::size_t>(bytes, 64 * 1024) * 3 / 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(spriteCapacity), nullptr,
                     GL_STREAM_DRAW);
    }
    if (bytes > 0)
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), verts.data());

    // ---- Shadow pass: an orthographic light box around the casters, or around the part of the
    // view within shadowDistance when the casters spread further.
    glm::mat4 lightViewProj(1.0f);
    const bool shadows = env.shadows && !items.empty();
    if (shadows) {
        glm::vec3 lo(1e30f), hi(-1e30f);
        for (const Visible& v : items) {
            if (!v.item->castShadow) continue;
            lo = glm::min(lo, v.box.center - v.box.extent);
            hi = glm::max(hi, v.box.center + v.box.extent);
        }
        glm::vec3 centre = (lo + hi) * 0.5f;
        float radius = glm::length(hi - lo) * 0.5f;
        const float focus = std::max(env.shadowDistance, 1.0f) * 0.5f;
        if (!(radius <= focus)) {
            centre = cam.position + camFwd * focus;
            radius = focus;
        }
        radius = std::max(radius, 0.5f);
        const glm::vec3 up = std::abs(lightDir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        const glm::mat4 lightView = glm::lookAtLH(centre - lightDir * (radius * 2.0f), centre, up);
        lightViewProj =
            glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, radius * 4.0f) * lightView;
        const Frustum lightFrustum = FrustumOf(lightViewProj);

        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glViewport(0, 0, desc.shadowMapSize, desc.shadowMapSize);
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LEQUAL);
        glClear(GL_DEPTH_BUFFER_BIT);
        // Two-sided casting: thin or open voxel pieces still shadow.
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 2.0f);
        glUseProgram(shadowProgram.Id());
        for (const Visible& v : items) {
            if (!v.item->castShadow || Outside(lightFrustum, v.box)) continue;
            const glm::mat4 m = lightViewProj * v.item->world;
            glUniformMatrix4fv(shadowLightWorld, 1, GL_FALSE, glm::value_ptr(m));
            glBindVertexArray(v.mesh->vao);
            glDrawElements(GL_TRIANGLES, v.mesh->indexCount, v.mesh->indexType, nullptr);
            ++stats.shadowDrawCalls;
            stats.shadowTriangles += v.mesh->indexCount / 3;
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    // ---- Main pass.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(env.skyHorizon.r, env.skyHorizon.g, env.skyHorizon.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_BLEND);
    // Opaque meshes front to back, so hidden fragments fail the depth test before shading;
    // see-through ones (tint alpha below 1) after the sky, back to front.
    std::vector<const Visible*> order, translucent;
    order.reserve(items.size());
    for (const Visible& v : items)
        if (v.inView) (v.item->tint.a < 1.0f ? translucent : order).push_back(&v);
    const auto depthOf = [&](const Visible* v) {
        return glm::dot(v->box.center - cam.position, camFwd);
    };
    std::sort(order.begin(), order.end(),
              [&](const Visible* a, const Visible* b) { return depthOf(a) < depthOf(b); });
    std::sort(translucent.begin(), translucent.end(),
              [&](const Visible* a, const Visible* b) { return depthOf(a) > depthOf(b); });

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Left-handed world seen through a left-handed projection: outward faces wind clockwise.
    glFrontFace(GL_CW);
    glUseProgram(meshProgram.Id());
    glUniformMatrix4fv(mu.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(mu.lightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
    glUniform3fv(mu.lightDir, 1, glm::value_ptr(lightDir));
    glUniform3fv(mu.lightColor, 1, glm::value_ptr(Rgb(env.lightColor) * env.lightIntensity));
    glUniform3fv(mu.ambientSky, 1, glm::value_ptr(Rgb(env.ambientSky)));
    glUniform3fv(mu.ambientGround, 1, glm::value_ptr(Rgb(env.ambientGround)));
    glUniform3fv(mu.cameraPos, 1, glm::value_ptr(cam.position));
    glUniform3fv(mu.fogColor, 1, glm::value_ptr(Rgb(env.skyHorizon)));
    glUniform1f(mu.fogDensity, env.fogDensity);
    glUniform1f(mu.shadowOn, shadows ? 1.0f : 0.0f);
    const float texel = 1.0f / static_cast<float>(desc.shadowMapSize);
    glUniform2f(mu.shadowTexel, texel, texel);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    glUniform1i(mu.shadowMap, 0);
    const auto drawMeshes = [&](const std::vector<const Visible*>& list) {
        for (const Visible* v : list) {
            const glm::mat4& world = v->item->world;
            const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(world)));
            glUniformMatrix4fv(mu.world, 1, GL_FALSE, glm::value_ptr(world));
            glUniformMatrix3fv(mu.normalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
            const Color& t = v->item->tint;
            glUniform4f(mu.tint, t.r, t.g, t.b, t.a);
            glBindVertexArray(v->mesh->vao);
            glDrawElements(GL_TRIANGLES, v->mesh->indexCount, v->mesh->indexType, nullptr);
            ++stats.drawCalls;
            ++stats.meshesDrawn;
            stats.triangles += v->mesh->indexCount / 3;
        }
    };
    drawMeshes(order);

    // Sky last among the opaque things: only pixels no mesh covered run its shader.
    if (env.drawSky) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glUseProgram(skyProgram.Id());
        const glm::mat4 inv = glm::inverse(viewProj);
        glUniformMatrix4fv(su.invViewProj, 1, GL_FALSE, glm::value_ptr(inv));
        glUniform3fv(su.cameraPos, 1, glm::value_ptr(cam.position));
        glUniform3fv(su.zenith, 1, glm::value_ptr(Rgb(env.skyZenith)));
        glUniform3fv(su.horizon, 1, glm::value_ptr(Rgb(env.skyHorizon)));
        glUniform3fv(su.ground, 1, glm::value_ptr(Rgb(env.skyGround)));
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.drawCalls;
        ++stats.triangles;
        glDepthMask(GL_TRUE);
    }

    if (!translucent.empty()) {
        glEnable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glUseProgram(meshProgram.Id());
        glBindTexture(GL_TEXTURE_2D, shadowTex);
        drawMeshes(translucent);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    // ---- World sprites: thin lines, ribbons, bars, particles, 3D texts.
    glDisable(GL_CULL_FACE);
    glUseProgram(spriteProgram.Id());
    glUniformMatrix4fv(spriteViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform1i(spriteTexture, 0);
    glBindTexture(GL_TEXTURE_2D, atlasTex);
    glBindVertexArray(spriteVao);
    if (thinCount > 0) {
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(thinCount));
        ++stats.drawCalls;
    }
    if (worldEnd > thinCount) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(thinCount),
                     static_cast<GLsizei>(worldEnd - thinCount));
        ++stats.drawCalls;
        stats.triangles += static_cast<std::int64_t>((worldEnd - thinCount) / 3);
        glDepthMask(GL_TRUE);
    }

    // ---- Screen space, pixels from the top-left.
    if (!batches.empty()) {
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        const glm::mat4 ortho = glm::ortho(0.0f, viewport.x, viewport.y, 0.0f, -1.0f, 1.0f);
        glUniformMatrix4fv(spriteViewProj, 1, GL_FALSE, glm::value_ptr(ortho));
        for (const Batch& b : batches) {
            if (b.clip) {
                glEnable(GL_SCISSOR_TEST);
                const ScreenRect& c = *b.clip;
                glScissor(static_cast<GLint>(std::floor(c.x)),
                          static_cast<GLint>(std::floor(viewport.y - (c.y + c.height))),
                          static_cast<GLsizei>(std::max(0.0f, std::ceil(c.width))),
                          static_cast<GLsizei>(std::max(0.0f, std::ceil(c.height))));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            glBindTexture(GL_TEXTURE_2D, b.texture ? b.texture : whiteTex);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
            ++stats.drawCalls;
            ++stats.screenDrawCalls;
            stats.triangles += static_cast<std::int64_t>(b.count / 3);
        }
        glDisable(GL_SCISSOR_TEST);
    }
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    stats.drawCalls += stats.shadowDrawCalls;
    stats.triangles += stats.shadowTriangles;
}

// ---------------------------------------------------------------------------------------------

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
}
Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::Create(const RendererDesc& desc) {
    if (SDL_GL_GetCurrentContext() == nullptr) {
        Log::Error("Renderer: there is no current OpenGL context (open a Window first)");
        return nullptr;
    }
    auto impl = std::make_unique<Impl>(desc);
    std::string error;
    if (!impl->Init(error)) {
        Log::Error("Renderer: set-up failed: " + error);
        return nullptr;
    }
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

bool Renderer::IsGles() const {
    return impl_->gles;
}

MeshHandle Renderer::CreateMesh(const MeshData& data) {
    GpuMesh mesh;
    if (!impl_->Upload(mesh, data)) {
        if (mesh.vao) {
            glDeleteVertexArrays(1, &mesh.vao);
            glDeleteBuffers(1, &mesh.vbo);
            glDeleteBuffers(1, &mesh.ibo);
        }
        return {};
    }
    return impl_->meshes.Add(mesh);
}

bool Renderer::UpdateMesh(MeshHandle handle, const MeshData& data) {
    GpuMesh* mesh = impl_->meshes.Get(handle);
    if (mesh == nullptr) {
        Log::Warning("Renderer: UpdateMesh with a released mesh handle");
        return false;
    }
    if (mesh->id == data.id) return false;
    return impl_->Upload(*mesh, data);
}

void Renderer::ReleaseMesh(MeshHandle handle) {
    if (auto mesh = impl_->meshes.Remove(handle)) {
        glDeleteVertexArrays(1, &mesh->vao);
        glDeleteBuffers(1, &mesh->vbo);
        glDeleteBuffers(1, &mesh->ibo);
    }
}

bool Renderer::IsAlive(MeshHandle handle) const {
    return impl_->meshes.Get(handle) != nullptr;
}

Bounds Renderer::MeshBounds(MeshHandle handle) const {
    const GpuMesh* mesh = impl_->meshes.Get(handle);
    return mesh ? mesh->bounds : Bounds{};
}

TextureHandle Renderer::CreateTexture(const Image& image) {
    if (image.Empty() ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        Log::Warning("Renderer: texture refused, the image is empty or its size is wrong");
        return {};
    }
    GpuTexture tex{0, image.width, image.height};
    glGenTextures(1, &tex.id);
    glBindTexture(GL_TEXTURE_2D, tex.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return impl_->textures.Add(tex);
}

TextureHandle Renderer::LoadTexture(const std::string& path) {
    std::optional<Image> image = Image::Load(path);
    return image ? CreateTexture(*image) : TextureHandle{};
}

void Renderer::ReleaseTexture(TextureHandle handle) {
    if (auto tex = impl_->textures.Remove(handle)) glDeleteTextures(1, &tex->id);
}

bool Renderer::IsAlive(TextureHandle handle) const {
    return impl_->textures.Get(handle) != nullptr;
}

glm::ivec2 Renderer::TextureSize(TextureHandle handle) const {
    const GpuTexture* tex = impl_->textures.Get(handle);
    return tex ? glm::ivec2(tex->width, tex->height) : glm::ivec2(0);
}

FontHandle Renderer::LoadFont(const std::string& path, int faceIndex) {
    auto font = Font::Load(path, faceIndex);
    if (!font) return {};
    return impl_->fonts.Add(FontSlot{std::move(font), impl_->nextFontKey++});
}

void Renderer::ReleaseFont(FontHandle handle) {
    if (handle == impl_->defaultFont) return;
    impl_->fonts.Remove(handle);
}

const Font* Renderer::GetFont(FontHandle handle) {
    FontSlot* slot = impl_->FontFor(handle);
    return slot ? slot->font.get() : nullptr;
}

glm::vec2 Renderer::MeasureText(std::string_view text, const TextStyle& style, FontHandle font) {
    const Font* f = GetFont(font);
    return f ? engine::MeasureText(*f, text, style) : glm::vec2(0.0f);
}

RenderTargetHandle Renderer::CreateRenderTarget(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Warning("Renderer: a render target needs a positive size");
        return {};
    }
    GpuTarget t{0, 0, 0, width, height};
    glGenFramebuffers(1, &t.fbo);
    glGenRenderbuffers(1, &t.color);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              t.depth);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Warning("Renderer: the render target framebuffer is incomplete");
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteRenderbuffers(1, &t.color);
        glDeleteRenderbuffers(1, &t.depth);
        return {};
    }
    return impl_->targets.Add(t);
}

void Renderer::ReleaseRenderTarget(RenderTargetHandle handle) {
    if (auto t = impl_->targets.Remove(handle)) {
        glDeleteFramebuffers(1, &t->fbo);
        glDeleteRenderbuffers(1, &t->color);
        glDeleteRenderbuffers(1, &t->depth);
    }
}

glm::ivec2 Renderer::TargetSize(RenderTargetHandle handle) const {
    const GpuTarget* t = impl_->targets.Get(handle);
    return t ? glm::ivec2(t->width, t->height) : glm::ivec2(0);
}

void Renderer::Render(const RenderFrame& frame, glm::ivec2 windowSize) {
    const auto start = std::chrono::steady_clock::now();
    impl_->lastWindowSize = windowSize;
    impl_->Draw(frame, 0, windowSize, stats_);
    stats_.cpuMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void Renderer::Render(const RenderFrame& frame, RenderTargetHandle target) {
    const GpuTarget* t = impl_->targets.Get(target);
    if (t == nullptr) {
        Log::Warning("Renderer: Render into a released render target");
        stats_ = {};
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    impl_->Draw(frame, t->fbo, {t->width, t->height}, stats_);
    stats_.cpuMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

Image Renderer::ReadPixels(RenderTargetHandle target) {
    GLuint fbo = 0;
    glm::ivec2 size = impl_->lastWindowSize;
    if (target) {
        const GpuTarget* t = impl_->targets.Get(target);
        if (t == nullptr) {
            Log::Warning("Renderer: ReadPixels from a released render target");
            return {};
        }
        fbo = t->fbo;
        size = {t->width, t->height};
    }
    Image image;
    if (size.x <= 0 || size.y <= 0) return image;
    image.width = size.x;
    image.height = size.y;
    image.rgba.resize(static_cast<std::size_t>(size.x) * size.y * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    image.FlipRows();
    return image;
}

ResourceStats Renderer::Resources() const {
    ResourceStats s;
    s.meshUploads = impl_->meshUploads;
    s.meshes = impl_->meshes.LiveCount();
    s.textures = impl_->textures.LiveCount();
    s.renderTargets = impl_->targets.LiveCount();
    s.atlasGlyphs = impl_->atlas.GlyphCount();
    return s;
}

}  // namespace engine
