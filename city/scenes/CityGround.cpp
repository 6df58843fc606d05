/*
 * Builds the sunlight, the street surface and the walkable ground from a finished layout. One list
 * of coloured boxes collects everything to be drawn, while colliders and navigation shapes are
 * added separately from the same rectangles, so a change to one must be repeated in the others.
 * The navigation mesh is baked once all ground, pavement and building shapes are in, and the
 * visible mesh is made last from the completed box list.
 */
#include "city/scenes/CityGround.h"

#include <memory>
#include <vector>

#include "city/scenes/CityBlocks.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavService.h"
#include "engine/physics/Colliders.h"
#include "engine/render/BoxMesh.h"
#include "engine/render/LightView.h"
#include "engine/render/MeshView.h"

namespace Tarnok {

namespace {

using engine::Box;
using engine::Color;

constexpr Color kAsphalt{0.27f, 0.28f, 0.30f, 1};
constexpr Color kKerb{0.62f, 0.61f, 0.58f, 1};
constexpr Color kPavement{0.74f, 0.72f, 0.68f, 1};
constexpr Color kLawn{0.42f, 0.62f, 0.34f, 1};
constexpr Color kPath{0.80f, 0.74f, 0.60f, 1};
constexpr Color kLine{0.93f, 0.93f, 0.88f, 1};
constexpr Color kYard{0.58f, 0.57f, 0.54f, 1};
constexpr float kKerbHeight = 0.15f;

// The markings are thin boxes rising from 0 to 0.02, just above the asphalt's top at 0, so they do
// not share a plane with it.
void AddMarkings(std::vector<Box>& boxes, const CityLayout& layout, const CityLayoutRow& t) {
    const float half = 0.5f * layout.extent;
    const float pitch = t.blockSize + t.street;
    const float y0 = 0.0f, y1 = 0.02f;
    for (int i = 0; i <= t.blocks; ++i) {
        const float c = -half + static_cast<float>(i) * pitch;
        // Dashed centre lines between the crossings, both ways.
        for (int b = 0; b < t.blocks; ++b) {
            // Each run of dashes stops 1.5 short of the block at both ends, which keeps it out of
            // the crossing. With blocks of 40 and streets of 12, the run starts 7.5 past the
            // crossing's centre and is 37 long.
            const float from = -half + static_cast<float>(b) * pitch + 0.5f * t.street + 1.5f;
            const float to = from + t.blockSize - 3.0f;
            // Dashes are 2 long with gaps of 2, and one that would overrun the end is dropped: a
            // run of 37 gets nine, the last starting at 32.
            for (float s = from; s + 2.0f <= to; s += 4.0f) {
                boxes.push_back({{c - 0.08f, y0, s}, {c + 0.08f, y1, s + 2.0f}, kLine});
                boxes.push_back({{s, y0, c - 0.08f}, {s + 2.0f, y1, c + 0.08f}, kLine});
            }
        }
    }
    // Zebra crossings on each arm of the inner crossings.
    for (const glm::vec2& x : layout.crossings) {
        // Crossings on the city's border lie at plus or minus half the extent; the margin of 1
        // catches them despite rounding.
        if (std::abs(x.x) >= half - 1.0f || std::abs(x.y) >= half - 1.0f) continue;
        const float r = 0.5f * t.street;
        // Stripes are 0.5 wide at a spacing of 1 across the roadway. A street of 12 gives r = 6,
        // so k runs from -5 to 5 and makes eleven stripes per arm.
        for (float k = -r + 1.0f; k < r - 0.5f; k += 1.0f) {
            for (float side : {-1.0f, 1.0f}) {
                // The stripes lie from 0.4 to 2.4 beyond the crossing's square. For side -1 the
                // first value is the larger one, hence the min and max that keep each box's
                // corners in order.
                const float z0 = x.y + side * (r + 0.4f), z1 = x.y + side * (r + 2.4f);
                boxes.push_back({{x.x + k, y0, std::min(z0, z1)},
                                 {x.x + k + 0.5f, y1, std::max(z0, z1)},
                                 kLine});
                const float x0 = x.x + side * (r + 0.4f), x1 = x.x + side * (r + 2.4f);
                boxes.push_back({{std::min(x0, x1), y0, x.y + k},
                                 {std::max(x0, x1), y1, x.y + k + 0.5f},
                                 kLine});
            }
        }
    }
}

}  // namespace

bool BuildCityGround(engine::Engine& e, const CityTables& tables, const CityLayout& layout,
                     std::string& error) {
    const CityLayoutRow& t = tables.layout;
    engine::GameObject* sun = e.CreateObject("Sun");
    sun->SetForward({-0.45f, -1.0f, 0.32f});
    engine::LightView* light = sun->Add<engine::LightView>();
    light->environment.lightIntensity = 0.95f;
    light->environment.lightColor = {1.0f, 0.95f, 0.85f, 1.0f};
    light->environment.fogDensity = 0.0035f;
    light->environment.shadowDistance = 110.0f;
    light->environment.skyHorizon = {0.80f, 0.87f, 0.94f, 1.0f};

    const float half = 0.5f * layout.extent;
    const float margin = 30.0f;
    std::vector<Box> boxes;
    // The asphalt reaches 30 past the layout on every side. Its top is at height 0, and the
    // collider and the walkable rectangle below use the same outline and height.
    boxes.push_back(
        {{-half - margin, -1.0f, -half - margin}, {half + margin, 0.0f, half + margin}, kAsphalt});
    AddMarkings(boxes, layout, t);

    engine::GameObject* ground = e.CreateObject("Ground");
    ground->SetTag("ground");
    ground->SetLayer(kGroundLayer);
    ground->Add<engine::BoxCollider>()->SetCenterAndSize(
        {0.0f, -0.5f, 0.0f}, {layout.extent + 2.0f * margin, 1.0f, layout.extent + 2.0f * margin});

    engine::NavService& nav = engine::NavService::Of(e);
    // Clears what was queued before, so that the bake works from the shapes added below.
    nav.ClearPendingGeometry();
    nav.AddWalkableRect({-half - margin, -half - margin}, {half + margin, half + margin}, 0.0f);
    for (std::size_t b = 0; b < layout.blocks.size(); ++b) {
        const CityRect& r = layout.blocks[b];
        // The block's index is also its position in the layout's list, which is how the park is
        // recognised.
        const bool park = static_cast<int>(b) == layout.parkBlock;
        boxes.push_back({{r.min.x, 0.0f, r.min.y}, {r.max.x, kKerbHeight, r.max.y}, kKerb});
        // Each layer's top sits 0.01 above the one before (pavement, then yard or lawn, then
        // path), so overlapping surfaces do not flicker against each other.
        boxes.push_back({{r.min.x + 0.2f, kKerbHeight, r.min.y + 0.2f},
                         {r.max.x - 0.2f, kKerbHeight + 0.01f, r.max.y - 0.2f},
                         kPavement});
        const float in = t.pavement;
        boxes.push_back({{r.min.x + in, kKerbHeight, r.min.y + in},
                         {r.max.x - in, kKerbHeight + 0.02f, r.max.y - in},
                         park ? kLawn : kYard});
        if (park) {
            const glm::vec2 c = 0.5f * (r.min + r.max);
            boxes.push_back({{c.x - 1.2f, kKerbHeight, r.min.y + in},
                             {c.x + 1.2f, kKerbHeight + 0.03f, r.max.y - in},
                             kPath});
            boxes.push_back({{r.min.x + in, kKerbHeight, c.y - 1.2f},
                             {r.max.x - in, kKerbHeight + 0.03f, c.y + 1.2f},
                             kPath});
        }
        // The pavement slab: its own collider, walkable on top.
        engine::GameObject* slab = e.CreateObject("Pavement_" + std::to_string(b), ground);
        slab->SetTag("ground");
        slab->SetLayer(kGroundLayer);
        // The centre is at half the kerb's height, so the slab stands on the asphalt and its top
        // is level with the kerb at 0.15. The thin coloured layers above that have no collider.
        const glm::vec3 centre(0.5f * (r.min.x + r.max.x), 0.5f * kKerbHeight,
                               0.5f * (r.min.y + r.max.y));
        const glm::vec3 size(r.max.x - r.min.x, kKerbHeight, r.max.y - r.min.y);
        slab->Add<engine::BoxCollider>()->SetCenterAndSize(centre, size);
        nav.AddWalkableBox(centre, size);
    }
    // Buildings are solid to the navigation mesh: their sides block, their roofs are far above
    // the street, so no point inside a footprint is near the mesh.
    for (const PlacedModel& m : layout.buildings) {
        nav.AddWalkableBox({m.position.x, 0.5f * m.height, m.position.z},
                           {m.footprint.x, m.height, m.footprint.y});
    }
    // Starts from the current settings so that just the cell size changes. It must be set before
    // the bake.
    engine::NavBakeSettings settings = nav.BakeSettings();
    settings.cellSize = 0.4f;
    nav.SetBakeSettings(settings);
    // On failure the sun, the ground and the slabs have already been created, but the ground has
    // no visible mesh yet; the caller gets the reason in the error text.
    if (!nav.Bake()) {
        error = "the city's navigation mesh did not bake";
        return false;
    }
    ground->Add<engine::MeshView>(
        std::make_shared<const engine::MeshData>(engine::MakeBoxMesh(boxes, engine::NewMeshId())));
    return true;
}

}  // namespace Tarnok
