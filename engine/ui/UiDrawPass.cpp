/*
 * Connects the UI to a Renderer: AppendTo hands the frame's screen list to UiSystem::Draw together
 * with an asset source that answers picture lookups from a cache and text measures from the
 * renderer.
 */
#include "engine/ui/UiDrawPass.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"

namespace engine {

RendererUiAssets::RendererUiAssets(Renderer& renderer, const PackagedFiles* files)
    : renderer_(renderer), files_(files) {
    // A passed `files` is kept as a pointer and must outlive this object.
    if (files_ == nullptr) {
        ownFiles_.Initialise();
        files_ = &ownFiles_;
    }
}

TextureHandle RendererUiAssets::Picture(const std::string& contentPath) {
    if (auto it = pictures_.find(contentPath); it != pictures_.end()) return it->second;
    TextureHandle texture{};
    // A file source that is not initialised, or a path that does not resolve, gives the default
    // handle without a warning.
    if (files_->IsInitialised()) {
        if (const auto path = files_->Resolve(contentPath); path && files_->Exists(contentPath)) {
            texture = renderer_.LoadTexture(path->string());
        } else if (path) {
            Log::Warning("UI: no picture " + contentPath + " in content/");
        }
    }
    pictures_[contentPath] = texture;  // failures too: warn once, not every frame
    return texture;
}

glm::vec2 RendererUiAssets::MeasureText(std::string_view text, const TextStyle& style) {
    return renderer_.MeasureText(text, style);
}

UiDrawPass::UiDrawPass(Engine& engine, Renderer& renderer, const PackagedFiles* files)
    : engine_(engine), assets_(renderer, files) {
}

void UiDrawPass::AppendTo(RenderFrame& frame) {
    UiSystem::Of(engine_).Draw(frame.screen, &assets_);
}

}  // namespace engine
