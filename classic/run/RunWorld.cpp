// The Run courses: a platform under every save point, walkways of tiles between them (none over
// a jet-pack gap), the save point triggers, the monster zones and their sandbox-unit templates.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "classic/ClassicLayers.h"
#include "classic/run/RunBuild.h"
#include "classic/run/RunMgr.h"
#include "classic/run/RunMonsters.h"
#include "classic/run/SavePoint.h"
#include "classic/sandbox/SandboxItem.h"
#include "classic/sandbox/UnitController.h"
#include "engine/anim/AnimatorComponent.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavService.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/BoxMesh.h"
#include "engine/render/LightView.h"
#include "engine/render/MeshView.h"
#include "game/figure/Figure.h"
#include "game/figure/FigureKit.h"

namespace Classic::run_build {

namespace {

// Platform side and walkway width. kTile is a wished length: Course stretches or shrinks the tiles
// so that a whole number fills the ramp.
constexpr float kPlatform = 8.0f;
constexpr float kWalkway = 4.0f;
constexpr float kTile = 1.5f;

// Reads three elements unchecked; LoadRunTables has already refused any row whose position has
// another length.
glm::vec3 Vec(const std::vector<float>& v) {
    return {v[0], v[1], v[2]};
}

// Adds collision without a mesh; the visible platform comes from the boxes Course gathers in
// `cells`.
void Solid(engine::Engine& e, engine::GameObject* parent, glm::vec3 centre, glm::vec3 size) {
    engine::GameObject* object = e.CreateObject("Floor", parent);
    object->SetPosition(centre);
    object->SetTag("Concrete");
    object->Add<engine::BoxCollider>()->SetSize(size);
}

// Builds one course under its own map object, chosen or not. Colliders, triggers and meshes are
// made for every course, but walkable boxes only for the chosen one, and the map is switched off
// at the end if it is not chosen.
void Course(Context& c, int index, bool chosen, const std::vector<engine::GameObject*>& monsters) {
    engine::Engine& e = c.e;
    engine::NavService& nav = engine::NavService::Of(e);
    engine::GameObject* map = e.CreateObject("RunMap" + std::to_string(index));
    const std::vector<RunPointRow>& rows = c.tables.courses[static_cast<std::size_t>(index)];
    std::vector<engine::Box> cells;
    const engine::Color rock{0.42f, 0.38f, 0.46f, 1};
    const engine::Color grass{0.35f, 0.62f, 0.45f, 1};
    const engine::Color tile{0.75f, 0.7f, 0.55f, 1};
    const engine::Color finish{0.95f, 0.8f, 0.25f, 1};
    auto& points = index == 0 ? c.mgr->points_0 : index == 1 ? c.mgr->points_1 : c.mgr->points_2;
    // Runs on across all zones of the course, so the kinds keep rotating: with two kinds, a zone
    // of three gets 0, 1, 0 and the next zone starts with 1.
    int monsterKind = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const RunPointRow& row = rows[i];
        const glm::vec3 at = Vec(row.pos);
        // The platform: a grassy top on a rock that tapers into the void.
        const float h = kPlatform / 2;
        // Boxes are given by their two corners. The three layers are 8, 6.4 and 3.6 wide, and each
        // starts at the height where the one above ends, so no gap shows.
        cells.push_back(
            {at + glm::vec3(-h, -0.6f, -h), at + glm::vec3(h, 0, h), row.ended ? finish : grass});
        cells.push_back({at + glm::vec3(-h + 0.8f, -2.4f, -h + 0.8f),
                         at + glm::vec3(h - 0.8f, -0.6f, h - 0.8f), rock});
        cells.push_back({at + glm::vec3(-h + 2.2f, -4.6f, -h + 2.2f),
                         at + glm::vec3(h - 2.2f, -2.4f, h - 2.2f), rock});
        // Centred 0.3 below the point with a height of 0.6, so the surface to stand on lies
        // exactly at the row's y. The walkable box below must keep the same shape, or agents would
        // plan over a different floor.
        Solid(e, map, at + glm::vec3(0, -0.3f, 0), {kPlatform, 0.6f, kPlatform});
        if (chosen) nav.AddWalkableBox(at + glm::vec3(0, -0.3f, 0), {kPlatform, 0.6f, kPlatform});
        // The walkway from the previous point: one even ramp from platform edge to platform
        // edge (tiled for the eye), unless this is a jet-pack gap.
        if (i > 0 && !row.gap) {
            const glm::vec3 from = Vec(rows[i - 1].pos);
            const glm::vec3 way = at - from;
            const float flat = std::sqrt(way.x * way.x + way.z * way.z);
            // Platforms that touch or overlap on the level need no ramp. The test also keeps
            // `flat` away from zero for the division that follows.
            if (flat > kPlatform) {
                // The direction ignores height, so the ramp leaves and meets the platform edges at
                // their own heights. From (0, 0, 0) to (0, 3, 12), p0 is (0, 0, 4), p1 is (0, 3,
                // 8), the length is 5 and the level run 4.
                const glm::vec3 dir = glm::vec3(way.x, 0, way.z) / flat;
                const glm::vec3 p0 = from + dir * h;
                const glm::vec3 p1 = at - dir * h;
                const glm::vec3 span = p1 - p0;
                const float length = glm::length(span);
                const float run = flat - kPlatform;
                // Yaw turns the local z axis to the level direction, then the pitch is applied
                // about the ramp's own x axis. The pitch is negative because a positive turn about
                // x would tip the far end down; swapping the factors would roll ramps that do not
                // run along z.
                const glm::quat turn =
                    glm::angleAxis(std::atan2(dir.x, dir.z), glm::vec3(0, 1, 0)) *
                    glm::angleAxis(-std::atan2(span.y, run), glm::vec3(1, 0, 0));
                engine::GameObject* ramp = e.CreateObject("Walkway" + std::to_string(i), map);
                // The box is 0.4 thick, so its centre is moved half of that along the ramp's own
                // down direction. This puts the top face, not the middle, on the line from p0 to
                // p1.
                ramp->SetPosition((p0 + p1) * 0.5f - turn * glm::vec3(0, 0.2f, 0));
                ramp->SetRotation(turn);
                ramp->SetTag("Concrete");
                // A little longer than the span, so its ends tuck under the platforms.
                ramp->Add<engine::BoxCollider>()->SetSize({kWalkway, 0.4f, length + 0.4f});
                std::vector<engine::Box> tiles;
                // A length of 5 gives round(3.33) = 3 tiles of about 1.67 each. At least one tile
                // is kept for very short ramps, which also avoids dividing by zero.
                const int count = std::max(1, static_cast<int>(std::round(length / kTile)));
                for (int t = 0; t < count; ++t) {
                    const float z0 =
                        -length / 2 + length * static_cast<float>(t) / static_cast<float>(count);
                    const float z1 = z0 + length / static_cast<float>(count);
                    tiles.push_back({{-kWalkway / 2, -0.2f, z0},
                                     {kWalkway / 2, 0.2f, z1},
                                     (t & 1) != 0 ? tile : rock});
                }
                ramp->Add<engine::MeshView>(std::make_shared<const engine::MeshData>(
                    engine::MakeBoxMesh(tiles, 0x5A2000u + static_cast<std::uint64_t>(
                                                               index * 64 + static_cast<int>(i)))));
            }
        }
        // The save point: a ring of posts and a trigger volume over the platform.
        engine::GameObject* point = e.CreateObject("SavePoint" + std::to_string(i), map);
        // The object sits 1 above the platform top. With the centre raised by 2 and a height of 6,
        // the trigger reaches from the platform top to 6 above it, and its 7 by 7 base stays
        // inside the platform's edges.
        point->SetPosition(at + glm::vec3(0, 1.0f, 0));
        engine::BoxCollider* zone = point->Add<engine::BoxCollider>();
        // Tall enough to catch a player flying in over the platform.
        zone->SetSize({7, 6, 7});
        zone->SetCenter({0, 2, 0});
        zone->SetTrigger(true);
        point->SetLayer(ClassicLayers::NoBeam);
        SavePoint* save = point->Add<SavePoint>();
        save->index = row.index;
        save->ended = row.ended;
        save->guide = row.guide;
        std::vector<engine::Box> ring;
        const engine::Color glow = row.ended ? finish : engine::Color{0.4f, 0.85f, 1.0f, 1};
        for (int p = 0; p < 4; ++p) {
            // The two bits of `p` choose the corner: 0 to 3 give all four sign pairs. The posts
            // start at -1.0 because the object is 1 above the ground.
            const float x = (p & 1) != 0 ? 1.8f : -1.8f;
            const float z = (p & 2) != 0 ? 1.8f : -1.8f;
            ring.push_back({{x - 0.15f, -1.0f, z - 0.15f}, {x + 0.15f, 1.2f, z + 0.15f}, glow});
        }
        ring.push_back({{-1.9f, 1.2f, -1.9f}, {1.9f, 1.35f, 1.9f}, glow});
        point->Add<engine::MeshView>(std::make_shared<const engine::MeshData>(
            engine::MakeBoxMesh(ring, 0x5A1E00u + static_cast<std::uint64_t>(index * 64 + i))));
        // Added in row order, so the position in this list matches the row's index, which
        // LoadRunTables has made run from 0 without gaps.
        points.emplace_back(save);
        // A monster zone over the platform.
        if (row.monsters > 0 && !monsters.empty()) {
            engine::GameObject* zoneObject = e.CreateObject("MonsterZone" + std::to_string(i), map);
            zoneObject->SetPosition(at + glm::vec3(0, 1.5f, 0));
            zoneObject->SetLayer(ClassicLayers::NoBeam);
            engine::BoxCollider* area = zoneObject->Add<engine::BoxCollider>();
            // Reaches 3 beyond the platform on each side, so the zone can notice a player before
            // the landing.
            area->SetSize({kPlatform + 6, 5, kPlatform + 6});
            area->SetTrigger(true);
            RunMonsters* group = zoneObject->Add<RunMonsters>();
            // `items` and `points` grow together, one entry each per monster, and must stay the
            // same length. The items are the shared templates, so several entries may refer to the
            // same object. The radius of 2.6 keeps the places inside the platform, whose half side
            // is 4.
            for (int m = 0; m < row.monsters; ++m) {
                group->items.emplace_back(
                    monsters[static_cast<std::size_t>(monsterKind++) % monsters.size()]);
                const float a = static_cast<float>(m) * 2.1f + 0.7f;
                group->points.push_back(at +
                                        glm::vec3(std::cos(a) * 2.6f, 0.05f, std::sin(a) * 2.6f));
            }
        }
    }
    engine::GameObject* look = e.CreateObject("CourseMesh", map);
    look->Add<engine::MeshView>(std::make_shared<const engine::MeshData>(
        engine::MakeBoxMesh(cells, 0x5A1F00u + static_cast<std::uint64_t>(index))));
    // Added in the order of the calls, so maps[i] is course i.
    c.mgr->maps.emplace_back(map);
    map->SetActive(chosen);
}

}  // namespace

