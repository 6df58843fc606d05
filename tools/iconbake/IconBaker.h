#pragma once
// Renders voxel figures and single part models into pictures, offscreen: icons with a
// transparent background (each icon is drawn twice, over black and over white, and the alpha
// recovered from the difference, so the renderer needs no clear-alpha mode) and the figures'
// contact sheet. The iconbake tool and the content test share it.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine
namespace game {
class FigureModels;
}

namespace iconbake {

struct IconRequest {
    /// Builds the subject itself (a game's own figure) when set; `figure` and `model` are then
    /// not read.
    std::function<engine::GameObject*(engine::Engine&, game::FigureModels&)> build;
    std::string figure;  ///< a FigureKit name (e.g. "humanoid_soldier"), or empty for `model`
    std::string model;   ///< a content path of a single .vox ("figures/car_wheel.vox")
    std::string clip;    ///< the pose: a clip of the figure's library; empty: rest
    float clipTime = 0.0f;
    int size = 128;
    float yaw = 30.0f;    ///< degrees round the vertical, 0 looks at the figure's face
    float pitch = 20.0f;  ///< degrees down onto it
};

/// One committed icon: its content path and what it shows.
struct IconEntry {
    std::string path;  ///< e.g. "Icons/figure_humanoid_soldier.png"
    IconRequest request;
};

class IconBaker {
public:
    /// Opens a headless GL context; null (logged) when there is none.
    static std::unique_ptr<IconBaker> Create();
    ~IconBaker();

    /// The picture of a figure or model, RGBA with a transparent background; nothing (logged)
    /// for an unknown figure or model.
    std::optional<engine::Image> Bake(const IconRequest& request);
    /// Every figure of the kit side by side on a ground plane, each in a pose of its own.
    engine::Image ContactSheet(int width, int height);

    /// The icons committed under content/Icons/.
    static std::vector<IconEntry> CommittedIcons();

    /// The engine and render service the pictures are made in (defined in the .cpp).
    struct Session;

private:
    IconBaker() = default;
    std::unique_ptr<Session> session_;
};

}  // namespace iconbake
