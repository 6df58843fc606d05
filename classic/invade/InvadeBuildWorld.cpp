// The Invade scene's world: the field, the unit templates and the camera; and the scene itself.
#include <memory>
#include <sstream>

#include "classic/Bullet.h"
#include "classic/ClassicLayers.h"
#include "classic/DataMgr.h"
#include "classic/LocalizationManager.h"
#include "classic/invade/InvadeBuild.h"
#include "classic/invade/InvadeCamera.h"
#include "classic/invade/InvadeCanvas.h"
#include "classic/invade/InvadeGuide.h"
#include "classic/invade/InvadeItem.h"
#include "classic/invade/InvadeMgr.h"
#include "classic/invade/InvadeReport.h"
#include "engine/anim/AnimatorComponent.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Maths.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavService.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/PhysicsService.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/BarView.h"
#include "engine/render/BoxMesh.h"
#include "engine/render/CameraView.h"
#include "engine/render/LightView.h"
#include "engine/render/MeshView.h"
#include "engine/resources/PackagedFiles.h"
#include "game/figure/Figure.h"
#include "game/figure/FigureKit.h"
#include "game/figure/FigureModels.h"

namespace Classic {

namespace invade_build {

namespace {

using engine::Box;
using engine::Color;

// The height of the playing surface. The turf, the ground collider and the navigation mesh all
// take it from here, which keeps them level with one another.
constexpr float kTop = 18.5f;
// The field: x -35..25, z -45..35 (the formation stands around x -5, z -5..-20).
constexpr float kMinX = -35.0f, kMaxX = 25.0f, kMinZ = -45.0f, kMaxZ = 35.0f;

constexpr Color kGrass{0.42f, 0.62f, 0.30f, 1};
constexpr Color kGrassDark{0.36f, 0.55f, 0.26f, 1};
constexpr Color kDirt{0.55f, 0.42f, 0.28f, 1};
constexpr Color kStone{0.55f, 0.56f, 0.60f, 1};
constexpr Color kWood{0.45f, 0.30f, 0.18f, 1};
// The low alpha lets the turf show through the cover.
constexpr Color kBlockRed{0.90f, 0.25f, 0.22f, 0.35f};

// Returns the field's looks as boxes, each given by its lowest corner, its highest corner and a
// colour. They are for sight only: BuildField makes the collider and the navigation mesh
// separately, so the stones and fences block neither units nor taps.
std::vector<Box> FieldCells() {
    std::vector<Box> cells;
    // A cliff block under the field so it reads as a raised plateau, then a checker of turf.
    cells.push_back({{kMinX - 2, 0, kMinZ - 2}, {kMaxX + 2, kTop - 1, kMaxZ + 2}, kDirt});
    // Steps of 5 split the 60 by 80 field into 12 by 16 squares. Changing the bounds to something
    // that is not a multiple of 5 would let the last squares stick out past the edge.
    for (float x = kMinX; x < kMaxX; x += 5.0f) {
        for (float z = kMinZ; z < kMaxZ; z += 5.0f) {
            // Column plus row decides the shade, and an even sum is dark. The square at x -30, z
            // -45 is column 1, row 0, so it is light.
            const bool dark =
                (static_cast<int>((x - kMinX) / 5) + static_cast<int>((z - kMinZ) / 5)) % 2 == 0;
            cells.push_back({{x, kTop - 1, z}, {x + 5, kTop, z + 5}, dark ? kGrassDark : kGrass});
        }
    }
    // A dirt road across the middle and stones and fences on the rim.
    cells.push_back({{kMinX, kTop, -1.0f}, {kMaxX, kTop + 0.02f, 1.0f}, kDirt});
    // The 15 steps of 4 from -35 end exactly at 25, and the <= keeps that last post, which makes
    // 16 posts along each of the two sides.
    for (float x = kMinX; x <= kMaxX; x += 4.0f) {
        cells.push_back({{x, kTop, kMinZ}, {x + 0.4f, kTop + 1.2f, kMinZ + 0.4f}, kWood});
        cells.push_back({{x, kTop, kMaxZ - 0.4f}, {x + 0.4f, kTop + 1.2f, kMaxZ}, kWood});
    }
    cells.push_back({{kMinX, kTop + 0.8f, kMinZ}, {kMaxX, kTop + 1.0f, kMinZ + 0.3f}, kWood});
    cells.push_back({{kMinX, kTop + 0.8f, kMaxZ - 0.3f}, {kMaxX, kTop + 1.0f, kMaxZ}, kWood});
    // The y values are not used: a stone stands on kTop, with a smaller box on top of it.
    const glm::vec3 rocks[] = {
        {-30, 0, 20}, {18, 0, -30}, {-28, 0, -38}, {20, 0, 25}, {-32, 0, -8}};
    for (const glm::vec3& r : rocks) {
        cells.push_back({{r.x, kTop, r.z}, {r.x + 2.0f, kTop + 1.2f, r.z + 1.6f}, kStone});
        cells.push_back(
            {{r.x + 0.4f, kTop + 1.2f, r.z + 0.3f}, {r.x + 1.4f, kTop + 1.8f, r.z + 1.2f}, kStone});
    }
    return cells;
}

// Any look other than these three words goes to the humanoid kit unchanged, so a new kind of body
// needs its own line before the last one.
game::FigureDesc DescFor(const InvadeUnitRow& row) {
    if (row.look == "brute") return game::FigureKit::Brute();
    if (row.look == "beast") return game::FigureKit::Quadruped();
    if (row.look == "monster") return game::FigureKit::Monster();
    return game::FigureKit::Humanoid(row.look);
}

// Colour families per side: monsters go from green through purple to red as they grow, humans
// from khaki through blue to gold.
Color TintFor(const InvadeUnitRow& row) {
    static constexpr Color kMonster[] = {
        {0.70f, 1.00f, 0.60f, 1}, {0.95f, 0.80f, 0.55f, 1}, {0.60f, 1.00f, 0.85f, 1},
        {0.85f, 0.95f, 0.55f, 1}, {1.00f, 0.70f, 0.60f, 1}, {0.75f, 0.70f, 1.00f, 1},
        {0.80f, 0.60f, 0.50f, 1}, {0.60f, 0.60f, 0.60f, 1}, {0.90f, 0.60f, 1.00f, 1},
        {0.65f, 0.85f, 0.55f, 1}, {1.00f, 0.55f, 0.40f, 1}, {0.75f, 0.50f, 0.85f, 1},
        {0.55f, 0.45f, 0.95f, 1}, {0.95f, 0.45f, 0.45f, 1}, {1.00f, 0.35f, 0.30f, 1}};
    static constexpr Color kHuman[] = {
        {1.00f, 1.00f, 0.85f, 1}, {1.00f, 0.90f, 0.80f, 1}, {0.85f, 1.00f, 0.85f, 1},
        {0.85f, 0.95f, 1.00f, 1}, {0.80f, 0.85f, 1.00f, 1}, {0.90f, 0.90f, 0.90f, 1},
        {0.70f, 0.80f, 1.00f, 1}, {1.00f, 0.85f, 0.60f, 1}, {1.00f, 0.80f, 0.40f, 1}};
    // The modulo wraps an index that runs past the table: with 15 monster colours, index 16 takes
    // entry 1. A negative index would become a large unsigned number and still end up inside the
    // table.
    if (row.side == 1) return kMonster[static_cast<std::size_t>(row.index) % std::size(kMonster)];
    return kHuman[static_cast<std::size_t>(row.index) % std::size(kHuman)];
}

// Colours the object and, by recursion, everything below it. BuildUnitFigure calls this last, so
// the parts attached by then take the unit's tint, while the burst that BuildUnits adds later
// keeps its own colour.
void Tint(engine::GameObject& object, Color tint) {
    if (auto* view = object.Get<engine::MeshView>()) view->tint = tint;
    for (engine::GameObject* child : object.Children())
        Tint(*child, tint);
}

// A computer unit's shot: the shared bullet as an enemy bullet (it never hurts its shooter's
// side), a rocket for the monsters whose row says so.
engine::GameObject* MakeShotTemplate(engine::Engine& e, engine::GameObject& parent, bool monster,
                                     bool rocket) {
    // The rocket flag wins over the side in name and colour, so a rocket looks the same whoever
    // fires it.
    engine::GameObject* shot = e.CreateObject(
        rocket ? "InvadeRocket" : (monster ? "InvadeShotMonster" : "InvadeShotHuman"), &parent);
    shot->SetLayer(ClassicLayers::Projectiles);
    auto* body = shot->Add<engine::RigidBody>();
    body->SetUseGravity(false);
    // Continuous detection keeps a small, fast shot from skipping through a thin collider between
    // two physics steps.
    body->SetContinuous(true);
    shot->Add<engine::SphereCollider>()->SetRadius(rocket ? 0.25f : 0.12f);
    const Color c = rocket    ? Color{1.0f, 0.45f, 0.2f, 1}
                    : monster ? Color{0.6f, 1.0f, 0.3f, 1}
                              : Color{1.0f, 0.85f, 0.3f, 1};
    // Half the width of the visible box; its length along z stays 0.7 for both kinds of shot.
    const float w = rocket ? 0.22f : 0.12f;
    const std::vector<Box> cells{{{-w, -w, -0.35f}, {w, w, 0.35f}, c}};
    shot->Add<engine::MeshView>(
        std::make_shared<const engine::MeshData>(engine::MakeBoxMesh(cells, engine::NewMeshId())));
    Bullet* bullet = shot->Add<Bullet>();
    bullet->enemyBullet = true;
    bullet->rocket = rocket;
    return shot;
}

// A ring of 12 cubes with radius 2.5. The step of 0.5236 is a twelfth of a full turn, 30 degrees,
// so the last cube stands at 330 degrees and closes the circle; another number of cubes needs
// another step. The ring starts inactive.
engine::GameObject* MakeBurst(engine::Engine& e, engine::GameObject& parent) {
    engine::GameObject* ring = e.CreateObject("Explosion", &parent);
    std::vector<Box> cells;
    const Color c{1.0f, 0.75f, 0.3f, 0.8f};
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) * 0.5236f;
        const glm::vec3 p(std::cos(a) * 2.5f, 0.2f, std::sin(a) * 2.5f);
        cells.push_back({p - glm::vec3(0.3f), p + glm::vec3(0.3f), c});
    }
    ring->Add<engine::MeshView>(
        std::make_shared<const engine::MeshData>(engine::MakeBoxMesh(cells, engine::NewMeshId())));
    ring->SetActive(false);
    return ring;
}

}  // namespace

