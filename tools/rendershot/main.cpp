// rendershot: renders the renderer's demo scene (a small voxel city with lines, particles, bars,
// 3D texts and a screen overlay) offscreen or in a window, and writes a PNG.
//   rendershot --out city.png [--width 1280 --height 720] [--gles] [--window]
#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/BoxMesh.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace {

using engine::Box;
using engine::Color;

// A deterministic little city: ground, streets and blocks of buildings with roofs.
std::vector<Box> CityBoxes() {
    std::vector<Box> boxes;
    boxes.push_back({{-40, -1, -40}, {40, 0, 40}, {0.36f, 0.55f, 0.30f, 1}});
    const Color palette[] = {{0.85f, 0.78f, 0.65f, 1},
                             {0.70f, 0.42f, 0.35f, 1},
                             {0.55f, 0.62f, 0.72f, 1},
                             {0.90f, 0.88f, 0.82f, 1},
                             {0.78f, 0.60f, 0.38f, 1}};
    // The fixed seed makes every run build the same city, so shots from different runs can be
    // compared.
    std::uint32_t seed = 7;
    auto next = [&seed] {
        // Unsigned arithmetic wraps modulo 2^32, so overflow is well defined here. From seed 7 the
        // first state is 1025555898; shifted right by 8 it is 4006077, and modulo 1000 that leaves
        // 77, so the first call returns 0.077. Results run from 0 to 0.999 and never reach 1.
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % 1000 / 1000.0f;
    };
    for (int gx = -3; gx <= 3; ++gx) {
        for (int gz = -3; gz <= 3; ++gz) {
            // Plots sit 10 units apart but their slabs are 9 wide, which leaves 1-unit strips of
            // the ground box showing as streets.
            const float x = gx * 10.0f, z = gz * 10.0f;
            boxes.push_back(
                {{x - 4.5f, 0, z - 4.5f}, {x + 4.5f, 0.2f, z + 4.5f}, {0.55f, 0.55f, 0.57f, 1}});
            // Nine of the 49 plots get a slab but no building. Skipping before the calls to next()
            // means they use up no random numbers.
            if (std::abs(gx) <= 1 && std::abs(gz) <= 1) continue;  // a square in the middle
            // Height, width and colour draw from next() in this order, so adding, removing or
            // swapping a draw changes the buildings that follow. The first plot's height is 3 +
            // 0.077 * 12 = 3.924.
            const float h = 3.0f + next() * 12.0f;
            const float w = 2.5f + next() * 1.5f;
            const Color c = palette[static_cast<int>(next() * 5) % 5];
            boxes.push_back({{x - w, 0.2f, z - w}, {x + w, h, z + w}, c});
            // The roof overhangs the walls by 0.3. As w stays below 4, it ends less than 4.3 from
            // the plot's centre, inside the slab's 4.5.
            boxes.push_back({{x - w - 0.3f, h, z - w - 0.3f},
                             {x + w + 0.3f, h + 0.5f, z + w + 0.3f},
                             {0.45f, 0.25f, 0.22f, 1}});
        }
    }
    return boxes;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Renders the renderer's demo scene to a PNG"};
    std::string out = "rendershot.png";
    int width = 1280, height = 720;
    bool gles = false, windowed = false;
    app.add_option("--out", out, "PNG to write");
    app.add_option("--width", width)->check(CLI::Range(16, 8192));
    app.add_option("--height", height)->check(CLI::Range(16, 8192));
    app.add_flag("--gles", gles, "Use an OpenGL ES 3.0 context");
    app.add_flag("--window", windowed, "Show a window until it is closed");
    // The macro returns from main on --help or a bad argument, so nothing below runs with a size
    // outside 16 to 8192.
    CLI11_PARSE(app, argc, argv);

    engine::WindowDesc desc;
    desc.width = width;
    desc.height = height;
    desc.headless = !windowed;
    desc.api = gles ? engine::GlApi::Gles30 : engine::GlApi::Core33;
    auto window = engine::Window::Create(desc);
    if (!window) return 1;
    engine::Log::Info("rendershot: " + window->GlVersion() + " on " + window->GlRenderer());
    auto renderer = engine::Renderer::Create();
    if (!renderer) return 1;

    const std::vector<Box> city = CityBoxes();
    engine::MeshHandle cityMesh = renderer->CreateMesh(engine::MakeBoxMesh(city, 1));
    const Box crate[] = {{{-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}, {0.9f, 0.5f, 0.15f, 1}},
                         {{-0.3f, 1, -0.3f}, {0.3f, 1.6f, 0.3f}, {0.95f, 0.85f, 0.2f, 1}}};
    engine::MeshHandle crateMesh = renderer->CreateMesh(engine::MakeBoxMesh(crate, 2));

    engine::ParticleBurstDesc burst;
    burst.origin = {3, 1, -2};
    burst.count = 40;
    burst.seed = 3;
    burst.sizeStart = 0.6f;
    burst.sizeEnd = 0.2f;
    engine::ParticleBurst particles(burst);
    // Twelve fixed steps advance the burst by 0.2 seconds whatever the real clock says, so the
    // particles do not depend on how fast the machine is.
    for (int i = 0; i < 12; ++i)
        particles.Step(1.0f / 60.0f);

    engine::RenderFrame frame;
    frame.camera.LookAt({-16, 15, -21}, {0, 3.5f, 0});
    frame.camera.fieldOfView = 50;
    frame.meshes.push_back({cityMesh, glm::mat4(1.0f)});
    for (int i = 0; i < 5; ++i) {
        glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(-3.0f + i * 1.5f, 0.2f, -3.0f));
        // glm multiplies on the right, so a crate first turns about its own vertical axis and is
        // then moved. Rotating before translating would swing it around the world origin instead.
        m = glm::rotate(m, glm::radians(i * 20.0f), glm::vec3(0, 1, 0));
        frame.meshes.push_back({crateMesh, m, {1, 1, 1, 1}});
        // The crate's top is at 0.2 + 1.6 = 1.8, so the bar floats 0.5 above it. The last value
        // runs 0, 0.25, 0.5, 0.75, 1 across the five crates.
        frame.bars.push_back({glm::vec3(-3.0f + i * 1.5f, 2.3f, -3.0f), {1.2f, 0.15f}, i / 4.0f});
    }
    frame.lines.push_back({{-6, 0.5f, -6}, {6, 6, 6}, {1, 0.1f, 0.1f, 1}, 0.15f});
    frame.lines.push_back({{-6, 0.3f, 6}, {6, 0.3f, -6}, {1, 1, 0, 1}, 0});
    particles.AppendTo(frame);
    frame.texts.push_back({{0, 4, 0}, "广场 <color=#ffd000>Plaza</color>", 1.2f});

    engine::ScreenRect panel{20, 20, 360, 120};
    frame.screen.push_back(engine::ScreenQuad{panel, {0.05f, 0.08f, 0.15f, 0.8f}});
    engine::ScreenText title;
    title.position = {40, 36};
    title.text = "砖块城市 <color=#ff4040>Brickfall</color>";
    title.style.size = 36;
    frame.screen.push_back(title);
    engine::ScreenText sub;
    sub.position = {40, 90};
    sub.text = "开始游戏 — 关卡 3";
    sub.style.size = 24;
    sub.style.color = {0.8f, 0.9f, 1.0f, 1};
    frame.screen.push_back(sub);
    engine::ScreenQuad ring;
    // For a width of 1280 the ring starts at x = 1140; its 120 units leave a margin of 20 on the
    // right, matching the one at the top.
    ring.rect = {static_cast<float>(width) - 140, 20, 120, 120};
    ring.color = {0.2f, 0.9f, 0.4f, 0.9f};
    ring.fill = engine::FillMethod::Radial360;
    ring.fillAmount = 0.7f;
    frame.screen.push_back(ring);

    engine::RenderTargetHandle target = renderer->CreateRenderTarget(width, height);
    renderer->Render(frame, target);
    // Read straight after the offscreen Render, so the numbers describe the frame that is saved
    // and not one drawn later in the window.
    const engine::FrameStats& s = renderer->LastFrameStats();
    std::printf("draw calls %d (shadow %d, screen %d), triangles %lld, cpu %.2f ms\n", s.drawCalls,
                s.shadowDrawCalls, s.screenDrawCalls, static_cast<long long>(s.triangles),
                s.cpuMilliseconds);
    // Saving comes before the window loop, so the PNG is written while the window is still open,
    // and a failed save exits with 1 without entering the loop.
    if (!renderer->ReadPixels(target).SavePng(out)) return 1;
    std::printf("wrote %s\n", out.c_str());

    if (windowed) {
        while (window->PumpEvents()) {
            // The same frame is drawn again on each pass; just the window size is asked for anew.
            renderer->Render(frame, window->Size());
            window->Present();
        }
    }
    return 0;
}
