#pragma once
// Everything one frame shows, as plain values: the camera, the light and sky, world items (meshes,
// lines, particles, bars, 3D texts) and the screen-space list (quads, images, texts) in drawing
// order. Game code, the scene binding and the UI toolkit fill it; Renderer::Render draws it.
// Nothing here touches the GPU, so frames can be built and inspected in headless tests.

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/base/Color.h"
#include "engine/render/Camera.h"
#include "engine/render/Handle.h"
#include "engine/render/TextLayout.h"

namespace engine {

/// One directional light, ambient, sky gradient, fog and shadow settings.
struct Environment {
    glm::vec3 lightDirection{-0.4f, -1.0f, 0.3f};  ///< direction the light travels (normalised)
    Color lightColor{1.0f, 0.96f, 0.88f, 1.0f};
    float lightIntensity = 0.85f;
    Color ambientSky{0.52f, 0.58f, 0.70f, 1.0f};     ///< ambient on faces pointing up
    Color ambientGround{0.30f, 0.27f, 0.25f, 1.0f};  ///< ambient on faces pointing down
    Color skyZenith{0.24f, 0.46f, 0.82f, 1.0f};
    Color skyHorizon{0.75f, 0.84f, 0.93f, 1.0f};
    Color skyGround{0.42f, 0.42f, 0.44f, 1.0f};  ///< below the horizon
    bool drawSky = true;                         ///< else the frame is cleared to skyHorizon
    float fogDensity = 0.006f;  ///< exponential-squared fog towards skyHorizon; 0 = none
    bool shadows = true;
    /// The shadow covers this far around the camera's view (or all casters, if they are closer).
    float shadowDistance = 80.0f;
};

struct MeshItem {
    MeshHandle mesh{};
    glm::mat4 world{1.0f};
    /// Multiplies the vertex colours; alpha below 1 draws the mesh see-through (blended after
    /// the opaque ones, back to front, still casting its shadow).
    Color tint{1, 1, 1, 1};
    bool castShadow = true;
};

/// A segment; width 0 draws a thin line (one pixel), else a camera-facing ribbon of that width
/// in world units.
struct LineItem {
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    Color color{1, 1, 1, 1};
    float width = 0.0f;
};

struct ParticleItem {
    glm::vec3 position{0.0f};
    float size = 0.2f;  ///< world units, edge of the quad
    Color color{1, 1, 1, 1};
    /// Adds colour * alpha to what is behind (fire, sparks, magic) instead of covering it.
    bool glow = false;
};

/// A camera-facing bar (health, progress) centred at `position`.
struct BarItem {
    glm::vec3 position{0.0f};
    glm::vec2 size{1.0f, 0.12f};  ///< world units
    float fill = 1.0f;            ///< 0..1, filled from the left as seen by the camera
    Color fillColor{0.2f, 0.85f, 0.25f, 1.0f};
    Color backColor{0.1f, 0.1f, 0.1f, 0.75f};
};

/// A camera-facing text centred on `position`.
struct Text3DItem {
    glm::vec3 position{0.0f};
    std::string text{};
    float height = 0.5f;  ///< em size in world units
    Color color{1, 1, 1, 1};
    bool richText = true;
    FontHandle font{};  ///< null: the default font
};

struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;  ///< pixels, top-left origin, +y down
    bool operator==(const ScreenRect&) const = default;
};

/// How an image is cut by its fill amount. Horizontal fills from the left (reverse: from the
/// right), Vertical from the bottom (reverse: from the top), Radial360 clockwise from the top
/// (reverse: counter-clockwise).
enum class FillMethod { None, Horizontal, Vertical, Radial360 };

struct ScreenQuad {
    ScreenRect rect;
    Color color{1, 1, 1, 1};
    TextureHandle texture{};    ///< null: a plain coloured quad
    ScreenRect uv{0, 0, 1, 1};  ///< texture coordinates, v = 0 at the picture's top row
    FillMethod fill = FillMethod::None;
    float fillAmount = 1.0f;
    bool fillReverse = false;
    std::optional<ScreenRect> clip{};  ///< draw only inside this rectangle
};

struct ScreenText {
    glm::vec2 position{0.0f};  ///< top-left of the text box
    std::string text{};
    TextStyle style{};  ///< style.maxWidth also sets the box width used for alignment
    FontHandle font{};
    std::optional<ScreenRect> clip{};
};

using ScreenItem = std::variant<ScreenQuad, ScreenText>;

struct RenderFrame {
    Camera camera{};
    Environment environment{};
    std::vector<MeshItem> meshes;
    std::vector<LineItem> lines;
    std::vector<ParticleItem> particles;
    std::vector<BarItem> bars;
    std::vector<Text3DItem> texts;
    std::vector<ScreenItem> screen;  ///< drawn in order, over the world

    void Clear() {
        meshes.clear();
        lines.clear();
        particles.clear();
        bars.clear();
        texts.clear();
        screen.clear();
    }
};

/// What the last Render() issued. Draw calls and triangles count every pass (shadow included).
struct FrameStats {
    int drawCalls = 0;
    std::int64_t triangles = 0;
    int shadowDrawCalls = 0;
    std::int64_t shadowTriangles = 0;
    int meshesDrawn = 0;
    /// Main-pass calls that drew several items of one mesh at once (counted in drawCalls too).
    int instancedDrawCalls = 0;
    int meshesCulled = 0;  ///< outside the view
    int screenDrawCalls = 0;
    double cpuMilliseconds = 0;  ///< time spent inside Render() on the CPU
};

}  // namespace engine
