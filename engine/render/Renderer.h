#pragma once
// Draws RenderFrames with OpenGL 3.3 core or OpenGL ES 3.0 (one code path, kept to what both
// have). Owns every GPU resource behind generational handles: meshes uploaded from MeshData,
// textures from PNG pictures, fonts, offscreen render targets, the shadow map and the glyph atlas.
// Game code never sees GL names. Create it after the Window, on the thread owning the context,
// and destroy it before the Window.
//
// Per frame: fill a RenderFrame, call Render() with the window size (drawing into the window) or
// with a render target (offscreen, read back with ReadPixels()), then Window::Present().

#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/MeshData.h"
#include "engine/render/Font.h"
#include "engine/render/Handle.h"
#include "engine/render/Image.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/TextLayout.h"

namespace engine {

struct RendererDesc {
    int shadowMapSize = 2048;
    int glyphAtlasSize = 2048;
    /// Loaded lazily on first text use; texts fall back to nothing (with a warning) without it.
    std::string defaultFontPath = Font::kDefaultPath;
    int defaultFontFace = 0;
};

struct ResourceStats {
    int meshUploads = 0;  ///< uploads since creation (first uploads and re-uploads)
    std::size_t meshes = 0;
    std::size_t textures = 0;
    std::size_t renderTargets = 0;
    std::size_t atlasGlyphs = 0;
};

class Renderer {
public:
    /// Needs a current GL context (Window::Create makes one). Logs an error and returns nullptr
    /// when there is none or a shader does not build.
    static std::unique_ptr<Renderer> Create(const RendererDesc& desc = {});
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Meshes. Bounds for culling are taken from the positions at upload. A mesh whose streams
    // differ in length or whose indices point past its vertices is refused with a warning.
    MeshHandle CreateMesh(const MeshData& data);
    /// Re-uploads when `data.id` differs from the id last uploaded; true when it uploaded.
    /// False (with a warning) for a stale handle or refused data; the old content then stays.
    bool UpdateMesh(MeshHandle mesh, const MeshData& data);
    void ReleaseMesh(MeshHandle mesh);
    bool IsAlive(MeshHandle mesh) const;
    /// Local-space bounds of the uploaded positions; zero bounds for a stale handle.
    Bounds MeshBounds(MeshHandle mesh) const;

    // Textures (RGBA8, linear filtering, clamped).
    TextureHandle CreateTexture(const Image& image);
    /// Loads a picture file; a null handle and a warning when it cannot.
    TextureHandle LoadTexture(const std::string& path);
    void ReleaseTexture(TextureHandle texture);
    bool IsAlive(TextureHandle texture) const;
    glm::ivec2 TextureSize(TextureHandle texture) const;

    // Fonts. A null FontHandle everywhere means the default font.
    FontHandle LoadFont(const std::string& path, int faceIndex = 0);
    void ReleaseFont(FontHandle font);
    /// The font behind a handle (the default one for null); nullptr when stale or unavailable.
    const Font* GetFont(FontHandle font = {});
    glm::vec2 MeasureText(std::string_view text, const TextStyle& style, FontHandle font = {});

    // Offscreen colour + depth targets.
    RenderTargetHandle CreateRenderTarget(int width, int height);
    void ReleaseRenderTarget(RenderTargetHandle target);
    glm::ivec2 TargetSize(RenderTargetHandle target) const;

    /// Draws the frame into the window's framebuffer of `windowSize` pixels.
    void Render(const RenderFrame& frame, glm::ivec2 windowSize);
    /// Draws the frame into an offscreen target (nothing, with a warning, for a stale handle).
    void Render(const RenderFrame& frame, RenderTargetHandle target);
    /// Pixels of a target (rows top first), or of the window framebuffer for a null handle (as
    /// last rendered, before Present()).
    Image ReadPixels(RenderTargetHandle target = {});

    /// On (the default), opaque items that share a mesh are drawn in one instanced call per
    /// mesh, in the shadow pass too; off, every item has its own call (to compare against).
    void SetInstancing(bool on);

    const FrameStats& LastFrameStats() const { return stats_; }
    ResourceStats Resources() const;
    bool IsGles() const;

private:
    struct Impl;
    explicit Renderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    FrameStats stats_;
};

}  // namespace engine
