// genmodels_preview: draws `.vox` models side by side on a ground plane, one box per visible
// cell, and writes a PNG, for a quick look at what genmodels made.
//   genmodels_preview --out demo.png [--yaw 35] content/demo/house.vox content/demo/shop.vox ...
#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <glm/gtc/matrix_transform.hpp>
#include <set>
#include <tuple>
#include <vector>

#include "engine/render/BoxMesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "voxel/VoxReader.h"

// Reads the given models, turns their visible cells into coloured boxes set out in one row along
// x, and renders them as a single mesh into an off-screen target saved as a PNG. The row's running
// offset and the tallest model, gathered while loading, later size the ground and place the
// camera, so loading must finish first. A model that can't be read ends the run with exit code 1
// before anything is drawn.
int main(int argc, char** argv) {
    CLI::App app{"Renders .vox models as boxes to a PNG"};
    std::string out = "genmodels_preview.png";
    std::vector<std::string> files;
    int width = 1600, height = 900;
    float yaw = 35.0f;
    app.add_option("--out", out, "PNG to write");
    app.add_option("--width", width)->check(CLI::Range(16, 8192));
    app.add_option("--height", height)->check(CLI::Range(16, 8192));
    app.add_option("--yaw", yaw, "Camera angle round the vertical, degrees");
    // Being required, this guarantees at least one model, so `span` below is never taken from an
    // empty row.
    app.add_option("files", files, "Models to draw, left to right")->required();
    CLI11_PARSE(app, argc, argv);

    engine::WindowDesc desc;
    desc.width = width;
    desc.height = height;
    desc.headless = true;
    auto window = engine::Window::Create(desc);
    if (!window) return 1;
    auto renderer = engine::Renderer::Create();
    if (!renderer) return 1;

    // File axes are x, y on the ground and z up; the renderer's up is y.
    std::vector<engine::Box> boxes;
    float offset = 0.0f, tallest = 0.0f;
    for (const std::string& path : files) {
        const auto file = Frangor::VoxReader::ReadFile(path);
        // The failed read is tested first, so `value()` is reached only on a result that holds
        // one.
        if (!file || file.value().Models.empty()) {
            std::fprintf(stderr, "%s: %s\n", path.c_str(),
                         file ? "no model" : file.error().c_str());
            return 1;
        }
        // Only the first model of a file is drawn.
        const Frangor::VoxModel& m = file.value().Models[0];
        // The set must be complete before the next loop, which looks up neighbours that may come
        // later in the list.
        std::set<std::tuple<int, int, int>> filled;
        for (const auto& v : m.Voxels)
            filled.insert({static_cast<int>(v.Position.x), static_cast<int>(v.Position.y),
                           static_cast<int>(v.Position.z)});
        for (const auto& v : m.Voxels) {
            const int x = static_cast<int>(v.Position.x), y = static_cast<int>(v.Position.y),
                      z = static_cast<int>(v.Position.z);
            // A cell is skipped only when all six face neighbours are filled; one at the model's
            // edge has a missing neighbour and is kept. A solid 3x3x3 cube gives 26 boxes, not 27.
            const bool hidden = filled.contains({x + 1, y, z}) && filled.contains({x - 1, y, z}) &&
                                filled.contains({x, y + 1, z}) && filled.contains({x, y - 1, z}) &&
                                filled.contains({x, y, z + 1}) && filled.contains({x, y, z - 1});
            if (hidden) continue;
            // Swaps y and z: at offset 0, cell (2, 5, 7) becomes a unit box from (2, 7, 5) to (3,
            // 8, 6).
            const glm::vec3 lo(offset + static_cast<float>(x), static_cast<float>(z),
                               static_cast<float>(y));
            boxes.push_back({lo,
                             lo + glm::vec3(1.0f),
                             {v.Color.r / 255.0f, v.Color.g / 255.0f, v.Color.b / 255.0f, 1.0f}});
        }
        // Leaves a gap of 6 cells. Widths 12 and 14 start at 0 and 18 and end with offset 38;
        // taking off the last gap gives a span of 32.
        offset += m.Size.x + 6.0f;
        tallest = std::max(tallest, m.Size.z);
    }
    const float span = offset - 6.0f;
    // The ground's top is at height 0, where the models' lowest cells begin.
    boxes.push_back(
        {{-10.0f, -1.0f, -30.0f}, {span + 10.0f, 0.0f, 60.0f}, {0.42f, 0.5f, 0.38f, 1}});

    engine::MeshHandle mesh = renderer->CreateMesh(engine::MakeBoxMesh(boxes, 1));
    engine::RenderFrame frame;
    const glm::vec3 target(span / 2.0f, tallest * 0.4f, 10.0f);
    // The larger of row width and scaled height decides: span 10 with height 28 gives 44.8 * 0.95
    // = 42.56.
    const float distance = std::max(span, tallest * 1.6f) * 0.95f;
    const float a = glm::radians(yaw);
    frame.camera.LookAt(target + glm::vec3(-std::sin(a) * distance * 0.3f, distance * 0.45f,
                                           -std::cos(a) * distance),
                        target);
    frame.camera.fieldOfView = 45;
    // The boxes already carry their final positions, hence the identity transform.
    frame.meshes.push_back({mesh, glm::mat4(1.0f)});
    engine::RenderTargetHandle rt = renderer->CreateRenderTarget(width, height);
    renderer->Render(frame, rt);
    if (!renderer->ReadPixels(rt).SavePng(out)) return 1;
    std::printf("wrote %s (%zu boxes)\n", out.c_str(), boxes.size());
    return 0;
}
