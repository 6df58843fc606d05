// Renderer set-up and mesh upload: shader programs, the sprite buffer, the shadow map, the
// white and glyph textures.
#include <epoxy/gl.h>

#include "engine/base/Log.h"
#include "engine/render/RendererState.h"

namespace engine {

using namespace renderer_detail;

namespace {

#include "engine/render/Shaders.inl"

}  // namespace

// The context that owns these objects must be current here. Meshes, textures and targets still
// held in the pools are freed along with the renderer's own objects. GL ignores the name 0 in its
// delete calls, so a member that is zero does no harm.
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
    glDeleteBuffers(1, &instanceVbo);
    glDeleteFramebuffers(1, &shadowFbo);
    glDeleteTextures(1, &shadowTex);
    glDeleteTextures(1, &whiteTex);
    glDeleteTextures(1, &atlasTex);
}

// Needs a current GL context. It returns false with a reason in error at the first step that
// fails, and leaves what was created by then to the destructor.
bool Renderer::Impl::Init(std::string& error) {
    gles = !epoxy_is_desktop_gl();
    // The chain stops at the first program that does not build, so error describes that one and
    // the rest are not attempted.
    if (!meshProgram.Build(gles, "mesh", kMeshVertex, kMeshFragment, error) ||
        !shadowProgram.Build(gles, "shadow", kShadowVertex, kShadowFragment, error) ||
        !skyProgram.Build(gles, "sky", kSkyVertex, kSkyFragment, error) ||
        !spriteProgram.Build(gles, "sprite", kSpriteVertex, kSpriteFragment, error))
        return false;
    const gl::Program& m = meshProgram;
    // Filled by position, so the order here must match the order of the struct's fields. Swapping
    // two entries would still compile and send values to the wrong uniforms.
    mu = {m.Uniform("uWorld"),         m.Uniform("uNormalMatrix"), m.Uniform("uViewProj"),
          m.Uniform("uLightViewProj"), m.Uniform("uTint"),         m.Uniform("uLightDir"),
          m.Uniform("uLightColor"),    m.Uniform("uAmbientSky"),   m.Uniform("uAmbientGround"),
          m.Uniform("uCameraPos"),     m.Uniform("uFogColor"),     m.Uniform("uFogDensity"),
          m.Uniform("uShadowOn"),      m.Uniform("uShadowTexel"),  m.Uniform("uShadowMap"),
          m.Uniform("uInstanced")};
    shadowLightWorld = shadowProgram.Uniform("uLightWorld");
    shadowLightViewProj = shadowProgram.Uniform("uLightViewProj");
    shadowInstanced = shadowProgram.Uniform("uInstanced");
    glGenBuffers(1, &instanceVbo);
    su = {skyProgram.Uniform("uInvViewProj"), skyProgram.Uniform("uCameraPos"),
          skyProgram.Uniform("uZenith"), skyProgram.Uniform("uHorizon"),
          skyProgram.Uniform("uGround")};
    spriteViewProj = spriteProgram.Uniform("uViewProj");
    spriteTexture = spriteProgram.Uniform("uTexture");

    // Stays without attributes. The sky pass binds it for its buffer-less triangle.
    glGenVertexArrays(1, &emptyVao);
    glGenVertexArrays(1, &spriteVao);
    glGenBuffers(1, &spriteVbo);
    glBindVertexArray(spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
    const auto offset = [](std::size_t bytes) { return reinterpret_cast<const void*>(bytes); };
    glEnableVertexAttribArray(0);
    // The offsets mirror SpriteVertex: three floats at 0, two floats at 12, four colour bytes at
    // 20 and one float at 24. A change to that struct must be made here too. The colour bytes are
    // normalised, so 255 reaches the shader as 1.0.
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
    // There is no colour attachment, so drawing and reading colour are both turned off; some
    // desktop drivers otherwise report the framebuffer as incomplete.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Unbound before the status is looked at, so the failure path does not leave the shadow
    // framebuffer bound either.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = "the shadow map framebuffer is incomplete";
        return false;
    }

    // Bound by Draw for screen batches that have no texture of their own. A single texel is
    // already a full mipmap chain, so the texture is complete with the default filters.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTex);
    glBindTexture(GL_TEXTURE_2D, whiteTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);

    glGenTextures(1, &atlasTex);
    glBindTexture(GL_TEXTURE_2D, atlasTex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Allocates the texture at the atlas's full size; Draw later replaces only the rows that
    // changed.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.Size(), atlas.Size(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas.Pixels());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    int y0, y1;
    // The whole atlas has just been uploaded, so the pending rows are taken and dropped; otherwise
    // the first frame would send them again.
    atlas.TakeDirtyRows(y0, y1);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Catches any GL error recorded since the last glGetError call. The comma expression stores
    // the message and then yields false.
    return glGetError() == GL_NO_ERROR || (error = "GL error during set-up", false);
}

// Checks everything before it touches GL or the mesh, so refused data leaves an earlier upload
// intact and drawable. Data without vertices or indices is accepted, and Draw then skips the mesh
// because its index count is 0.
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
    // An index past the end would make the GPU read outside the vertex buffer. Checking here costs
    // one pass per upload and nothing per frame.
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
    // A mesh uploaded again keeps its object names; the glBufferData calls below give the buffers
    // new storage of the new size.
    if (!mesh.vao) {
        glGenVertexArrays(1, &mesh.vao);
        glGenBuffers(1, &mesh.vbo);
        glGenBuffers(1, &mesh.ibo);
    }
    const std::size_t posBytes = n * sizeof(glm::vec3);
    const std::size_t colBytes = n * 4;
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    // One buffer holds three blocks in a row: positions, normals, colours. With 100 vertices these
    // take 1200, 1200 and 400 bytes, so normals start at 1200 and colours at 2400.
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
    // A stride of 0 means tightly packed, which holds because each attribute has its own block.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, offset(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 0, offset(posBytes));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, offset(posBytes * 2));
    // The element buffer binding is stored in the vertex array object, so it has to be made while
    // mesh.vao is bound. Draw then binds only the array object.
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
    // Unbound so that later element buffer bindings do not change this mesh.
    glBindVertexArray(0);
    mesh.indexCount = static_cast<GLsizei>(data.IndexCount());
    mesh.id = data.id;
    if (n > 0) {
        glm::vec3 lo = data.positions[0], hi = data.positions[0];
        for (const glm::vec3& p : data.positions) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        // Stores the centre and the full size, which Transform halves for culling. Positions from
        // -1 to 3 on an axis give centre 1 and size 4.
        mesh.bounds = {(lo + hi) * 0.5f, hi - lo};
    } else {
        mesh.bounds = {};
    }
    // Counts successful uploads only, as the refusals above return earlier.
    ++meshUploads;
    return true;
}

}  // namespace engine
