#pragma once
// Internal state of Renderer, shared by its source files: resources and set-up
// (RendererSetup.cpp), sprite and text geometry (RendererSprites.cpp), the frame passes
// (RendererDraw.cpp) and the public calls (Renderer.cpp).

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/GlProgram.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace renderer_detail {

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

// One instance: the world matrix (16 floats, column by column) and the tint (4).
constexpr int kInstanceFloats = 20;
// Attribute locations of the instance data (the matrix takes four).
constexpr GLuint kInstanceWorldAttrib = 3;
constexpr GLuint kInstanceTintAttrib = 7;

inline std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

inline SpriteVertex Vertex(const glm::vec3& p, glm::vec2 uv, const Color& c, SpriteMode mode) {
    return {p.x,         p.y,         p.z,         uv.x,        uv.y,
            ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a), static_cast<float>(mode)};
}

// Two triangles a-b-c, a-c-d.
inline void PushQuad(std::vector<SpriteVertex>& out, const glm::vec3& a, const glm::vec3& b,
                     const glm::vec3& c, const glm::vec3& d, glm::vec2 uvA, glm::vec2 uvC,
                     const Color& color, SpriteMode mode) {
    const SpriteVertex va = Vertex(a, uvA, color, mode);
    const SpriteVertex vb = Vertex(b, {uvC.x, uvA.y}, color, mode);
    const SpriteVertex vc = Vertex(c, uvC, color, mode);
    const SpriteVertex vd = Vertex(d, {uvA.x, uvC.y}, color, mode);
    out.insert(out.end(), {va, vb, vc, va, vc, vd});
}

}  // namespace renderer_detail

struct Renderer::Impl {
    RendererDesc desc;
    bool gles = false;
    HandlePool<renderer_detail::GpuMesh, MeshTag> meshes;
    HandlePool<renderer_detail::GpuTexture, TextureTag> textures;
    HandlePool<renderer_detail::GpuTarget, RenderTargetTag> targets;
    HandlePool<renderer_detail::FontSlot, FontTag> fonts;
    std::uint32_t nextFontKey = 1;
    FontHandle defaultFont;
    bool defaultFontTried = false;
    int meshUploads = 0;

    gl::Program meshProgram, shadowProgram, skyProgram, spriteProgram;
    struct {
        GLint world, normalMatrix, viewProj, lightViewProj, tint, lightDir, lightColor, ambientSky,
            ambientGround, cameraPos, fogColor, fogDensity, shadowOn, shadowTexel, shadowMap,
            instanced;
    } mu{};
    GLint shadowLightWorld = -1, shadowLightViewProj = -1, shadowInstanced = -1;
    // Items that share a mesh are drawn in one call, their matrices and tints read from this
    // buffer (kInstanceFloats floats each), refilled every frame.
    bool instancing = true;
    GLuint instanceVbo = 0;
    std::size_t instanceCapacity = 0;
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
    bool Upload(renderer_detail::GpuMesh& mesh, const MeshData& data);
    void Draw(const RenderFrame& frame, GLuint fbo, glm::ivec2 size, FrameStats& stats);
    void AppendText(std::vector<renderer_detail::SpriteVertex>& out, const Font& font,
                    std::uint32_t fontKey, const TextLayout& layout, float rasterSize,
                    const glm::vec3& origin, const glm::vec3& right, const glm::vec3& down,
                    float scale);
    void AppendScreenQuad(std::vector<renderer_detail::SpriteVertex>& out, const ScreenQuad& q);
    /// Puts `data` (kInstanceFloats floats per instance) into the instance buffer.
    void UploadInstances(const std::vector<float>& data);
    /// Binds the mesh's array object with the instance attributes reading from `firstInstance`
    /// of the instance buffer on; UnbindInstances takes them off it again.
    void BindInstances(const renderer_detail::GpuMesh& mesh, std::size_t firstInstance);
    void UnbindInstances();
    renderer_detail::FontSlot* FontFor(FontHandle handle);
};

}  // namespace engine
