#pragma once
// Graphic: the base of every widget part that shows something and can be hit by a pointer
// (UiImage, Panel, Text, HoleMask). UiSystem walks graphics in drawing order; each adds its
// screen items to a UiDrawList, and hit testing asks HitsAt. raycastTarget false makes a graphic
// invisible to pointers (it still draws).
//
// UiDrawList collects the renderer's screen items (top-left pixels, +y down) from the UI's
// bottom-left points, under the clip rectangle of the enclosing scroll list. UiAssets is what
// drawing needs from a renderer (pictures by content path, text measures); without one, items
// are still listed, pictures come out blank and texts sit at the top of their boxes.

#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Color.h"
#include "engine/core/Component.h"
#include "engine/render/RenderFrame.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

enum class VerticalAlign { Top, Middle, Bottom };

class UiAssets {
public:
    virtual ~UiAssets() = default;
    /// The texture of a picture file under content/ (e.g. "UI/panel.png"); null when missing.
    virtual TextureHandle Picture(const std::string& contentPath) = 0;
    /// Size in pixels of `text` laid out with `style`.
    virtual glm::vec2 MeasureText(std::string_view text, const TextStyle& style) = 0;
};

class UiDrawList {
public:
    UiDrawList(std::vector<ScreenItem>& out, glm::vec2 screenSize, UiAssets* assets)
        : out_(out), screenSize_(screenSize), assets_(assets) {}

    /// A quad over a screen box; `picture` (content path) empty for a plain colour.
    void AddQuad(const UiBounds& screen, Color color, const std::string& picture = {},
                 FillMethod fill = FillMethod::None, float fillAmount = 1.0f,
                 bool fillReverse = false);
    /// A text inside a screen box, wrapped at its width and aligned in it.
    void AddText(const UiBounds& screen, const std::string& text, TextStyle style,
                 VerticalAlign verticalAlign);

    /// Everything added is cut to this screen box (bottom-left points) when set.
    std::optional<UiBounds> clip;
    UiAssets* Assets() const { return assets_; }
    glm::vec2 ScreenSize() const { return screenSize_; }
    /// A bottom-left screen box as the renderer's top-left rectangle.
    ScreenRect ToRenderRect(const UiBounds& screen) const;

private:
    std::vector<ScreenItem>& out_;
    glm::vec2 screenSize_;
    UiAssets* assets_;
};

class Graphic : public Component {
public:
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    bool raycastTarget = true;

    /// The colour drawn: `color` times the tint of a Selectable on the same object.
    Color DrawColor() const;
    virtual void Draw(UiDrawList& list, const UiPlacement& placement) const = 0;
    /// Whether a screen point hits this graphic; `placement` is its object's. Default: inside
    /// the rectangle.
    virtual bool HitsAt(glm::vec2 screenPoint, const UiPlacement& placement) const {
        return placement.Screen().Contains(screenPoint);
    }

protected:
    Graphic() { AddKindBits(ui_kind::kGraphic); }
    Graphic(const Graphic&) = default;
};

}  // namespace engine