// Makes one template per table row, in table order. It must run before BuildCourses, which takes
// the result to fill the zones; an empty list leaves the courses without zones.
std::vector<engine::GameObject*> BuildMonsters(Context& c) {
    std::vector<engine::GameObject*> made;
    for (const RunMonsterRow& row : c.tables.monsters) {
        engine::GameObject* root = c.e.CreateTemplate("RunMonster_" + row.name);
        root->SetTag("Enemy");
        root->SetLayer(ClassicLayers::GravyGunObject);
        // Any look other than "brute" falls through to the monster figure, so a misspelt one still
        // loads.
        const bool brute = row.look == "brute";
        // The sandbox unit's controller: its rules trigger "Fight" and "attack0" on a melee blow.
        const game::FigureDesc desc = brute ? game::FigureKit::Brute() : game::FigureKit::Monster();
        game::Figure* figure =
            game::Figure::Build(c.e, desc, c.models, UnitController(desc, false), root);
        if (!brute) {
            figure->FillSlot("Slot_Head", game::FigureKit::MonsterSlotModel("horns"), c.models);
            figure->FillSlot("Slot_Hand_R", game::FigureKit::MonsterSlotModel("claw"), c.models);
        }
        // A kinematic body moved by the agent: its contacts with the player report (the melee).
        root->Add<engine::RigidBody>()->SetKinematic(true);
        engine::CapsuleCollider* body = root->Add<engine::CapsuleCollider>();
        body->SetRadius(0.45f);
        body->SetHeight(1.8f);
        // Half the height of 1.8, which puts the capsule's lower end at the root's origin, where
        // the feet stand.
        body->SetCenter({0, 0.9f, 0});
        engine::NavAgentDesc agent;
        agent.radius = 0.45f;
        agent.height = 1.8f;
        agent.speed = row.speed;
        engine::NavAgent* nav = root->Add<engine::NavAgent>(agent);
        // SandboxItem compares this with the remaining distance: above 1.2 the unit moves, at or
        // below it attacks.
        nav->SetStoppingDistance(1.2f);
        SandboxItem* unit = root->Add<SandboxItem>();
        unit->type = ITEM_TYPE::ENEMIES;
        unit->attack = ATTACK_TYPE::MELEE;
        unit->movable = true;
        unit->invincible = false;
        unit->health = row.health;
        unit->damage = row.damage;
        unit->interval = row.interval;
        // Set here, so SandboxItem keeps these references and does not search for them in
        // OnCreated.
        unit->agentCom = nav;
        unit->animatorCom = figure->Animator();
        made.push_back(root);
    }
    return made;
}

void BuildCourses(Context& c, int chosen, const std::vector<engine::GameObject*>& monsters) {
    engine::GameObject* sun = c.e.CreateObject("Sun");
    sun->SetForward({-0.3f, -1.0f, 0.5f});
    sun->Add<engine::LightView>();
    for (int i = 0; i < static_cast<int>(c.tables.courses.size()); ++i)
        Course(c, i, i == chosen, monsters);
    // Comes after the loop, once the chosen course has added its walkable boxes. If `chosen`
    // matches no course, none is added and every map is off.
    engine::NavService::Of(c.e).Bake();
}

}  // namespace Classic::run_build