engine::GameObject* BuildField(engine::Engine& e) {
    engine::GameObject* sun = e.CreateObject("Sun");
    sun->SetForward({-0.35f, -1.0f, -0.45f});
    engine::LightView* light = sun->Add<engine::LightView>();
    light->environment.lightIntensity = 1.0f;
    light->environment.shadowDistance = 120.0f;
    light->environment.skyHorizon = {0.78f, 0.86f, 0.95f, 1.0f};

    engine::GameObject* ground = e.CreateObject("Ground");
    ground->SetTag("Ground");
    ground->SetLayer(kInvadeGroundLayer);
    // The box is 1 thick and its centre lies 0.5 below kTop, which puts its upper face exactly at
    // 18.5. The bounds give a centre of x -5, z -5 and a size of 60 by 80.
    ground->Add<engine::BoxCollider>()->SetCenterAndSize(
        {0.5f * (kMinX + kMaxX), kTop - 0.5f, 0.5f * (kMinZ + kMaxZ)},
        {kMaxX - kMinX, 1.0f, kMaxZ - kMinZ});
    ground->Add<engine::MeshView>(std::make_shared<const engine::MeshData>(
        engine::MakeBoxMesh(FieldCells(), engine::NewMeshId())));

    // While placing, the opposing half is covered: a tap there hits the blocker, not the ground.
    engine::GameObject* blocker = e.CreateObject("Blocker");
    // Shares the ground's layer, so a ray that looks for the ground meets the blocker as well, but
    // it is not given the "Ground" tag. Its collider reaches 0.2 above the turf, so a ray from
    // above hits it first. It covers z -45 to 0.
    blocker->SetLayer(kInvadeGroundLayer);
    blocker->Add<engine::BoxCollider>()->SetCenterAndSize(
        {0.5f * (kMinX + kMaxX), kTop + 0.1f, 0.5f * (kMinZ + 0.0f)},
        {kMaxX - kMinX, 0.2f, 0.0f - kMinZ});
    std::vector<Box> line;
    // A dashed border just short of z 0: 30 pieces, 1.4 long with gaps of 0.6.
    for (float x = kMinX; x < kMaxX; x += 2.0f)
        line.push_back(
            {{x + 0.2f, kTop, -0.3f}, {x + 1.6f, kTop + 0.6f, 0.0f}, {0.9f, 0.3f, 0.25f, 1}});
    // The cover lies 0.03 to 0.05 above the turf, clear of the road's top at 0.02, so the two
    // surfaces do not coincide where they overlap, from z -1 to 0.
    line.push_back({{kMinX, kTop + 0.03f, kMinZ}, {kMaxX, kTop + 0.05f, 0.0f}, kBlockRed});
    blocker->Add<engine::MeshView>(
        std::make_shared<const engine::MeshData>(engine::MakeBoxMesh(line, engine::NewMeshId())));

    engine::NavService& nav = engine::NavService::Of(e);
    // Drops whatever geometry was waiting, so that the bake sees just the one rectangle added
    // next. The stones, fences and blocker are not part of it.
    nav.ClearPendingGeometry();
    nav.AddWalkableRect({kMinX, kMinZ}, {kMaxX, kMaxZ}, kTop);
    // Starts from the current settings, so the values not named here stay as they are.
    engine::NavBakeSettings settings = nav.BakeSettings();
    // The tile size below counts cells, so it has to be read with this value: 32 * 0.4 = 12.8.
    settings.cellSize = 0.4f;
    // 12.8 m tiles: a unit's obstacle switched on or off rebuilds only the small tiles under it
    // (the bench's 30 switches a frame cost about a third of what 19 m tiles do).
    settings.tileSize = 32;
    nav.SetBakeSettings(settings);
    // A failed bake is logged and the scene is still built.
    if (!nav.Bake()) engine::Log::Error("Invade: the field's navigation mesh did not bake");
    return blocker;
}

