// The three free-roam maps, drawn as voxel cells in code with a fixed seed each, and the
// vehicles, pickups and planet zones on them.
#include "classic/game/GameWorld.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "classic/BeamWeapon.h"
#include "classic/Bullet.h"
#include "classic/ClassicLayers.h"
#include "classic/game/HolderTrigger.h"
#include "classic/game/LookAtTool.h"
#include "classic/game/PickupCrate.h"
#include "classic/game/Ship.h"
#include "classic/game/ShipWeapon.h"
#include "classic/game/TriggerTool.h"
#include "classic/game/Turret.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioPlayerComponent.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavService.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/BoxMesh.h"
#include "engine/render/EmitterPresets.h"
#include "engine/render/EmitterView.h"
#include "engine/render/LightView.h"
#include "engine/render/LineView.h"
#include "engine/render/MeshView.h"
#include "engine/resources/Resources.h"

namespace Classic {

namespace {

using engine::Box;
using engine::Color;

// Alpha is kept and nothing is clamped, so a factor above 1 brightens and the caller must pick a
// colour with headroom: a green of 0.72 at 1.05 gives 0.756.
Color Shade(Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// Cells of one mesh, plus the solid boxes that get colliders (and, on the shown map, become
// walkable for the navigation mesh).
struct Cells {
    // What is drawn and what collides are kept apart. Add() only draws and Solid() does both,
    // while the maps push one large block straight into solids for a floor made of many tiles,
    // which saves a collider per tile.
    std::vector<Box> boxes;
    struct Block {
        glm::vec3 min, max;
    };
    std::vector<Block> solids;

    void Add(glm::vec3 min, glm::vec3 max, Color c) { boxes.push_back({min, max, c}); }
    void Solid(glm::vec3 min, glm::vec3 max, Color c) {
        Add(min, max, c);
        solids.push_back({min, max});
    }
};

void Mesh(engine::Engine&, engine::GameObject* object, const std::vector<Box>& boxes) {
    // An empty cell list leaves the object without a MeshView instead of giving it an empty mesh.
    if (boxes.empty()) return;
    object->Add<engine::MeshView>(
        std::make_shared<const engine::MeshData>(engine::MakeBoxMesh(boxes, engine::NewMeshId())));
}

// The map's ground: one mesh, one "Concrete" collider per solid box.
void Ground(engine::Engine& e, engine::GameObject* map, const Cells& cells, bool walkable) {
    engine::GameObject* ground = e.CreateObject("Ground", map);
    ground->SetTag("Concrete");
    ground->SetLayer(kConcreteLayer);
    Mesh(e, ground, cells.boxes);
    // A null nav marks a map that is not shown: it still gets its colliders, but its boxes stay
    // out of the navigation geometry.
    engine::NavService* nav = walkable ? &engine::NavService::Of(e) : nullptr;
    int n = 0;
    for (const Cells::Block& s : cells.solids) {
        engine::GameObject* part = e.CreateObject("Concrete_" + std::to_string(n++), ground);
        part->SetTag("Concrete");
        part->SetLayer(kConcreteLayer);
        // Corners become centre and size, so the main island's slab from (-32, -0.5, -32) to (32,
        // 0, 32) is centred at (0, -0.25, 0) with size (64, 0.5, 64). The nav service receives the
        // same numbers as the collider, without any transform, which fits because neither the map
        // root nor the ground is given a position.
        const glm::vec3 centre = 0.5f * (s.min + s.max);
        const glm::vec3 size = s.max - s.min;
        part->Add<engine::BoxCollider>()->SetCenterAndSize(centre, size);
        if (nav != nullptr) nav->AddWalkableBox(centre, size);
    }
}

// Trees go through Add() alone, so they have no collider and do not count as walkable. The crown
// starts 0.5 below the top of the trunk so that no gap shows, and the whole tree ends 2.4 above
// height.
void Tree(Cells& c, glm::vec3 at, float height, Color leaf) {
    const Color bark{0.42f, 0.28f, 0.16f, 1};
    c.Add(at + glm::vec3(-0.4f, 0, -0.4f), at + glm::vec3(0.4f, height, 0.4f), bark);
    c.Add(at + glm::vec3(-1.8f, height - 0.5f, -1.8f), at + glm::vec3(1.8f, height + 1.5f, 1.8f),
          leaf);
    c.Add(at + glm::vec3(-1.1f, height + 1.5f, -1.1f), at + glm::vec3(1.1f, height + 2.4f, 1.1f),
          Shade(leaf, 1.12f));
}

// An island: a grass slab over stepped earth that narrows downward.
void Island(Cells& c, glm::vec3 centre, float half, Color grass, engine::Random& rng) {
    const Color earth{0.50f, 0.36f, 0.24f, 1};
    // One quadrant is walked and mirrored by sx and sz. For x = 0 the tiles span 0 to 2 and -2 to
    // 0, and for half = 32 the last x is 30, which ends exactly at the edge. An odd half would
    // make the outer tiles overhang: 15 would reach 16.
    for (int x = 0; x < static_cast<int>(half); x += 2) {
        for (int z = 0; z < static_cast<int>(half); z += 2) {
            // Grass tiles in a soft checker so the top reads as cells.
            for (int sx : {-1, 1}) {
                for (int sz : {-1, 1}) {
                    const glm::vec3 a =
                        centre + glm::vec3(sx > 0 ? x : -x - 2, -0.5f, sz > 0 ? z : -z - 2);
                    const float f = ((x + z) / 2 + (sx + sz)) % 2 == 0 ? 1.0f : 0.94f;
                    // Every tile takes one draw from the map's shared generator, so changing the
                    // tile count or adding a draw here also moves whatever is placed at random
                    // later on the same map.
                    c.Add(a, a + glm::vec3(2, 0.5f, 2), Shade(grass, f * rng.Range(0.96f, 1.04f)));
                }
            }
        }
    }
    // One block covers the whole top, whose surface lies at centre.y. The tiles above and the
    // earth below are drawn only.
    c.solids.push_back(
        {centre + glm::vec3(-half, -0.5f, -half), centre + glm::vec3(half, 0, half)});
    // Each earth layer is 1.6 thick and 0.72 times as wide as the one above. For half = 32 the
    // half-widths are 32, 23.0, 16.6 and 11.9, and the underside ends 6.9 below the surface.
    float r = half;
    for (int layer = 0; layer < 4; ++layer) {
        const float top = -0.5f - static_cast<float>(layer) * 1.6f;
        c.Add(centre + glm::vec3(-r, top - 1.6f, -r), centre + glm::vec3(r, top, r),
              Shade(earth, 1.0f - 0.08f * static_cast<float>(layer)));
        r *= 0.72f;
    }
}

// A round rock "planet": stacked discs of cells.
void Planet(Cells& c, glm::vec3 centre, float radius, Color rock) {
    for (float y = -radius; y < radius; y += 1.0f) {
        // The circle is sampled at the middle of each one-unit slice. With radius 6, the lowest
        // slice, y = -6, uses 5.5 and gets sqrt(36 - 30.25), about 2.4. The max() keeps a negative
        // value away from the square root, here and for depth.
        const float ring = std::sqrt(std::max(0.0f, radius * radius - (y + 0.5f) * (y + 0.5f)));
        for (float x = -ring; x < ring; x += 1.0f) {
            const float depth = std::sqrt(std::max(0.0f, ring * ring - (x + 0.5f) * (x + 0.5f)));
            // Adding 100 keeps the sum positive for small radii, so the cast rounds the same way
            // on both sides of the centre and the darker cells keep an even rhythm of one in
            // three.
            const float f = (static_cast<int>(x + y + 100.0f) % 3 == 0) ? 0.9f : 1.0f;
            // One box spans the full depth of the ball, from -depth to depth, so the cost grows
            // with the square of the radius and not with its cube.
            c.Add(centre + glm::vec3(x, y, -depth), centre + glm::vec3(x + 1, y + 1, depth),
                  Shade(rock, f));
        }
    }
}

// The spots each map offers, relative to its root. The map functions fill this by position in a
// braced list, and all the fields share one type, so reordering them would still compile while
// silently swapping, say, the turret and a pickup.
struct MapLayout {
    glm::vec3 spawn;
    glm::vec3 plainShip;
    glm::vec3 poweredShip;
    glm::vec3 turret;
    glm::vec3 weaponPickup;
    glm::vec3 jetpackPickup;
    glm::vec3 planet;
};

MapLayout IslandMap(Cells& c, engine::Random& rng) {
    const Color grass{0.42f, 0.72f, 0.34f, 1};
    Island(c, {0, 0, 0}, 32, grass, rng);
    const glm::vec3 isles[] = {{58, 4, 8}, {-54, 6, -14}, {10, 8, -62}, {-8, 3, 60}};
    for (const glm::vec3& at : isles)
        Island(c, at, 14, Shade(grass, 1.05f), rng);
    // Stepping stones toward each isle: a jet-pack hop between them.
    for (const glm::vec3& at : isles) {
        for (int i = 1; i < 4; ++i) {
            // t takes the values 0.42, 0.59 and 0.76 along the line from the origin to the isle,
            // climbing with it. For the isle at (58, 4, 8) the second stone's top is centred near
            // (34.2, 2.4, 4.7).
            const float t = 0.25f + 0.17f * static_cast<float>(i);
            const glm::vec3 p = glm::vec3(at.x * t, at.y * t, at.z * t);
            c.Solid(p + glm::vec3(-1.5f, -0.6f, -1.5f), p + glm::vec3(1.5f, 0, 1.5f),
                    {0.62f, 0.60f, 0.58f, 1});
        }
    }
    // Trees all round, but none in the open field ahead of the spawn, where the first game
    // places its units.
    for (int i = 0; i < 14; ++i) {
        // Fourteen steps of 0.45 make about one full turn, and the jitter of up to 0.3 is smaller
        // than a step, so the trees keep their order round the circle. A distance of at most 28
        // keeps the crowns, 1.8 wide each way, on the island's half-width of 32.
        const float a = static_cast<float>(i) * 0.45f + rng.Range(0.0f, 0.3f);
        const float d = rng.Range(12.0f, 28.0f);
        const glm::vec3 at(std::cos(a) * d, 0, std::sin(a) * d);
        // The field kept clear is a wedge that widens along +z: at z = 20 a tree nearer than 18 to
        // the centre line is dropped. Dropped trees are not replaced, so fewer than fourteen may
        // stand.
        if (at.z > 0 && std::abs(at.x) < at.z * 0.9f) continue;
        Tree(c, at, rng.Range(3.0f, 5.0f), {0.25f, rng.Range(0.52f, 0.66f), 0.24f, 1});
    }
    // A stone ring beside the spawn.
    for (int i = 0; i < 10; ++i) {
        // Ten steps of 0.628 close a circle of radius 5 round (-20, -6), and i % 2 makes the
        // stones alternate between 1.6 and 2.6 high.
        const float a = static_cast<float>(i) * 0.628f;
        const glm::vec3 p(-20 + std::cos(a) * 5, 0, -6 + std::sin(a) * 5);
        c.Solid(p + glm::vec3(-0.6f, 0, -0.6f),
                p + glm::vec3(0.6f, 1.6f + static_cast<float>(i % 2), 0.6f),
                {0.70f, 0.70f, 0.72f, 1});
    }
    Planet(c, {10, 22, -62}, 6, {0.62f, 0.40f, 0.70f, 1});
    // The planet spot lies 0.2 above the surface of the isle at (10, 8, -62). The drawn ball hangs
    // higher, from y = 16 to 28.
    return {{0, 0.1f, 0},  {14, 0, 12},    {-14, 0, 12},   {0, 0, -20},
            {6, 0.6f, -6}, {-6, 0.6f, -6}, {10, 8.2f, -62}};
}

MapLayout StationMap(Cells& c, engine::Random& rng) {
    const Color metal{0.62f, 0.66f, 0.72f, 1};
    for (int x = -40; x < 40; x += 4) {
        for (int z = -40; z < 40; z += 4) {
            const float f = ((x + z) / 4) % 2 == 0 ? 1.0f : 0.9f;
            // Each tile is inset by 0.05 on all sides, so neighbours are 0.1 apart and the dark
            // slab added below shows through as seams. The single solid block that follows closes
            // those seams for collision.
            c.Add({static_cast<float>(x) + 0.05f, -0.5f, static_cast<float>(z) + 0.05f},
                  {static_cast<float>(x) + 3.95f, 0, static_cast<float>(z) + 3.95f},
                  Shade(metal, f));
        }
    }
    c.solids.push_back({{-40, -0.5f, -40}, {40, 0, 40}});
    c.Add({-40, -2.5f, -40}, {40, -0.5f, 40}, {0.30f, 0.32f, 0.38f, 1});
    // Rails on the edges, with gaps for the landing pads.
    for (int i = -40; i < 40; i += 2) {
        // Rails start every 2 units and are 1.6 long. Leaving out i = -6 to 6 opens every side
        // from -6.4 to 8.
        if (i > -8 && i < 8) continue;
        for (const glm::vec3& p : {glm::vec3(i, 0, -40), glm::vec3(i, 0, 39.6f)}) {
            c.Add(p, p + glm::vec3(1.6f, 1.1f, 0.4f), {0.95f, 0.75f, 0.20f, 1});
        }
        for (const glm::vec3& p : {glm::vec3(-40, 0, i), glm::vec3(39.6f, 0, i)}) {
            c.Add(p, p + glm::vec3(0.4f, 1.1f, 1.6f), {0.95f, 0.75f, 0.20f, 1});
        }
    }
    // Landing pads with their markings.
    for (const glm::vec3& pad : {glm::vec3(16, 0, 18), glm::vec3(-16, 0, 18)}) {
        // The pad ends at 0.05 and its stripes run from there to 0.08, so the stripes' tops never
        // share a plane with the pad and cannot flicker. The pad centres match the two ship spots
        // returned below, so move them together.
        c.Add(pad + glm::vec3(-6, 0, -6), pad + glm::vec3(6, 0.05f, 6), {0.22f, 0.24f, 0.30f, 1});
        c.Add(pad + glm::vec3(-4, 0.05f, -0.4f), pad + glm::vec3(4, 0.08f, 0.4f),
              {1, 0.85f, 0.2f, 1});
        c.Add(pad + glm::vec3(-0.4f, 0.05f, -4), pad + glm::vec3(0.4f, 0.08f, 4),
              {1, 0.85f, 0.2f, 1});
    }
    // The control tower and antenna masts.
    c.Solid({-30, 0, -30}, {-20, 8, -20}, {0.48f, 0.52f, 0.60f, 1});
    c.Add({-29, 8, -29}, {-21, 10, -21}, {0.35f, 0.75f, 0.95f, 1});
    c.Add({-26, 10, -26}, {-24, 16, -24}, metal);
    for (int i = 0; i < 6; ++i) {
        const glm::vec3 p(rng.Range(-36.0f, 36.0f), 0, rng.Range(-36.0f, -10.0f));
        const float h = rng.Range(4.0f, 9.0f);
        c.Add(p, p + glm::vec3(0.5f, h, 0.5f), Shade(metal, 0.8f));
        c.Add(p + glm::vec3(-0.5f, h, -0.5f), p + glm::vec3(1.0f, h + 0.4f, 1.0f),
              {0.9f, 0.2f, 0.2f, 1});
    }
    // Crates in stacks.
    for (int i = 0; i < 9; ++i) {
        const glm::vec3 p(rng.Range(-34.0f, 34.0f), 0, rng.Range(-6.0f, 34.0f));
        // This keeps crates away from the spawn, but it tests the low corner and not the centre: a
        // crate with p.x = -9 passes and reaches in to -7.4.
        if (std::abs(p.x) < 8 && std::abs(p.z) < 8) continue;
        const int stack = rng.Range(1, 3);
        for (int s = 0; s < stack; ++s) {
            const glm::vec3 b = p + glm::vec3(0, 1.6f * static_cast<float>(s), 0);
            c.Solid(b, b + glm::vec3(1.6f, 1.6f, 1.6f), {0.30f, 0.50f, 0.85f, 1});
        }
    }
    // The module dome the bots live round: a stepped cap.
    for (int s = 0; s < 5; ++s) {
        // Five steps, each 1 high, with half-widths of 8, 6.5, 5, 3.5 and 2. The top one ends at y
        // = 5, which is why the planet spot returned below has y = 5.2.
        const float r = 8.0f - 1.5f * static_cast<float>(s);
        c.Add({26 - r, static_cast<float>(s), -26 - r},
              {26 + r, static_cast<float>(s) + 1, -26 + r},
              s == 4 ? Color{0.40f, 0.85f, 0.95f, 1} : Shade(metal, 0.85f));
    }
    return {{0, 0.1f, 0},  {16, 0, 18},    {-16, 0, 18},   {0, 0, -14},
            {6, 0.6f, -4}, {-6, 0.6f, -4}, {26, 5.2f, -26}};
}

MapLayout DesertMap(Cells& c, engine::Random& rng) {
    const Color sand{0.88f, 0.76f, 0.52f, 1};
    for (int x = -50; x < 50; x += 5) {
        for (int z = -50; z < 50; z += 5) {
            c.Add({static_cast<float>(x), -0.5f, static_cast<float>(z)},
                  {static_cast<float>(x) + 5, 0, static_cast<float>(z) + 5},
                  Shade(sand, rng.Range(0.94f, 1.04f)));
        }
    }
    c.solids.push_back({{-50, -0.5f, -50}, {50, 0, 50}});
    // Dunes: stepped mounds on the outside of the compound.
    for (int d = 0; d < 8; ++d) {
        // Eight steps of 0.785 make one turn at distance 38. The steps have half-widths of 7, 5
        // and 3, so the widest reaches 45 at most and stays on sand that ends at 50.
        const float a = static_cast<float>(d) * 0.785f + 0.3f;
        const glm::vec3 p(std::cos(a) * 38, 0, std::sin(a) * 38);
        for (int s = 0; s < 3; ++s) {
            const float r = 7.0f - 2.0f * static_cast<float>(s);
            c.Solid(p + glm::vec3(-r, static_cast<float>(s) * 0.8f, -r * 0.6f),
                    p + glm::vec3(r, static_cast<float>(s + 1) * 0.8f, r * 0.6f),
                    Shade(sand, 0.96f - 0.04f * static_cast<float>(s)));
        }
    }
    // The base walls with a gate to the south, and watch towers at the corners.
    const Color stone{0.78f, 0.62f, 0.42f, 1};
    for (float i = -20; i < 20; i += 2) {
        // Skipping i = -4 to 2 leaves the gate open from x = -4 to 4 in the wall on the +z side.
        // The step of 2 is exact in a float, so the bounds compare cleanly.
        if (i < -4 || i >= 4)
            c.Solid({i, 0, 19}, {i + 2, 3, 20},
                    Shade(stone, (static_cast<int>(i) / 2) % 2 ? 1.0f : 0.93f));
        c.Solid({i, 0, -20}, {i + 2, 3, -19},
                Shade(stone, (static_cast<int>(i) / 2) % 2 ? 1.0f : 0.93f));
        c.Solid({-20, 0, i}, {-19, 3, i + 2},
                Shade(stone, (static_cast<int>(i) / 2) % 2 ? 0.93f : 1.0f));
        c.Solid({19, 0, i}, {20, 3, i + 2},
                Shade(stone, (static_cast<int>(i) / 2) % 2 ? 0.93f : 1.0f));
    }
    for (const glm::vec2 t :
         {glm::vec2(-20, -20), glm::vec2(18, -20), glm::vec2(-20, 18), glm::vec2(18, 18)}) {
        // t is a low corner, not a centre, hence the uneven -20 and 18: the towers span -20.5 to
        // -17.5 and 17.5 to 20.5, which is symmetrical and covers the places where the walls
        // overlap.
        c.Solid({t.x - 0.5f, 0, t.y - 0.5f}, {t.x + 2.5f, 6, t.y + 2.5f}, Shade(stone, 0.9f));
        c.Add({t.x - 1, 6, t.y - 1}, {t.x + 3, 6.6f, t.y + 3}, {0.60f, 0.30f, 0.20f, 1});
    }
    // The hangar: a long block with a dark door.
    c.Solid({-14, 0, -16}, {2, 6, -8}, {0.70f, 0.70f, 0.66f, 1});
    // The hangar's front face is at z = -8. The door sticks out 0.05 beyond it, because a door
    // flush with the face would flicker.
    c.Add({-11, 0, -8.05f}, {-1, 4.5f, -7.95f}, {0.22f, 0.22f, 0.25f, 1});
    // Palms and rocks outside.
    for (int i = 0; i < 10; ++i) {
        const float a = static_cast<float>(i) * 0.63f;
        const glm::vec3 p(std::cos(a) * rng.Range(24.0f, 30.0f), 0,
                          std::sin(a) * rng.Range(24.0f, 30.0f));
        Tree(c, p, rng.Range(4.0f, 6.0f), {0.36f, 0.62f, 0.28f, 1});
    }
    for (int i = 0; i < 12; ++i) {
        const glm::vec3 p(rng.Range(-46.0f, 46.0f), 0, rng.Range(-46.0f, 46.0f));
        // Rocks grow from p towards +x by at most 3, so one that starts at x = -24 ends at -21,
        // just where the tower roofs begin.
        if (std::abs(p.x) < 24 && std::abs(p.z) < 24) continue;
        const float s = rng.Range(0.8f, 2.0f);
        c.Add(p, p + glm::vec3(s * 1.5f, s, s), {0.62f, 0.50f, 0.40f, 1});
    }
    return {{0, 0.1f, 4}, {10, 0, 8},    {-8, 0, 10},    {10, 0, -10},
            {5, 0.6f, 0}, {-5, 0.6f, 0}, {34, 0.1f, -34}};
}

// Any map other than 0 and 1 gets the desert sky, matching the choice of layout in
// BuildGameWorld(). Fields left unset, such as ambientSky on maps 0 and 2, keep the engine's
// defaults.
engine::Environment Sky(int map) {
    engine::Environment env;
    if (map == 0) {
        env.skyZenith = {0.26f, 0.52f, 0.90f, 1};
        env.skyHorizon = {0.80f, 0.90f, 0.98f, 1};
        env.skyGround = {0.66f, 0.78f, 0.92f, 1};
        env.fogDensity = 0.004f;
    } else if (map == 1) {
        env.skyZenith = {0.02f, 0.02f, 0.08f, 1};
        env.skyHorizon = {0.20f, 0.12f, 0.34f, 1};
        env.skyGround = {0.04f, 0.03f, 0.10f, 1};
        env.ambientSky = {0.42f, 0.45f, 0.60f, 1};
        env.lightColor = {0.92f, 0.94f, 1.0f, 1};
        env.fogDensity = 0.0f;
    } else {
        env.skyZenith = {0.36f, 0.56f, 0.86f, 1};
        env.skyHorizon = {0.98f, 0.80f, 0.56f, 1};
        env.skyGround = {0.80f, 0.66f, 0.46f, 1};
        env.lightColor = {1.0f, 0.92f, 0.78f, 1};
        env.fogDensity = 0.005f;
    }
    return env;
}

// A clip of content/Sounds/classic/ (none without the resources or the file).
std::optional<engine::AudioClip> Clip(engine::Engine& e, const char* name) {
    const engine::Resources* resources = e.Service<engine::Resources>();
    // Callers store the result unchecked, so without the service the vehicles and pickups are
    // still built, only with empty clips.
    if (resources == nullptr) return std::nullopt;
    return engine::AudioClip::Load(*resources, std::string("Sounds/classic/") + name);
}

// A trigger box on `object`, its centre and size in the object's frame.
void Zone(engine::GameObject* object, glm::vec3 centre, glm::vec3 size) {
    engine::BoxCollider* box = object->Add<engine::BoxCollider>();
    box->SetCenterAndSize(centre, size);
    // Without this the box would be an ordinary collider and block whoever walks in.
    box->SetTrigger(true);
}

engine::GameObject* MakePickup(engine::Engine& e, engine::GameObject* parent, HOLDER_TYPE type,
                               glm::vec3 at, int weapon, bool reward) {
    // This table and the colours below are indexed by the value of HOLDER_TYPE without a range
    // check, so a new kind needs an entry in both, in enum order.
    const char* names[] = {"Pickup_WEAPON", "Pickup_JETPACK", "Pickup_ALLIES", "Pickup_MEDKIT",
                           "Pickup_ENERGY"};
    engine::GameObject* root = e.CreateObject(names[static_cast<int>(type)], parent);
    root->SetLocalPosition(at);
    const Color colours[] = {{0.95f, 0.55f, 0.15f, 1},
                             {0.25f, 0.65f, 0.98f, 1},
                             {0.35f, 0.85f, 0.40f, 1},
                             {0.95f, 0.30f, 0.30f, 1},
                             {0.95f, 0.85f, 0.25f, 1}};
    const Color col = colours[static_cast<int>(type)];
    engine::GameObject* look = BuildPickupCrate(e, *root, col, engine::NewMeshId());
    HolderTrigger* holder = root->Add<HolderTrigger>();
    holder->type = type;
    holder->weaponID = weapon;
    holder->reward = reward;
    // A reward pickup also asks for the popup; the two flags are set from one argument and cannot
    // differ here.
    holder->popup = reward;
    holder->look = look;
    holder->audioSource = root->Add<engine::AudioPlayerComponent>();
    holder->clip_Pickup = Clip(e, "game_pickup");
    return root;
}

}  // namespace

// Builds a holder with the flying body inside it. The Ship component, collider and guns sit on the
// body or below it, while the boarding zone and exit point hang from the holder, so moving the
// body alone leaves them behind. The caller places the returned holder, which carries everything
// along.
engine::GameObject* MakeShip(engine::Engine& e, engine::GameObject* parent, bool powered,
                             const engine::ObjectRef& explosion, const engine::ObjectRef& bullet) {
    engine::GameObject* holder = e.CreateObject(powered ? "ShipPowered" : "ShipPlain", parent);
    engine::GameObject* body = e.CreateObject("Ship", holder);
    body->SetTag("Ship");
    body->SetLocalPosition({0, 2.0f, 0});
    const Color hull = powered ? Color{0.85f, 0.25f, 0.30f, 1} : Color{0.85f, 0.86f, 0.90f, 1};
    const Color trim = powered ? Color{0.98f, 0.80f, 0.25f, 1} : Color{0.25f, 0.50f, 0.90f, 1};
    std::vector<Box> cells{
        {{-0.8f, -0.5f, -2.5f}, {0.8f, 0.5f, 2.2f}, hull},
        {{-0.6f, -0.35f, 2.2f}, {0.6f, 0.35f, 3.0f}, Shade(hull, 0.9f)},
        {{-0.5f, 0.5f, 0.2f}, {0.5f, 1.0f, 1.6f}, {0.40f, 0.80f, 0.98f, 1}},
        {{-3.4f, -0.15f, -1.4f}, {3.4f, 0.15f, 0.6f}, trim},
        {{-3.6f, -0.3f, -1.2f}, {-3.2f, 0.4f, 0.2f}, Shade(hull, 0.8f)},
        {{3.2f, -0.3f, -1.2f}, {3.6f, 0.4f, 0.2f}, Shade(hull, 0.8f)},
        {{-0.15f, 0.5f, -2.5f}, {0.15f, 1.6f, -1.6f}, trim},
        {{-1.4f, -0.45f, -2.9f}, {-0.6f, 0.35f, -2.3f}, {0.30f, 0.30f, 0.34f, 1}},
        {{0.6f, -0.45f, -2.9f}, {1.4f, 0.35f, -2.3f}, {0.30f, 0.30f, 0.34f, 1}},
    };
    if (powered) {
        cells.push_back({{-2.6f, -0.6f, -2.0f}, {-2.0f, -0.1f, 1.0f}, Shade(trim, 0.85f)});
        cells.push_back({{2.0f, -0.6f, -2.0f}, {2.6f, -0.1f, 1.0f}, Shade(trim, 0.85f)});
    }
    Mesh(e, body, cells);
    // Both variants share this one box. It spans z = -2.75 to 2.75 and y = -0.6 to 0.6, so the
    // nose tip at 3.0 and the fin's top at 1.6 lie outside it.
    body->Add<engine::BoxCollider>()->SetCenterAndSize({0, 0, 0}, {7.0f, 1.2f, 5.5f});
    Ship* ship = body->Add<Ship>();
    ship->bs = powered;
    ship->audioSource = body->Add<engine::AudioPlayerComponent>();
    ship->clip_Deafult = Clip(e, "game_engine");
    ship->clip_Sprinting = Clip(e, "game_sprint");
    // Loaded once here and copied to both guns, so the file is not read again for each.
    const std::optional<engine::AudioClip> gunShot = Clip(e, "game_ship_gun");
    ship->explosion = explosion;
    engine::GameObject* exhausts = e.CreateObject("Exhausts", body);
    for (float x : {-1.0f, 1.0f}) {
        engine::GameObject* jet = e.CreateObject("Exhaust", exhausts);
        jet->SetLocalPosition({x, -0.05f, -3.0f});
        // The nose points to +z, so the jets face the other way to blow out behind the tail.
        jet->SetForward({0, 0, -1});
        jet->Add<engine::EmitterView>()->SetDesc(engine::emitters::Exhaust());
    }
    ship->exhausts = exhausts;
    engine::GameObject* active = e.CreateObject("Active", body);
    Mesh(e, active, {{{-0.45f, 0.55f, 0.3f}, {0.45f, 0.95f, 1.5f}, {0.95f, 0.95f, 0.60f, 1}}});
    ship->active = active;
    for (float x : {-3.4f, 3.4f}) {
        engine::GameObject* gun = e.CreateObject("ShipGun", body);
        gun->SetLocalPosition({x, 0.0f, 0.8f});
        ShipWeapon* weapon = gun->Add<ShipWeapon>();
        engine::GameObject* muzzle = e.CreateObject("Muzzle", gun);
        // The gun sits at z = 0.8 on the body, which puts the muzzle at z = 1.4. The flash is a
        // child of the muzzle and starts at the same point.
        muzzle->SetLocalPosition({0, 0, 0.6f});
        weapon->spawn = muzzle;
        engine::GameObject* flash = e.CreateObject("Flash", muzzle);
        Mesh(e, flash, {{{-0.25f, -0.25f, 0}, {0.25f, 0.25f, 0.6f}, {1.0f, 0.85f, 0.35f, 1}}});
        flash->SetActive(false);
        weapon->flash = flash;
        weapon->bullet = bullet;
        weapon->audioSource = gun->Add<engine::AudioPlayerComponent>();
        weapon->clip_Shot = gunShot;
        ship->weapons.push_back(weapon);
    }
    engine::GameObject* exitPoint = e.CreateObject("ExitPoint", holder);
    exitPoint->SetLocalPosition({0, 0.1f, 4.0f});
    ship->exitPoint = exitPoint;
    engine::GameObject* zone = e.CreateObject("ShipZone", holder);
    // The zone reaches 6 along z from the holder and the exit point is at 4, so anything placed
    // there overlaps the zone at once.
    Zone(zone, {0, 1.5f, 0}, {11, 4, 12});
    TriggerTool* tool = zone->Add<TriggerTool>();
    tool->type = TRIGGER_TYPE::SHIP;
    // This is the body and not the holder, because the body carries the Ship component.
    // MakeTurret() passes its root for the same reason.
    tool->parent = body;
    return holder;
}

// The moving parts are nested: the base holds the yaw part, that holds the pitch part, and that
// holds the beam. Turning a part carries along those below it, so the beam follows the barrel
// without any code of its own. The zone, exit point and lamps hang from the base and stay put.
engine::GameObject* MakeTurret(engine::Engine& e, engine::GameObject* parent) {
    engine::GameObject* root = e.CreateObject("Turret", parent);
    const Color steel{0.50f, 0.55f, 0.60f, 1};
    Mesh(e, root,
         {{{-1.2f, 0, -1.2f}, {1.2f, 0.6f, 1.2f}, Shade(steel, 0.8f)},
          {{-0.6f, 0.6f, -0.6f}, {0.6f, 1.4f, 0.6f}, steel}});
    root->Add<engine::BoxCollider>()->SetCenterAndSize({0, 0.7f, 0}, {2.4f, 1.4f, 2.4f});
    engine::GameObject* yaw = e.CreateObject("Horizontal", root);
    yaw->SetLocalPosition({0, 1.4f, 0});
    Mesh(e, yaw, {{{-1.0f, 0, -1.0f}, {1.0f, 0.8f, 1.0f}, {0.35f, 0.45f, 0.35f, 1}}});
    engine::GameObject* pitch = e.CreateObject("Vertical", yaw);
    pitch->SetLocalPosition({0, 0.6f, 0});
    Mesh(e, pitch,
         {{{-0.7f, -0.3f, -0.6f}, {0.7f, 0.5f, 0.8f}, {0.30f, 0.40f, 0.30f, 1}},
          {{-0.2f, -0.1f, 0.8f}, {0.2f, 0.3f, 3.0f}, {0.20f, 0.22f, 0.25f, 1}},
          {{-0.3f, -0.2f, 3.0f}, {0.3f, 0.4f, 3.3f}, {0.45f, 0.85f, 1.0f, 1}}});
    Turret* turret = root->Add<Turret>();
    turret->audioSource = root->Add<engine::AudioPlayerComponent>();
    turret->clip_Beam = Clip(e, "game_beam");
    turret->horizontal = yaw;
    turret->vertical = pitch;
    engine::GameObject* beam = e.CreateObject("Beam", pitch);
    // z = 3.3 is the front end of the barrel tip drawn above, so lengthening the barrel means
    // moving this too.
    beam->SetLocalPosition({0, 0.1f, 3.3f});
    BeamWeapon* weapon = beam->Add<BeamWeapon>();
    weapon->unit = beam;
    engine::LineView* line = beam->Add<engine::LineView>();
    line->color = {0.45f, 0.90f, 1.0f, 1};
    line->width = 0.25f;
    // The line starts hidden, so no beam shows when the map is first drawn.
    line->visible = false;
    weapon->beamLine = line;
    turret->weapon = weapon;
    // The red lamp here and the green one below fill the same box but are separate objects, so
    // each can be switched on its own.
    engine::GameObject* idle = e.CreateObject("Disabled", root);
    Mesh(e, idle, {{{-0.3f, 1.45f, -1.05f}, {0.3f, 1.75f, -0.95f}, {0.9f, 0.2f, 0.2f, 1}}});
    turret->disabled = idle;
    engine::GameObject* manned = e.CreateObject("Active", root);
    Mesh(e, manned, {{{-0.3f, 1.45f, -1.05f}, {0.3f, 1.75f, -0.95f}, {0.2f, 0.9f, 0.3f, 1}}});
    turret->active = manned;
    engine::GameObject* exitPoint = e.CreateObject("ExitPoint", root);
    exitPoint->SetLocalPosition({0, 0.1f, -2.5f});
    turret->exitPoint = exitPoint;
    engine::GameObject* zone = e.CreateObject("TurretZone", root);
    Zone(zone, {0, 1.0f, 0}, {7, 3, 7});
    TriggerTool* tool = zone->Add<TriggerTool>();
    tool->type = TRIGGER_TYPE::TURRET;
    tool->parent = root;
    return root;
}

// Builds every map at once, with vehicles and pickups, and leaves only the chosen one active. map
// must be from 0 to kGameMapCount - 1, since it indexes the skies unchecked. The two references
// are copied into the world and handed to each ship.
GameWorld BuildGameWorld(engine::Engine& e, int map, const engine::ObjectRef& explosion,
                         const engine::ObjectRef& shipBullet) {
    GameWorld world;
    for (int m = 0; m < kGameMapCount; ++m)
        world.skies[static_cast<std::size_t>(m)] = Sky(m);
    engine::GameObject* sun = e.CreateObject("Sun");
    sun->SetForward({-0.4f, -1.0f, 0.35f});
    sun->Add<engine::LightView>()->environment = world.skies[static_cast<std::size_t>(map)];
    world.sun = sun;

    world.explosion = explosion;
    world.shipBullet = shipBullet;

    // This must come before the loop: Ground() adds the shown map's boxes, and boxes still pending
    // from before would otherwise be mixed in with them.
    engine::NavService::Of(e).ClearPendingGeometry();
    for (int m = 0; m < kGameMapCount; ++m) {
        // Each map has its own generator and seed, so it looks the same on every run, and a
        // changed number of draws on one map does not disturb the others.
        engine::Random rng(0x6A3E00u + static_cast<std::uint64_t>(m));
        Cells cells;
        const MapLayout layout = m == 0   ? IslandMap(cells, rng)
                                 : m == 1 ? StationMap(cells, rng)
                                          : DesertMap(cells, rng);
        GameMapParts& parts = world.maps[static_cast<std::size_t>(m)];
        engine::GameObject* root = e.CreateObject("Map" + std::to_string(m));
        parts.root = root;
        Ground(e, root, cells, m == map);
        engine::GameObject* spawn = e.CreateObject("Spawn", root);
        spawn->SetLocalPosition(layout.spawn);
        parts.spawn = spawn;
        // The order fixes the indexes: ships[0] is the plain ship and ships[1] the powered one.
        for (bool powered : {false, true}) {
            engine::GameObject* ship =
                MakeShip(e, root, powered, world.explosion, world.shipBullet);
            ship->SetLocalPosition(powered ? layout.poweredShip : layout.plainShip);
            parts.ships.push_back(ship);
        }
        engine::GameObject* turret = MakeTurret(e, root);
        turret->SetLocalPosition(layout.turret);
        parts.turrets.push_back(turret);
        // The weapon number depends on the map, 3, 4 or 5, and this pickup is the reward one. The
        // jet-pack after it is free, and its weapon number of 0 is only a filler.
        parts.pickups.push_back(
            MakePickup(e, root, HOLDER_TYPE::WEAPON, layout.weaponPickup, 3 + m, true));
        parts.pickups.push_back(
            MakePickup(e, root, HOLDER_TYPE::JETPACK, layout.jetpackPickup, 0, false));
        engine::GameObject* planet = e.CreateObject("Planet", root);
        planet->SetLocalPosition(layout.planet);
        // The zone reaches 12 to each side and from 2 below to 6 above the spot. On the island map
        // that is y = 6.2 to 14.2, round the isle's surface and under the drawn ball.
        Zone(planet, {0, 2, 0}, {24, 8, 24});
        parts.planets.push_back(planet);
        // Hidden maps keep all their objects, and parts still refers to them, so a map can be
        // reached by its index without being rebuilt.
        root->SetActive(m == map);
    }
    return world;
}

}  // namespace Classic
