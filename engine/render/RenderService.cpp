/*
 * Bridges the scene and the renderer: shares mesh uploads between views, passes window events to
 * listeners, and turns the scene into a drawn frame. Install hooks Draw into the engine's draw
 * slot, and Draw refills one kept frame through BuildFrame, then picks the offscreen target ahead
 * of the window. Mesh uploads are reference counted per block, so an Acquire needs its matching
 * Release. Window and renderer may each be null, and the methods that use them check first.
 */
#include "engine/render/RenderService.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/render/CameraView.h"
#include "engine/render/LightView.h"
#include "engine/render/SceneView.h"

namespace engine {

namespace {

// An id that matches no entry erases nothing, so removing twice is harmless. Order among the
// remaining entries is kept, which callers rely on for call order.
template <class Entries>
void RemoveById(Entries& entries, int id) {
    std::erase_if(entries, [id](const auto& entry) { return entry.id == id; });
}

}  // namespace

RenderService& RenderService::Install(Engine& engine, std::unique_ptr<Window> window,
                                      std::unique_ptr<Renderer> renderer) {
    RenderService& service = engine.SetService(
        std::make_unique<RenderService>(engine, std::move(window), std::move(renderer)));
    // The slot holds a reference into the service, so it must not be called after the engine has
    // dropped the service.
    engine.Slots().draw = [&service] { service.Draw(); };
    return service;
}

RenderService* RenderService::Of(const Engine& engine) {
    return engine.Service<RenderService>();
}

RenderService::RenderService(Engine& engine, std::unique_ptr<Window> window,
                             std::unique_ptr<Renderer> renderer)
    : engine_(engine), window_(std::move(window)), renderer_(std::move(renderer)) {
    if (window_) {
        window_->SetResizeCallback([this](int width, int height) {
            // A copy: a listener may add or remove listeners while being called.
            const auto listeners = resizeListeners_;
            for (const auto& entry : listeners)
                entry.callback(width, height);
        });
    }
}

RenderService::~RenderService() {
    // The callback captures this, so it is taken off before the members are destroyed.
    if (window_) window_->SetResizeCallback({});
    if (renderer_ && !target_.IsNull()) renderer_->ReleaseRenderTarget(target_);
}

MeshHandle RenderService::AcquireMesh(const MeshData& data) {
    if (!renderer_) return {};
    // Address and id together form the key, so a block that gets a new id in place counts as a
    // different upload.
    const UploadKey key{&data, data.id};
    const auto found = uploads_.find(key);
    if (found != uploads_.end() && renderer_->IsAlive(found->second.handle)) {
        ++found->second.users;
        return found->second.handle;
    }
    const MeshHandle handle = renderer_->CreateMesh(data);
    // A refused mesh is not recorded, so the next call with the same block tries the upload again.
    if (handle.IsNull()) return {};
    uploads_[key] = {handle, 1};
    return handle;
}

void RenderService::ReleaseMesh(const MeshData* data, std::uint64_t id) {
    const auto found = uploads_.find({data, id});
    if (found == uploads_.end()) return;
    // With three users, two releases leave the count at 1 and return here; the third brings it to
    // 0 and frees the upload.
    if (--found->second.users > 0) return;
    if (renderer_) renderer_->ReleaseMesh(found->second.handle);
    uploads_.erase(found);
}

bool RenderService::RekeyMesh(const MeshData* data, std::uint64_t id, const MeshData& to) {
    const auto found = uploads_.find({data, id});
    if (!renderer_ || found == uploads_.end() || found->second.users != 1) return false;
    const UploadKey key{&to, to.id};
    // This also stops a move onto the same block and id, because that key is the entry's own.
    if (uploads_.contains(key)) return false;
    // Copied out because erasing the entry invalidates the iterator. The handle itself stays the
    // same, so the view can go on using it.
    const SharedUpload upload = found->second;
    uploads_.erase(found);
    renderer_->UpdateMesh(upload.handle, to);
    uploads_[key] = upload;
    return true;
}

bool RenderService::SetOffscreen(glm::ivec2 size) {
    if (!renderer_) {
        Log::Warning("RenderService: no renderer, so no offscreen target");
        return false;
    }
    // The old target goes first, so after a failed creation the handle is null and drawing falls
    // back to the window.
    if (!target_.IsNull()) renderer_->ReleaseRenderTarget(target_);
    target_ = renderer_->CreateRenderTarget(size.x, size.y);
    targetSize_ = target_.IsNull() ? glm::ivec2(0) : size;
    return !target_.IsNull();
}

Image RenderService::ReadLastFrame() {
    if (!renderer_ || target_.IsNull() || framesDrawn_ == 0) return {};
    return renderer_->ReadPixels(target_);
}

glm::ivec2 RenderService::ViewportSize() const {
    if (!target_.IsNull()) return targetSize_;
    if (window_) return window_->Size();
    return viewport_;
}

int RenderService::AddContributor(FrameContributor contributor) {
    // The counter starts at 1 and is shared by contributors, resize listeners and event listeners,
    // so an id from one list matches nothing in the others.
    contributors_.push_back({nextId_, std::move(contributor)});
    return nextId_++;
}

void RenderService::RemoveContributor(int id) {
    RemoveById(contributors_, id);
}

int RenderService::AddResizeListener(ResizeListener listener) {
    resizeListeners_.push_back({nextId_, std::move(listener)});
    return nextId_++;
}

void RenderService::RemoveResizeListener(int id) {
    RemoveById(resizeListeners_, id);
}

int RenderService::AddEventListener(EventListener listener) {
    eventListeners_.push_back({nextId_, std::move(listener)});
    return nextId_++;
}

void RenderService::RemoveEventListener(int id) {
    RemoveById(eventListeners_, id);
}

bool RenderService::PumpEvents() {
    if (!window_) return true;
    return window_->PumpEvents([this](const SDL_Event& event) {
        // Iterating over a copy means a listener removed by an earlier one still receives the
        // current event, and one added now starts with the next.
        const auto listeners = eventListeners_;
        for (const auto& entry : listeners)
            entry.callback(event);
    });
}

CameraView* RenderService::MainCamera() const {
    return CameraView::Main(engine_);
}

std::optional<Ray> RenderService::ScreenPointToRay(glm::vec2 screen) const {
    const CameraView* camera = MainCamera();
    if (camera == nullptr) return std::nullopt;
    return camera->ScreenPointToRay(screen, glm::vec2(ViewportSize()));
}

void RenderService::BuildFrame(RenderFrame& frame) {
    frame.Clear();
    // Clear empties only the item lists, so camera and environment are reset here; otherwise a
    // scene that lost its camera or light would keep the previous frame's.
    frame.camera = Camera{};
    frame.environment = Environment{};
    if (const CameraView* camera = MainCamera()) frame.camera = camera->ToCamera();
    for (const LightView* light : engine_.FindAll<LightView>()) {
        if (!light->IsActiveAndEnabled()) continue;
        frame.environment = light->Resolved();
        // The first active light found supplies the whole environment; later ones are ignored, not
        // blended.
        break;
    }
    for (SceneView* view : engine_.FindAll<SceneView>()) {
        if (view->IsActiveAndEnabled()) view->AppendTo(frame, *this);
    }
    const glm::ivec2 viewport = ViewportSize();
    const auto contributors = contributors_;
    for (const auto& entry : contributors)
        entry.callback(frame, viewport);
}

void RenderService::Draw() {
    BuildFrame(frame_);
    if (!renderer_) return;
    if (!target_.IsNull()) {
        renderer_->Render(frame_, target_);
    } else if (window_) {
        renderer_->Render(frame_, window_->Size());
        window_->Present();
    } else {
        // A renderer with nowhere to draw leaves the frame counter unchanged.
        return;
    }
    ++framesDrawn_;
}

}  // namespace engine