engine::GameObject* BuildUnitFigure(engine::Engine& e, game::FigureModels& models,
                                    const InvadeUnitRow& row, engine::GameObject* parent) {
    const game::FigureDesc desc = DescFor(row);
    game::Figure* figure = game::Figure::Build(e, desc, models, nullptr, parent);
    engine::GameObject& unit = figure->Object();
    if (row.look == "monster") {
        // A list separated by commas: "horns,tail" fills Slot_Head and Slot_Tail. The words must
        // match exactly, so in "horns, tail" the second word begins with a blank, is not found and
        // is skipped without a message.
        std::stringstream slots(row.slots);
        std::string part;
        static const std::map<std::string, std::string> kSlot = {{"horns", "Slot_Head"},
                                                                 {"wings", "Slot_Back"},
                                                                 {"claw", "Slot_Hand_R"},
                                                                 {"tail", "Slot_Tail"}};
        while (std::getline(slots, part, ',')) {
            auto it = kSlot.find(part);
            if (it != kSlot.end())
                figure->FillSlot(it->second, game::FigureKit::MonsterSlotModel(part), models);
        }
    }
    // A weapon needs a model name, a right hand socket and a mesh that loads; if one of them is
    // lacking, the figure goes unarmed and no empty object is left behind.
    if (!row.weapon.empty() && figure->Socket("Hand_R") != nullptr) {
        if (auto mesh = models.Mesh(row.weapon, {0.5f, 0.25f, 0.5f}, 0.035f)) {
            engine::GameObject* held = e.CreateObject("Weapon");
            held->Add<engine::MeshView>(mesh);
            // The models' barrels run along their +y; the hand hangs down, so turn it forward.
            held->SetLocalRotation(engine::QuatFromEuler({90.0f, 0.0f, 0.0f}));
            figure->Hold(*held);
        }
    }
    unit.SetName((row.side == 1 ? "Monster_" : "Human_") + std::to_string(row.index));
    unit.SetLocalScale(glm::vec3(row.scale));
    Tint(unit, TintFor(row));
    return &unit;
}

