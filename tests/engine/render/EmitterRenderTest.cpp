// Every stock emitter drawn by the renderer, each in a small set of its own (a ground slab and a
// prop: a torch, a vent, a nozzle, a car, a figure, a lamp, a wheel). Each cell must show the
// effect where it is, in its own colours, against the same cell drawn without particles. The
// cells are joined into one contact sheet, saved for review as EmitterPresets.png; the committed
// copy is docs/emitters.png. Also: glowing particles add their light.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/render/BoxMesh.h"
#include "engine/render/EmitterPresets.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderFrame.h"

namespace engine {
namespace {

using test::Rgb;

constexpr int kCellW = 400;
constexpr int kCellH = 320;
constexpr int kColumns = 4;

glm::quat Yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}

// One cell: where the emitter sits (and how it moves while warming), its props, and what its
// particles must look like on screen.
struct Cell {
    std::string_view preset;
    EmitterPose pose;
    glm::vec3 travel{0.0f};  ///< moved this far during the warm-up, ending at pose
    std::vector<Box> props;
    enum class Hue { Warm, Cool, Green, Grey, Earth } hue;
};

std::vector<Cell> Cells() {
    const Color wood{0.45f, 0.3f, 0.18f, 1}, metal{0.45f, 0.47f, 0.5f, 1};
    const Color paint{0.75f, 0.2f, 0.18f, 1}, cloth{0.25f, 0.3f, 0.55f, 1};
    using H = Cell::Hue;
    return {
        {"gas",
         {{0, 0.25f, 0}, Yaw(0)},
         {},
         {{{-0.5f, 0, -0.5f}, {0.5f, 0.25f, 0.5f}, metal}},
         H::Green},
        {"flame",
         {{0, 1.05f, 0}, Yaw(0)},
         {},
         {{{-0.07f, 0, -0.07f}, {0.07f, 1.0f, 0.07f}, wood}},
         H::Warm},
        {"water",
         {{-2.2f, 0.8f, 0}, Yaw(90)},
         {},
         {{{-2.5f, 0, -0.1f}, {-2.3f, 0.8f, 0.1f}, metal},
          {{-2.35f, 0.7f, -0.08f}, {-2.1f, 0.88f, 0.08f}, metal}},
         H::Cool},
        {"exhaust",
         {{-0.9f, 0.35f, 0.3f}, Yaw(90)},
         {},
         {{{-0.8f, 0.25f, -0.6f}, {1.9f, 0.95f, 0.6f}, paint},
          {{-0.2f, 0.95f, -0.55f}, {1.3f, 1.4f, 0.55f}, paint}},
         H::Grey},
        {"aura",
         {{0, 0.1f, 0}, Yaw(0)},
         {},
         {{{-0.25f, 0, -0.15f}, {0.25f, 1.8f, 0.15f}, cloth}},
         H::Cool},
        {"flicker",
         {{0.3f, 1.7f, 0}, Yaw(0)},
         {},
         {{{-0.05f, 0, -0.05f}, {0.05f, 1.9f, 0.05f}, metal},
          {{-0.05f, 1.8f, -0.05f}, {0.4f, 1.9f, 0.05f}, metal},
          {{0.15f, 1.62f, -0.12f}, {0.45f, 1.8f, 0.12f}, {0.9f, 0.9f, 0.75f, 1}}},
         H::Cool},
        {"fire_patch", {{0, 0.05f, 0}, Yaw(0)}, {}, {}, H::Warm},
        {"dust_trail",
         {{1.6f, 0.1f, 0}, Yaw(90)},
         {4.2f, 0, 0},
         {{{1.4f, 0, -0.1f}, {1.9f, 0.5f, 0.1f}, {0.15f, 0.15f, 0.15f, 1}}},
         H::Earth},
    };
}

struct Seen {
    Rgb mean;       // of the pixels the particles changed
    int changed;    // how many changed
    float centreY;  // mean row of the changed pixels
};

Seen Compare(const Image& with, const Image& without) {
    Seen seen{{}, 0, 0};
    for (int y = 0; y < with.height; ++y) {
        for (int x = 0; x < with.width; ++x) {
            const Rgba8 a = with.At(x, y), b = without.At(x, y);
            const int d = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
            if (d < 24) continue;
            ++seen.changed;
            seen.mean.r += a.r, seen.mean.g += a.g, seen.mean.b += a.b;
            seen.centreY += static_cast<float>(y);
        }
    }
    if (seen.changed > 0) {
        const float n = static_cast<float>(seen.changed);
        seen.mean = {seen.mean.r / n, seen.mean.g / n, seen.mean.b / n};
        seen.centreY /= n;
    }
    return seen;
}

class EmitterSheet : public test::RenderTest {};

TEST_F(EmitterSheet, EveryPresetShowsWhereItIsInItsOwnColours) {
    const RenderTargetHandle cellTarget = renderer_->CreateRenderTarget(kCellW, kCellH);
    ASSERT_TRUE(cellTarget);
    const Box groundBox{{-12.0f, -0.2f, -4.0f}, {12.0f, 0.0f, 30.0f}, {0.3f, 0.32f, 0.3f, 1}};
    const MeshHandle ground = renderer_->CreateMesh(MakeBoxMesh(std::span(&groundBox, 1), 1));
    const std::vector<Cell> cells = Cells();
    ASSERT_EQ(cells.size(), emitters::All().size());
    const int rows = static_cast<int>((cells.size() + kColumns - 1) / kColumns);
    Image sheet = Image::Filled(kCellW * kColumns, kCellH * rows, {0, 0, 0, 255});

    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Cell& cell = cells[i];
        SCOPED_TRACE(std::string(cell.preset));
        const std::optional<EmitterDesc> desc = emitters::ByName(cell.preset);
        ASSERT_TRUE(desc.has_value());
        ParticleEmitter emitter(*desc);
        emitter.Start();
        // Three seconds of running, moving along `travel` for the trail.
        constexpr int kWarmSteps = 180;
        for (int s = 1; s <= kWarmSteps; ++s) {
            const float f = static_cast<float>(s) / kWarmSteps;
            EmitterPose pose = cell.pose;
            pose.position -= cell.travel * (1.0f - f);
            emitter.Step(1.0f / 60.0f, pose);
        }

        RenderFrame frame = test::PlainFrame();
        frame.environment.skyHorizon = {0.11f, 0.13f, 0.17f, 1};
        frame.environment.ambientSky = {0.4f, 0.45f, 0.55f, 1};
        frame.environment.fogDensity = 0.06f;  // the ground fades into the background
        frame.camera.LookAt({0.0f, 2.0f, -5.2f}, {0.0f, 0.9f, 0.0f});
        frame.camera.fieldOfView = 42.0f;
        frame.meshes.push_back({ground});
        std::vector<MeshHandle> props;
        for (const Box& prop : cell.props) {
            props.push_back(renderer_->CreateMesh(MakeBoxMesh(std::span(&prop, 1), 100 + i)));
            frame.meshes.push_back({props.back()});
        }
        TextStyle label;
        label.size = 26.0f;
        label.color = {0.92f, 0.92f, 0.92f, 1};
        frame.screen.push_back(ScreenText{{14.0f, 10.0f}, std::string(cell.preset), label, {}});

        renderer_->Render(frame, cellTarget);
        const Image without = renderer_->ReadPixels(cellTarget);
        emitter.AppendTo(frame, cell.pose);
        renderer_->Render(frame, cellTarget);
        const Image with = renderer_->ReadPixels(cellTarget);
        for (const MeshHandle prop : props)
            renderer_->ReleaseMesh(prop);

        const Seen seen = Compare(with, without);
        EXPECT_GT(seen.changed, kCellW * kCellH / 200) << "the effect is hardly visible";
        // On screen round the emitter: above the ground line, below the label.
        const glm::vec3 at = frame.camera.WorldToScreen(cell.pose.position, {kCellW, kCellH});
        EXPECT_LT(std::abs(seen.centreY - at.y), kCellH * 0.3f);
        const Rgb& m = seen.mean;
        switch (cell.hue) {
            case Cell::Hue::Warm:
                EXPECT_GT(m.r, m.b + 60) << m.r << " " << m.g << " " << m.b;
                break;
            case Cell::Hue::Cool:
                EXPECT_GT(m.b, m.r + 20) << m.r << " " << m.g << " " << m.b;
                break;
            case Cell::Hue::Green:
                EXPECT_GT(m.g, m.r + 10) << m.r << " " << m.g << " " << m.b;
                EXPECT_GT(m.g, m.b + 10) << m.r << " " << m.g << " " << m.b;
                break;
            case Cell::Hue::Grey:
                EXPECT_LT(std::abs(m.r - m.b), 25) << m.r << " " << m.g << " " << m.b;
                break;
            case Cell::Hue::Earth:
                EXPECT_GT(m.r, m.b + 12) << m.r << " " << m.g << " " << m.b;
                break;
        }

        const int ox = static_cast<int>(i % kColumns) * kCellW;
        const int oy = static_cast<int>(i / kColumns) * kCellH;
        for (int y = 0; y < kCellH; ++y)
            for (int x = 0; x < kCellW; ++x)
                sheet.Set(ox + x, oy + y, with.At(x, y));
    }
    renderer_->ReleaseMesh(ground);
    renderer_->ReleaseRenderTarget(cellTarget);
    test::SaveForReview(sheet, "EmitterPresets");
}

// A dark particle over a grey sky: blended it darkens the sky, glowing it adds to it.
TEST_F(EmitterSheet, GlowingParticlesAddLightWhereBlendedOnesCover) {
    for (const bool glow : {false, true}) {
        SCOPED_TRACE(glow ? "glow" : "blend");
        RenderFrame frame = test::PlainFrame();
        frame.camera.LookAt({0, 0, -5}, {0, 0, 0});
        frame.particles.push_back({{0, 0, 0}, 2.0f, {0.2f, 0.2f, 0.2f, 0.8f}, glow});
        const Image image = Draw(frame, glow ? "ParticleGlow" : "ParticleBlend");
        const Rgb sky = test::Mean(image, 10, 10);
        const Rgb centre = test::Mean(image, kWidth / 2, kHeight / 2);
        const float expected =
            glow ? sky.r + 0.2f * 0.8f * 255.0f : sky.r * 0.2f + 0.2f * 0.8f * 255.0f;
        EXPECT_NEAR(centre.r, expected, 6.0f);
        EXPECT_NEAR(centre.g, expected, 6.0f);
        EXPECT_NEAR(centre.b, expected, 6.0f);
    }
}

}  // namespace
}  // namespace engine
