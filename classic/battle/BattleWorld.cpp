// The Battle world: the two maps (a town square and a canal street) from box pieces, their
// points and pickups, the navigation mesh of the chosen one, and the fighter templates on the
// figure kit.
#include <array>
#include <memory>
#include <string>

#include "classic/ClassicLayers.h"
#include "classic/battle/BattleBuild.h"
#include "classic/battle/BattleItem.h"
#include "classic/battle/BattleMgr.h"
#include "classic/game/HolderTrigger.h"
#include "classic/game/PickupCrate.h"
#include "engine/anim/AnimatorComponent.h"
#include "engine/audio/AudioPlayerComponent.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavService.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/BoxMesh.h"
#include "engine/render/LightView.h"
#include "engine/render/MeshView.h"
#include "engine/resources/Resources.h"
#include "game/figure/Figure.h"
#include "game/figure/FigureKit.h"

namespace Classic::battle_build {

namespace {

// Reads three elements without a size check, so v must hold at least three numbers; the map points
// have to be validated before BuildMaps runs.
glm::vec3 Vec(const std::vector<float>& v) {
    return {v[0], v[1], v[2]};
}

// Draws only: the mesh gets no collider, so the surfaces that stop bodies are made apart with
// Solid. The square and the canal pass different ids for their meshes.
engine::GameObject* Mesh(engine::Engine& e, const std::string& name, engine::GameObject* parent,
                         const std::vector<engine::Box>& boxes, std::uint64_t id) {
    engine::GameObject* object = e.CreateObject(name, parent);
    object->Add<engine::MeshView>(
        std::make_shared<const engine::MeshData>(engine::MakeBoxMesh(boxes, id)));
    return object;
}

// The unseen counterpart of Mesh: a collider with no drawing. The centre is the middle of the box
// and the size its full extents, so a height of 4 centred at y 2 spans 0 to 4.
void Solid(engine::Engine& e, const std::string& name, engine::GameObject* parent, glm::vec3 centre,
           glm::vec3 size) {
    engine::GameObject* object = e.CreateObject(name, parent);
    object->SetPosition(centre);
    object->SetTag("Concrete");
    object->Add<engine::BoxCollider>()->SetSize(size);
}

// An empty marker whose position is all that matters. As a child of the map it is switched on and
// off with it.
engine::GameObject* Point(engine::Engine& e, const std::string& name, engine::GameObject* map,
                          glm::vec3 at) {
    engine::GameObject* point = e.CreateObject(name, map);
    point->SetPosition(at);
    return point;
}

// Cobbles in two tones on 4-unit tiles, a kerb around the edge.
std::vector<engine::Box> Paving(float hx, float hz, engine::Color a, engine::Color b) {
    std::vector<engine::Box> cells;
    // The cast drops any part tile, so extents should be multiples of 4 to be paved right up to
    // the edge: 48 gives 12 tiles, while 50 also gives 12 and stops 2 units short on the far side.
    const int nx = static_cast<int>(hx * 2 / 4);
    const int nz = static_cast<int>(hz * 2 / 4);
    for (int x = 0; x < nx; ++x) {
        for (int z = 0; z < nz; ++z) {
            const float x0 = -hx + static_cast<float>(x) * 4;
            const float z0 = -hz + static_cast<float>(z) * 4;
            // An odd x + z takes colour a and an even one b, so neighbours always differ and the
            // corner tile (0, 0) is b. The tops lie at y 0, level with the ground collider.
            cells.push_back({{x0, -0.5f, z0}, {x0 + 4, 0, z0 + 4}, ((x + z) & 1) != 0 ? a : b});
        }
    }
    return cells;
}

// A house front: walls, a roof band and windows, its back to the outside.
void House(std::vector<engine::Box>& cells, glm::vec3 at, glm::vec3 size, engine::Color wall) {
    const engine::Color roof{0.55f, 0.25f, 0.2f, 1};
    const engine::Color glass{0.35f, 0.5f, 0.7f, 1};
    // The point given is the middle of the house's base, not of its volume: walls run half the
    // width and depth to each side but the full height upward.
    cells.push_back({at - glm::vec3(size.x, 0, size.z) * 0.5f,
                     at + glm::vec3(size.x * 0.5f, size.y, size.z * 0.5f), wall});
    // The roof sits on the wall top, 1.2 thick, and overhangs by 0.2 on all four sides.
    cells.push_back({at + glm::vec3(-size.x * 0.5f - 0.2f, size.y, -size.z * 0.5f - 0.2f),
                     at + glm::vec3(size.x * 0.5f + 0.2f, size.y + 1.2f, size.z * 0.5f + 0.2f),
                     roof});
    // Glass bands are 1.4 high and start every 3 units from y 2; the test keeps each one below the
    // roof. A height of 7 gives bands at 2 and 5, and a height of 10 adds one at 8. Each band runs
    // through the whole depth and sticks out 0.05 at both z faces, so one box makes the front and
    // back windows.
    for (float y = 2.0f; y + 1.5f < size.y; y += 3.0f) {
        cells.push_back({at + glm::vec3(-size.x * 0.3f, y, -size.z * 0.5f - 0.05f),
                         at + glm::vec3(size.x * 0.3f, y + 1.4f, size.z * 0.5f + 0.05f), glass});
    }
}

// Adds only drawn geometry, merged into two meshes; the ground and edge walls come from BuildMaps.
void BuildSquare(Context& c, engine::GameObject* map, const BattleMapRow& row) {
    const float hx = row.size[0] / 2;
    const float hz = row.size[1] / 2;
    Mesh(c.e, "Paving", map, Paving(hx, hz, {0.62f, 0.6f, 0.56f, 1}, {0.55f, 0.53f, 0.5f, 1}),
         0xBA710);
    // Houses round the square, a fountain in its middle (walked round, not through: it is low).
    std::vector<engine::Box> houses;
    const engine::Color walls[4] = {{0.85f, 0.75f, 0.6f, 1},
                                    {0.7f, 0.8f, 0.85f, 1},
                                    {0.9f, 0.85f, 0.7f, 1},
                                    {0.8f, 0.65f, 0.6f, 1}};
    for (int i = 0; i < 10; ++i) {
        // Ten houses need nine gaps, from 6 units inside one end to 6 inside the other: for an
        // extent of 60, t runs from -24 to 24 in steps of about 5.33. The same t also places the
        // side rows along z, so the layout expects equal x and z extents.
        const float t = -hx + 6 + static_cast<float>(i) * (row.size[0] - 12) / 9;
        // Centred 4 outside the edge and 6 deep, the house begins 1 unit beyond the walkable
        // ground, just behind the 1-unit edge wall. The remainders vary the heights, here 7, 9 and
        // 11, and the wall index is shifted per side so that facing houses differ in colour.
        House(houses, {t, 0, -hz - 4}, {9, 7.0f + static_cast<float>(i % 3) * 2, 6}, walls[i % 4]);
        House(houses, {t, 0, hz + 4}, {9, 8.0f + static_cast<float>(i % 2) * 3, 6},
              walls[(i + 1) % 4]);
        House(houses, {-hx - 4, 0, t}, {6, 7.0f + static_cast<float>(i % 2) * 2, 9},
              walls[(i + 2) % 4]);
        House(houses, {hx + 4, 0, t}, {6, 9.0f - static_cast<float>(i % 3), 9}, walls[(i + 3) % 4]);
    }
    houses.push_back({{-3, 0, -3}, {3, 0.6f, 3}, {0.7f, 0.7f, 0.72f, 1}});
    houses.push_back({{-2.4f, 0.6f, -2.4f}, {2.4f, 0.7f, 2.4f}, {0.3f, 0.55f, 0.8f, 1}});
    houses.push_back({{-0.4f, 0.6f, -0.4f}, {0.4f, 2.6f, 0.4f}, {0.7f, 0.7f, 0.72f, 1}});
    Mesh(c.e, "Houses", map, houses, 0xBA711);
}

void BuildCanal(Context& c, engine::GameObject* map, const BattleMapRow& row) {
    const float hx = row.size[0] / 2;
    const float hz = row.size[1] / 2;
    Mesh(c.e, "Street", map, Paving(hx, hz, {0.6f, 0.52f, 0.45f, 1}, {0.52f, 0.46f, 0.4f, 1}),
         0xBA720);
    std::vector<engine::Box> sides;
    const engine::Color water{0.2f, 0.42f, 0.55f, 1};
    const engine::Color stone{0.5f, 0.5f, 0.52f, 1};
    // Builds both banks with one body, s being the side. On the negative side the outer x is the
    // smaller one, hence the min and max: with hx 20 the water spans -26 to -20 there and 20 to 26
    // opposite.
    for (int s = -1; s <= 1; s += 2) {
        const float x0 = static_cast<float>(s) * hx;
        const float x1 = static_cast<float>(s) * (hx + 6);
        sides.push_back({{std::min(x0, x1), -1.2f, -hz}, {std::max(x0, x1), -0.9f, hz}, water});
        // The quay edge is 0.6 wide, starts at the bottom of the water and rises 0.3 above the
        // street.
        sides.push_back({{std::min(x0, x0 + static_cast<float>(s) * 0.6f), -1.2f, -hz},
                         {std::max(x0, x0 + static_cast<float>(s) * 0.6f), 0.3f, hz},
                         stone});
        for (int i = 0; i < 12; ++i) {
            // Twelve houses over eleven gaps, 5 units in from each end: a length of 120 spaces
            // them 10 apart, leaving 2 between houses 8 deep.
            const float z = -hz + 5 + static_cast<float>(i) * (row.size[1] - 10) / 11;
            // Centred at hx + 10 and 7 wide, the houses start 0.5 beyond the 6-unit water. The + 2
            // in the height keeps the remainder from going negative: for i 0, side -1 gives 1 and
            // a height of 11, side 1 gives 0 and 9.
            House(sides, {static_cast<float>(s) * (hx + 10), 0, z},
                  {7, 9.0f + static_cast<float>((i + s + 2) % 3) * 2, 8},
                  i % 2 == 0 ? engine::Color{0.82f, 0.62f, 0.5f, 1}
                             : engine::Color{0.9f, 0.82f, 0.68f, 1});
        }
    }
    // A bridge house across each end closes the street.
    for (int s = -1; s <= 1; s += 2) {
        for (int i = 0; i < 5; ++i) {
            // The end houses are 11 wide, and their centres must be no more than 11 apart to leave
            // no gap. That holds up to a street width of 55.2, as (55.2 - 11.2) / 4 = 11.
            const float x = -hx + 5.6f + static_cast<float>(i) * (row.size[0] - 11.2f) / 4;
            House(sides, {x, 0, static_cast<float>(s) * (hz + 4)},
                  {11, 10.0f + static_cast<float>(i % 2) * 3, 7},
                  i % 2 == 0 ? engine::Color{0.78f, 0.7f, 0.6f, 1}
                             : engine::Color{0.68f, 0.6f, 0.55f, 1});
        }
    }
    // Lamp posts down the middle of the street.
    for (int i = 0; i < 8; ++i) {
        // Eight posts over seven gaps, the outer ones 8 units from the ends; a length of 86 puts
        // them 10 apart.
        const float z = -hz + 8 + static_cast<float>(i) * (row.size[1] - 16) / 7;
        sides.push_back({{-0.15f, 0, z - 0.15f}, {0.15f, 3.2f, z + 0.15f}, {0.2f, 0.2f, 0.22f, 1}});
        sides.push_back({{-0.35f, 3.2f, z - 0.35f}, {0.35f, 3.6f, z + 0.35f}, {1, 0.9f, 0.6f, 1}});
    }
    Mesh(c.e, "Canals", map, sides, 0xBA721);
}

// A pickup: a crate on a plate in a trigger box. Both kinds stand on every spot; the holder
// itself keeps only its side's kind (guns for the humans, energy for the papers).
void Pickup(Context& c, engine::GameObject* map, HOLDER_TYPE type, glm::vec3 at, int weapon,
            std::uint64_t id) {
    const bool gun = type == HOLDER_TYPE::WEAPON;
    engine::GameObject* root = c.e.CreateObject(gun ? "Pickup_WEAPON" : "Pickup_ENERGY", map);
    root->SetPosition(at);
    const engine::Color col =
        gun ? engine::Color{0.95f, 0.55f, 0.15f, 1} : engine::Color{0.95f, 0.85f, 0.25f, 1};
    // The crate is built under the trigger object and its visible part handed to the holder, so
    // the look is kept apart from the trigger itself.
    engine::GameObject* look = BuildPickupCrate(c.e, *root, col, id);
    root->SetLayer(ClassicLayers::NoBeam);
    HolderTrigger* holder = root->Add<HolderTrigger>();
    holder->type = type;
    holder->mode = GAMEMODE::Battle;
    holder->weaponID = weapon;
    holder->look = look;
    holder->audioSource = root->Add<engine::AudioPlayerComponent>();
    // The sound is optional: without a Resources service the clip is simply left unset and the
    // pickup is still built.
    if (const engine::Resources* resources = c.e.Service<engine::Resources>()) {
        holder->clip_Pickup = engine::AudioClip::Load(*resources, "Sounds/classic/game_pickup");
    }
}

// Four spots between the two camps, one gun each (the default gun is never offered).
void Pickups(Context& c, engine::GameObject* map, float hx, float hz, std::uint64_t ids) {
    constexpr std::array<int, 4> kGuns{1, 2, 3, 4};
    // Spots are fractions of the half extents, so they scale with the map and mirror about its
    // middle: on 60 by 60 ground they lie at x -9 or 9 and z -7.5 or 7.5.
    const std::array<glm::vec3, 4> spots{
        glm::vec3{-0.3f * hx, 0, -0.25f * hz}, glm::vec3{0.3f * hx, 0, -0.25f * hz},
        glm::vec3{-0.3f * hx, 0, 0.25f * hz}, glm::vec3{0.3f * hx, 0, 0.25f * hz}};
    for (std::size_t i = 0; i < spots.size(); ++i) {
        // Spot i uses ids + 2i for the gun and ids + 2i + 1 for the energy, eight ids in all per
        // map.
        Pickup(c, map, HOLDER_TYPE::WEAPON, spots[i], kGuns[i], ids++);
        Pickup(c, map, HOLDER_TYPE::ENERGY, spots[i], 0, ids++);
    }
}

}  // namespace

// Builds every map of the table but leaves just the chosen one active and walkable. All are built
// around the origin, so two active at once would overlap. An index outside the table leaves every
// map off and adds no walkable ground.
void BuildMaps(Context& c, int chosen) {
    engine::Engine& e = c.e;
    // The sun belongs to no map, so it stays lit whichever one is active.
    engine::GameObject* sun = e.CreateObject("Sun");
    sun->SetForward({-0.35f, -1.0f, 0.45f});
    sun->Add<engine::LightView>();
    engine::NavService& nav = engine::NavService::Of(e);
    for (std::size_t i = 0; i < c.tables.maps.size(); ++i) {
        const BattleMapRow& row = c.tables.maps[i];
        engine::GameObject* map = e.CreateObject("BattleMap" + std::to_string(i));
        // Any style other than "canal" gives the square.
        if (row.style == "canal") {
            BuildCanal(c, map, row);
        } else {
            BuildSquare(c, map, row);
        }
        const float hx = row.size[0] / 2;
        const float hz = row.size[1] / 2;
        // One unit thick and centred at -0.5, so its top is y 0, the height of the paving and of
        // the navigation rectangle.
        Solid(e, "Ground", map, {0, -0.5f, 0}, {row.size[0], 1, row.size[1]});
        // Walls round the walkable ground keep everyone on it.
        Solid(e, "WallN", map, {0, 2, hz + 0.5f}, {row.size[0] + 2, 4, 1});
        // The half-unit offset puts the inner face of the 1-unit wall exactly on the edge. The
        // extra 2 in length closes the corners: 60 wide ground gets walls from -31 to 31, reaching
        // the outer faces of the side walls.
        Solid(e, "WallS", map, {0, 2, -hz - 0.5f}, {row.size[0] + 2, 4, 1});
        Solid(e, "WallE", map, {hx + 0.5f, 2, 0}, {1, 4, row.size[1] + 2});
        Solid(e, "WallW", map, {-hx - 0.5f, 2, 0}, {1, 4, row.size[1] + 2});
        BattleMap_Info info;
        info.obj = map;
        info.spawn_Center = Point(e, "spawn_Center", map, Vec(row.center));
        info.spawn_Team0 = Point(e, "spawn_Team0", map, Vec(row.team0));
        info.spawn_Team1 = Point(e, "spawn_Team1", map, Vec(row.team1));
        info.spawn_Player0 = Point(e, "spawn_Player0", map, Vec(row.player0));
        info.spawn_Player1 = Point(e, "spawn_Player1", map, Vec(row.player1));
        // Pushed in table order, so if the list starts empty, an index into the manager's maps is
        // also the table's row index.
        c.mgr->maps.push_back(info);
        // Steps of 16 leave room for the eight ids a map uses: the first takes 0xBA7E0 to 0xBA7E7,
        // the second starts at 0xBA7F0.
        Pickups(c, map, hx, hz, 0xBA7E0 + i * 16);
        if (static_cast<int>(i) == chosen) nav.AddWalkableRect({-hx, -hz}, {hx, hz}, 0.0f);
        // Switched off only once all its children exist, so one call hides the whole map.
        map->SetActive(static_cast<int>(i) == chosen);
    }
    // Must follow the loop: the bake works from the rectangle added above.
    nav.Bake();
}

// Makes one template per table row and files it under its team in the manager. The bullet is
// shared by all human kinds.
void BuildFighters(Context& c, engine::GameObject* bullet) {
    engine::Engine& e = c.e;
    for (const BattleFighterRow& row : c.tables.fighters) {
        const bool human = row.team == 0;
        engine::GameObject* root = e.CreateTemplate("Fighter_" + row.name);
        // A template is a pattern to copy, not a fighter on the field; everything set on it below
        // is the common start of its copies.
        root->SetTag("Enemy");
        // Both teams carry the same tag, so only the layer tells them apart here.
        root->SetLayer(human ? ClassicLayers::BattleHuman : ClassicLayers::BattlePaper);
        const game::FigureDesc desc =
            human ? game::FigureKit::Humanoid(row.look) : game::FigureKit::Paper(row.look);
        game::Figure* figure = game::Figure::Build(e, desc, c.models, nullptr, root);
        // The tint is optional: unless the row has exactly three numbers, the figure keeps its own
        // colours.
        if (row.tint.size() == 3) {
            for (engine::MeshView* part :
                 figure->Object().GetAllInChildren<engine::MeshView>(true)) {
                part->tint = {row.tint[0], row.tint[1], row.tint[2], 1};
            }
        }
        BattleItem* item = root->Add<BattleItem>();
        item->figure = &figure->Object();
        item->animator = figure->Animator();
        // A kinematic body moved by the agent: bullets and the paper crush meet it.
        root->Add<engine::RigidBody>()->SetKinematic(true);
        engine::CapsuleCollider* body = root->Add<engine::CapsuleCollider>();
        // With height 1.8 and its centre at 0.9 the capsule stands on the root's origin, which
        // therefore has to be at the feet.
        body->SetRadius(0.4f);
        body->SetHeight(1.8f);
        body->SetCenter({0, 0.9f, 0});
        engine::NavAgentDesc agent;
        // Radius and height repeat the capsule's values; change them together, or paths will be
        // planned for a body of another size.
        agent.radius = 0.4f;
        agent.height = 1.8f;
        agent.speed = row.speed;
        root->Add<engine::NavAgent>(agent);
        if (human) {
            engine::GameObject* muzzle = e.CreateObject("Muzzle", root);
            // At 0.7 along local z the muzzle lies outside the 0.4 body radius, so a shot starts
            // clear of the shooter's own capsule.
            muzzle->SetLocalPosition({0.25f, 1.3f, 0.7f});
            item->muzzle = muzzle;
            item->bullet = bullet;
        }
        (human ? c.mgr->humans : c.mgr->papers).emplace_back(root);
    }
}

}  // namespace Classic::battle_build