std::vector<engine::GameObject*> BuildUnits(engine::Engine& e, engine::GameObject& parent,
                                            const std::vector<InvadeUnitRow>& rows) {
    // Static, so the models are set up on the first call and then shared by both sides and by
    // later builds of the scene.
    static game::FigureModels models = game::FigureModels::FromPackagedFiles();
    std::vector<engine::GameObject*> units;
    for (const InvadeUnitRow& row : rows) {
        engine::GameObject& unit = *BuildUnitFigure(e, models, row, &parent);
        const INVADE_TYPE side = row.side == 1 ? INVADE_TYPE::ENEMY : INVADE_TYPE::HUMAN;
        unit.SetTag(TagOf(side));
        unit.SetLayer(kInvadeItemLayer);
        const bool beast = row.look == "beast";
        // The box is given for scale 1, without row.scale; a beast gets a lower and longer one
        // than the upright figures.
        unit.Add<engine::BoxCollider>()->SetCenterAndSize(
            {0, 0.95f, 0}, beast ? glm::vec3(1.0f, 1.3f, 1.8f) : glm::vec3(1.0f, 1.9f, 0.9f));
        auto* body = unit.Add<engine::RigidBody>();
        // Kinematic, so forces and gravity do not move the unit.
        body->SetKinematic(true);
        body->SetMass(1.0f);
        // The radius, like the bar's height below, is multiplied by row.scale by hand: at scale 2
        // the radius is 1.0 and the bar sits at 4.8. Stopping at half the attack range brings a
        // walking unit well inside it, so with range 6 it halts at 3.
        engine::NavAgent* agent = unit.Add<engine::NavAgent>(engine::NavAgentDesc{
            .radius = 0.5f * row.scale, .speed = row.speed, .stoppingDistance = 0.5f * row.range});
        // The agent and the obstacle both start switched off. The obstacle alters the mesh under
        // the unit when it goes on, so it matters when each of them is enabled.
        agent->SetEnabled(false);
        unit.Add<engine::NavObstacle>(glm::vec3(0, 0.95f, 0), glm::vec3(1.0f, 1.9f, 1.0f))
            ->SetEnabled(false);
        auto* bar = unit.Add<engine::BarView>();
        bar->offset = {0, 2.3f * row.scale + 0.2f, 0};
        bar->size = {1.2f, 0.14f};
        InvadeItem* item = unit.Add<InvadeItem>();
        item->type_Item = side;
        // Attack code 2 means ranged; any other number counts as melee.
        item->type_Atk = row.attack == 2 ? ATTACK_TYPE::RANGE : ATTACK_TYPE::MELEE;
        item->index = row.index;
        item->price = row.price;
        item->damage = row.damage;
        // The maximum is set first and then copied into health, so a unit starts at full health.
        item->health = item->health_Max = row.health;
        item->attack_Range = row.range;
        item->attack_Interval = row.interval;
        item->explosion = row.explosion;
        item->img_Health = engine::Ref<engine::BarView>(bar);
        item->obj_Explosion = engine::ObjectRef(MakeBurst(e, unit));
        // A melee unit gets neither muzzle nor shot, so its point_Shoot and obj_Bullet stay empty.
        if (item->type_Atk == ATTACK_TYPE::RANGE) {
            engine::GameObject* muzzle = e.CreateObject("Muzzle", &unit);
            muzzle->SetLocalPosition({0, 1.3f, 0.7f});
            item->point_Shoot = engine::ObjectRef(muzzle);
            // The shot hangs under parent and not under the unit, which keeps it out of the unit's
            // scale and hides it together with the other templates.
            item->obj_Bullet = engine::ObjectRef(
                MakeShotTemplate(e, parent, side == INVADE_TYPE::ENEMY, row.rocket));
        }
        units.push_back(&unit);
    }
    return units;
}

