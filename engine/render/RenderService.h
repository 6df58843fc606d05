#pragma once
// The scene's bridge to the Renderer: an engine service that owns the Window and the Renderer
// (either may be missing) and fills Engine::Slots().draw. Each frame it builds one RenderFrame
// from the active view components of the scene (meshes, the active camera, the light, lines,
// particle bursts, bars, 3D texts), lets the frame contributors (the UI toolkit, overlays) append
// their items, then draws it into the window or into its offscreen target.
//
// Without a renderer the frame is still built (tests read it through LastFrame()) and nothing
// is drawn; without the service at all every view component does nothing.
//
//   auto& render = engine::RenderService::Install(engine, std::move(window), std::move(renderer));
//   render.SetOffscreen({1280, 720});           // headless screenshots
//   int id = render.AddContributor([](engine::RenderFrame& f, glm::ivec2 viewport) { ... });

#include <SDL.h>

#include <functional>
#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace engine {

class Engine;
class CameraView;

/// Appends items to the frame after the scene's views; `viewport` is the drawing size in pixels.
using FrameContributor = std::function<void(RenderFrame& frame, glm::ivec2 viewport)>;
using ResizeListener = std::function<void(int width, int height)>;
using EventListener = std::function<void(const SDL_Event& event)>;

class RenderService {
public:
    /// Creates the service, sets it on the engine and fills Slots().draw. Both pointers may be
    /// null (headless: frames are built but not drawn). A renderer needs its window's context.
    static RenderService& Install(Engine& engine, std::unique_ptr<Window> window = nullptr,
                                  std::unique_ptr<Renderer> renderer = nullptr);
    /// The engine's render service, or null.
    static RenderService* Of(const Engine& engine);

    RenderService(Engine& engine, std::unique_ptr<Window> window,
                  std::unique_ptr<Renderer> renderer);
    ~RenderService();
    RenderService(const RenderService&) = delete;
    RenderService& operator=(const RenderService&) = delete;

    Window* GetWindow() const { return window_.get(); }
    Renderer* GetRenderer() const { return renderer_.get(); }

    /// Draws into an offscreen target of `size` pixels instead of the window (headless runs,
    /// screenshots). False (with a warning) without a renderer.
    bool SetOffscreen(glm::ivec2 size);
    bool Offscreen() const { return !target_.IsNull(); }
    /// Pixels of the last frame drawn into the offscreen target; empty when nothing was drawn
    /// offscreen yet (a window's back buffer is gone once presented).
    Image ReadLastFrame();

    /// Drawing size: the offscreen target, else the window, else the size set below (default
    /// 1280 x 720) so headless game code still gets screen points and rays.
    glm::ivec2 ViewportSize() const;
    void SetViewportSize(glm::ivec2 size) { viewport_ = size; }

    /// Items appended after the scene's views, in the order they were added. Returns an id.
    int AddContributor(FrameContributor contributor);
    void RemoveContributor(int id);
    /// Called with the new drawable size when the window is resized. Returns an id.
    int AddResizeListener(ResizeListener listener);
    void RemoveResizeListener(int id);
    /// Every SDL event read by PumpEvents, in order. Returns an id.
    int AddEventListener(EventListener listener);
    void RemoveEventListener(int id);
    /// Reads the window's events (resizes handled, every event sent to the listeners). False
    /// once a quit was asked for; true without a window.
    bool PumpEvents();

    /// The active camera (CameraView::Main): the CameraDirector's choice, else the active,
    /// enabled CameraView of the highest priority; null when there is none.
    CameraView* MainCamera() const;
    /// Ray from the active camera through a screen pixel (top-left origin) of the viewport;
    /// nullopt without a main camera.
    std::optional<Ray> ScreenPointToRay(glm::vec2 screen) const;

    /// Fills `frame` from the scene's views and the contributors (what the draw slot does
    /// before drawing).
    void BuildFrame(RenderFrame& frame);
    /// The draw slot: builds the frame, draws it (when there is a renderer) and presents the
    /// window (when drawing into it).
    void Draw();
    /// The frame built by the last Draw().
    const RenderFrame& LastFrame() const { return frame_; }
    /// Frames drawn by the renderer so far.
    std::uint64_t FramesDrawn() const { return framesDrawn_; }

    /// Mesh uploads shared by the views that show one MeshData block (copies of a template,
    /// single debris cubes), so the renderer can draw them in one instanced call. Acquire
    /// uploads the block the first time (null when the renderer refuses it or there is none)
    /// and counts a user after that; Release drops one user of `data` and releases the upload
    /// with the last. Rekey lets a view that is the only user of its upload move it to a new
    /// block in place (Renderer::UpdateMesh: no upload for an equal id, the old content kept
    /// when the new one is refused); false when the upload is shared or the new block already
    /// has one, and then nothing changed. Blocks are told apart by address and id.
    MeshHandle AcquireMesh(const MeshData& data);
    void ReleaseMesh(const MeshData* data, std::uint64_t id);
    bool RekeyMesh(const MeshData* data, std::uint64_t id, const MeshData& to);

private:
    struct SharedUpload {
        MeshHandle handle;
        int users = 0;
    };
    using UploadKey = std::pair<const MeshData*, std::uint64_t>;
    std::map<UploadKey, SharedUpload> uploads_;

    template <class F>
    struct Entry {
        int id;
        F callback;
    };

    Engine& engine_;
    // Declared after the window so it is destroyed first, while the context still exists.
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    RenderTargetHandle target_{};
    glm::ivec2 targetSize_{0, 0};
    glm::ivec2 viewport_{1280, 720};
    RenderFrame frame_;
    std::vector<Entry<FrameContributor>> contributors_;
    std::vector<Entry<ResizeListener>> resizeListeners_;
    std::vector<Entry<EventListener>> eventListeners_;
    int nextId_ = 1;
    std::uint64_t framesDrawn_ = 0;
};

}  // namespace engine
