/*
 * Implements the renderer's public calls: it creates and frees GL objects, keeps them in handle
 * pools inside Impl, and passes whole frames to Impl::Draw. Callers hold only handles, and each
 * use looks the handle up again, so a stale one gives a null, zero or empty result instead of
 * reaching a deleted GL object. The GL work needs the context current on the calling thread;
 * Create checks for it once and later calls rely on it. Rendering to the window also records its
 * size, which a later window readback depends on.
 */
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>

#include "engine/base/Log.h"
#include "engine/render/RendererState.h"

namespace engine {

using namespace renderer_detail;

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
}
// Defaulted here and not in the header, because unique_ptr can delete Impl only where its full
// definition is visible.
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
    // The constructor is private, so make_unique could not call it.
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

bool Renderer::IsGles() const {
    return impl_->gles;
}

MeshHandle Renderer::CreateMesh(const MeshData& data) {
    GpuMesh mesh;
    if (!impl_->Upload(mesh, data)) {
        // Upload can fail before or after the GL objects exist; a non-zero vertex array name shows
        // that there is something to free. The mesh never entered the pool, so nobody else would
        // delete it.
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
    // An equal id means the content is already on the GPU. The result is false here as well, so
    // false alone does not signal a failure; true means an upload took place.
    if (mesh->id == data.id) return false;
    return impl_->Upload(*mesh, data);
}

void Renderer::ReleaseMesh(MeshHandle handle) {
    // Remove hands back the record once and yields nothing for a stale handle, so a second release
    // cannot delete GL names that may since have been reused.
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
    // The byte count must match exactly, since GL reads the buffer by the given dimensions: a 4 x
    // 2 image needs 4 * 2 * 4 = 32 bytes, and a shorter buffer would be read past its end. The
    // cast makes the product std::size_t, avoiding int overflow on large pictures.
    if (image.Empty() ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        Log::Warning("Renderer: texture refused, the image is empty or its size is wrong");
        return {};
    }
    GpuTexture tex{0, image.width, image.height};
    glGenTextures(1, &tex.id);
    glBindTexture(GL_TEXTURE_2D, tex.id);
    // Alignment is context-wide state, so it is set before the upload instead of assumed; the rows
    // are tightly packed at width * 4 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.rgba.data());
    // GL's default minifying filter expects mipmaps. Only level 0 is uploaded, so without this the
    // texture would be incomplete and not sample properly.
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
    // Each load takes a fresh key, even for the same path, so a new font never shares the key of a
    // released one.
    return impl_->fonts.Add(FontSlot{std::move(font), impl_->nextFontKey++});
}

void Renderer::ReleaseFont(FontHandle handle) {
    // Null handles fall back to the default font, so a request to release it is ignored.
    if (handle == impl_->defaultFont) return;
    impl_->fonts.Remove(handle);
}

const Font* Renderer::GetFont(FontHandle handle) {
    FontSlot* slot = impl_->FontFor(handle);
    return slot ? slot->font.get() : nullptr;
}

glm::vec2 Renderer::MeasureText(std::string_view text, const TextStyle& style, FontHandle font) {
    const Font* f = GetFont(font);
    // The engine:: prefix is needed because this member hides the free function of the same name.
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
    // Depth and stencil share one packed renderbuffer, attached at the combined point.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              t.depth);
    // The check reads whichever framebuffer is bound, so it has to come before the unbind below.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Warning("Renderer: the render target framebuffer is incomplete");
        // The target is not in the pool yet, so a failed one must free its three objects here.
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

void Renderer::SetInstancing(bool on) {
    impl_->instancing = on;
}

void Renderer::Render(const RenderFrame& frame, glm::ivec2 windowSize) {
    const auto start = std::chrono::steady_clock::now();
    // Kept for ReadPixels, which has no other source for the window's size when given a null
    // handle.
    impl_->lastWindowSize = windowSize;
    // Framebuffer 0 is the one the window system provides.
    impl_->Draw(frame, 0, windowSize, stats_);
    // Written after Draw, which is given the same stats to fill. The time covers issuing the GL
    // calls; the GPU may finish them later.
    stats_.cpuMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void Renderer::Render(const RenderFrame& frame, RenderTargetHandle target) {
    const GpuTarget* t = impl_->targets.Get(target);
    if (t == nullptr) {
        Log::Warning("Renderer: Render into a released render target");
        // Cleared so that LastFrameStats does not go on reporting an earlier frame.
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
    // Without a positive size there is nothing to read, and the caller gets an empty image.
    if (size.x <= 0 || size.y <= 0) return image;
    image.width = size.x;
    image.height = size.y;
    image.rgba.resize(static_cast<std::size_t>(size.x) * size.y * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // glReadPixels returns the bottom row first, while images here keep the top row first.
    image.FlipRows();
    return image;
}

ResourceStats Renderer::Resources() const {
    ResourceStats s;
    // This is a running total that re-uploads also raise, whereas the pool counts below cover only
    // what is alive now: one mesh uploaded and then updated twice gives 3 uploads and 1 mesh.
    s.meshUploads = impl_->meshUploads;
    s.meshes = impl_->meshes.LiveCount();
    s.textures = impl_->textures.LiveCount();
    s.renderTargets = impl_->targets.LiveCount();
    s.atlasGlyphs = impl_->atlas.GlyphCount();
    return s;
}

}  // namespace engine