engine::GameObject* BuildCamera(engine::Engine& e) {
    engine::GameObject* cam = e.CreateObject("Main Camera");
    cam->SetTag(engine::CameraView::kMainTag);
    cam->SetPosition({-5.0f, 34.0f, 24.0f});
    // Looks down by 38 degrees and towards -z. The camera is 15.5 above the turf, so its centre
    // line meets the field about 15.5 / tan 38 = 19.8 ahead, near z 4.
    cam->SetRotation(engine::QuatFromEuler({38.0f, 180.0f, 0.0f}));
    cam->Add<engine::CameraView>()->fieldOfView = 55.0f;
    cam->Add<InvadeCamera>();
    return cam;
}

}  // namespace invade_build

// Both checks that can refuse the build come before the first object is created, so a refusal
// leaves no half-built scene. After them the order follows need: the manager takes the templates
// and the blocker, and BuildScreens takes the manager and the camera.
void BuildInvadeScene(engine::Engine& e) {
    // The results of these two calls are dropped; they are made for their effect, ahead of
    // everything that reads settings or texts.
    DataMgr::Instance();
    LocalizationManager::GetInstance();
    const engine::PackagedFiles* files = e.Service<engine::PackagedFiles>();
    if (files == nullptr) {
        e.Scenes().RefuseBuild("Invade: no packaged folder");
        return;
    }
    const InvadeTables tables = LoadInvadeTables(*files);
    // The tables test false when loading failed, and error then holds the reason.
    if (!tables) {
        e.Scenes().RefuseBuild("Invade: " + tables.error);
        return;
    }
    // Comes before the first object is put on one of these layers.
    ClassicLayers::DefineClassicLayers(e.Layers());
    // Shots ignore one another, so crossing fire does not cancel itself out.
    engine::PhysicsService::Of(e).IgnoreLayerCollision(ClassicLayers::Projectiles,
                                                       ClassicLayers::Projectiles);

    engine::GameObject* blocker = invade_build::BuildField(e);
    engine::GameObject* templates = e.CreateObject("UnitTemplates");
    const auto monsters = invade_build::BuildUnits(e, *templates, tables.enemies);
    const auto humans = invade_build::BuildUnits(e, *templates, tables.humans);
    // One switch on the shared parent hides all units of both sides, and their shots too, which
    // are not switched off one by one.
    templates->SetActive(false);

    engine::GameObject* camera = invade_build::BuildCamera(e);

    engine::GameObject* root = e.CreateObject("InvadeMgr");
    InvadeMgr* mgr = root->Add<InvadeMgr>();
    // Keeps the table's order, so mgr->enemies[i] is the template for the button named Monster
    // with number i; the humans follow the same rule.
    for (engine::GameObject* unit : monsters)
        mgr->enemies.emplace_back(unit);
    for (engine::GameObject* unit : humans)
        mgr->humans.emplace_back(unit);
    mgr->levels = tables.levels;
    mgr->blocker = engine::ObjectRef(blocker);

    invade_build::BuildScreens(e, *mgr, tables, *camera);
    // Added last, when the manager is filled and the screens exist.
    root->Add<InvadeReport>();
}

void RegisterInvadeScene(engine::Engine& engine) {
    // Only hands over the builder under the scene's name; nothing is built by this call itself.
    engine.Scenes().Register("Invade", BuildInvadeScene);
}

}  // namespace Classic
