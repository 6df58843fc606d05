#pragma once
// UiDrawPass: draws the UI with the Renderer. Each frame, AppendTo adds every canvas's screen
// items (UiSystem::Draw) to the frame the app is about to render; pictures are loaded from
// content/ on first use and kept (a missing picture warns once and draws as a plain quad), and
// texts are measured with the renderer's default font.

#include <string>
#include <unordered_map>

#include "engine/render/Renderer.h"
#include "engine/resources/PackagedFiles.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Engine;

/// Pictures and text measures from a Renderer.
class RendererUiAssets final : public UiAssets {
public:
    /// `files` (optional) resolves content paths; without it the default content folder is used.
    RendererUiAssets(Renderer& renderer, const PackagedFiles* files = nullptr);
    TextureHandle Picture(const std::string& contentPath) override;
    glm::vec2 MeasureText(std::string_view text, const TextStyle& style) override;

private:
    Renderer& renderer_;
    PackagedFiles ownFiles_;
    const PackagedFiles* files_;
    std::unordered_map<std::string, TextureHandle> pictures_;
};

class UiDrawPass {
public:
    UiDrawPass(Engine& engine, Renderer& renderer, const PackagedFiles* files = nullptr);
    /// Adds the UI over whatever `frame` already shows.
    void AppendTo(RenderFrame& frame);
    UiAssets& Assets() { return assets_; }

private:
    Engine& engine_;
    RendererUiAssets assets_;
};

}  // namespace engine
