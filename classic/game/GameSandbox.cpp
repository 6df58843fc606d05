/*
 * Builds the sandbox's contents from tables: rows of kPapers, kEnemies, kAllies and kBlocks become
 * templates that SandboxMgr lists by item type, next to a ship and a turret. UnitTemplate makes a
 * working unit with body, agent and SandboxItem, while MakeEntryLook makes a bare look for an
 * entry; both use BuildFigure, so a unit and its look match. A row's position is its item index,
 * so tables, lists and the index checks must stay in step. BuildGameSandbox also equips the planet
 * zones with bots.
 */
#include "classic/game/GameSandbox.h"

#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "classic/Bullet.h"
#include "classic/ClassicLayers.h"
#include "classic/game/GameWorld.h"
#include "classic/game/PlanetMgr.h"
#include "classic/sandbox/SandboxItem.h"
#include "classic/sandbox/SandboxMgr.h"
#include "classic/sandbox/UnitController.h"
#include "engine/anim/AnimatorComponent.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/BoxMesh.h"
#include "engine/render/EmitterPresets.h"
#include "engine/render/EmitterView.h"
#include "engine/render/MeshView.h"
#include "engine/resources/PackagedFiles.h"
#include "game/figure/Figure.h"
#include "game/figure/FigureKit.h"
#include "game/figure/FigureModels.h"

namespace Classic {

namespace {

using engine::Box;
using engine::Color;

// A fresh mesh id is taken per call, so equal boxes still give separate meshes.
void Mesh(engine::GameObject* object, const std::vector<Box>& boxes) {
    object->Add<engine::MeshView>(
        std::make_shared<const engine::MeshData>(engine::MakeBoxMesh(boxes, engine::NewMeshId())));
}

// One unit's looks and fighting values. The rows are filled by position, so a field inserted in
// the middle shifts every value after it; the last two have defaults and may be left out.
struct UnitLook {
    const char* name;
    ITEM_TYPE type;
    ATTACK_TYPE attack;
    Color body;
    float scale;
    float health;
    float damage;
    float speed;
    // Forces the paper figure, whatever `figure` says.
    bool paper;
    const char* figure = "humanoid";  // "humanoid", "brute", "monster" or "paper"
    const char* look = "soldier";     // the humanoid's or the paper's look
};

// The look matters for paper and humanoid figures alone; brutes and monsters ignore it. A kind
// that is not recognised becomes a humanoid.
game::FigureDesc FigureOf(const UnitLook& u) {
    const std::string_view kind = u.figure;
    if (u.paper || kind == "paper") return game::FigureKit::Paper(u.look);
    if (kind == "brute") return game::FigureKit::Brute();
    if (kind == "monster") return game::FigureKit::Monster();
    return game::FigureKit::Humanoid(u.look);
}

// Walks the whole tree, passing through objects without a mesh. BuildFigure sends a softened
// colour: GreenBrute's {0.40, 0.70, 0.30} arrives as {0.70, 0.85, 0.65}.
void TintAll(engine::GameObject& object, Color tint) {
    if (auto* view = object.Get<engine::MeshView>()) view->tint = tint;
    for (engine::GameObject* child : object.Children())
        TintAll(*child, tint);
}

// The unit's figure on the kit, under `parent`, in the unit's colour.
game::Figure* BuildFigure(engine::Engine& e, const UnitLook& u, game::FigureModels& models,
                          engine::GameObject* parent) {
    const game::FigureDesc desc = FigureOf(u);
    // The animation controller depends on the attack as well as the figure, so a ranged and a
    // melee unit on one rig can move differently.
    game::Figure* figure = game::Figure::Build(
        e, desc, models, UnitController(desc, u.attack == ATTACK_TYPE::RANGE), parent);
    // The slots are filled before TintAll runs, so whatever they add under the figure takes the
    // unit's colour too.
    if (std::string_view(u.figure) == "monster") {
        figure->FillSlot("Slot_Head", game::FigureKit::MonsterSlotModel("horns"), models);
        figure->FillSlot("Slot_Hand_R", game::FigureKit::MonsterSlotModel("claw"), models);
    }
    // Half the unit's colour over the models' own, so kin on one rig stay apart.
    TintAll(figure->Object(),
            Color{0.5f + 0.5f * u.body.r, 0.5f + 0.5f * u.body.g, 0.5f + 0.5f * u.body.b, 1});
    return figure;
}

// Makes a new FigureModels on each call. BuildGameSandbox therefore calls it once and passes the
// result by reference to all its units.
game::FigureModels ModelsOf(engine::Engine& e) {
    const engine::PackagedFiles* files = e.Service<engine::PackagedFiles>();
    return files != nullptr ? game::FigureModels(files->Root())
                            : game::FigureModels::FromPackagedFiles();
}

// Makes a complete unit as a template. `bullet` is used for ranged units and ignored for melee
// ones; `models` is shared with the other templates.
engine::GameObject* UnitTemplate(engine::Engine& e, const UnitLook& u,
                                 const engine::ObjectRef& bullet, game::FigureModels& models) {
    engine::GameObject* root = e.CreateTemplate(u.name);
    // Paper units are tagged "Enemy" as well, since ALLIES is the only type singled out.
    root->SetTag(u.type == ITEM_TYPE::ALLIES ? "Allies" : "Enemy");
    root->SetLayer(ClassicLayers::GravyGunObject);
    // Set on the root, so the figure, the fire and the muzzle below it grow together.
    root->SetLocalScale(glm::vec3(u.scale));
    game::Figure* figure = BuildFigure(e, u, models, root);
    // A kinematic body moved by the agent: contacts with other units and the player report.
    root->Add<engine::RigidBody>()->SetKinematic(true);
    engine::CapsuleCollider* capsule = root->Add<engine::CapsuleCollider>();
    capsule->SetRadius(0.45f);
    capsule->SetHeight(1.8f);
    // Half the capsule's height, 0.9 of 1.8, so that it stands on the unit's origin instead of
    // being sunk halfway into the ground.
    capsule->SetCenter({0, 0.9f, 0});
    engine::NavAgent* agent = root->Add<engine::NavAgent>(engine::NavAgentDesc{.speed = u.speed});
    // Ranged units halt 8 away and shoot from there; melee units have to come within 1.2.
    agent->SetStoppingDistance(u.attack == ATTACK_TYPE::RANGE ? 8.0f : 1.2f);
    engine::GameObject* fire = e.CreateObject("Fire", root);
    fire->SetLocalPosition({0, 1.0f, 0});
    fire->Add<engine::EmitterView>()->SetDesc(engine::emitters::Flame());
    // The flame is part of the template but starts switched off; the unit reaches it through
    // fireEffect.
    fire->SetActive(false);
    engine::GameObject* muzzle = e.CreateObject("ShootPoint", root);
    // A local position, so it scales with the root: for the Titan at 2.2 the muzzle sits 2.42 up
    // and 1.32 forward.
    muzzle->SetLocalPosition({0.0f, 1.1f, 0.6f});
    SandboxItem* unit = root->Add<SandboxItem>();
    unit->type = u.type;
    unit->attack = u.attack;
    unit->movable = true;
    unit->flammable = true;
    unit->scalable = true;
    unit->health = u.health;
    unit->damage = u.damage;
    unit->agentCom = agent;
    // The same speed the agent was created with; the two must agree.
    unit->agentSpeed = u.speed;
    unit->fireEffect = fire;
    unit->ShootPoint = muzzle;
    unit->animatorCom = figure->Animator();
    // A melee unit's bullet reference stays empty.
    if (u.attack == ATTACK_TYPE::RANGE) unit->bullet = bullet;
    return root;
}

// The block constructions: name, size, colour (the turret is construction 0).
struct BlockLook {
    const char* name;
    glm::vec3 size;
    Color colour;
};
// The order gives the item index: with the turret at 0, Crate is construction 1 and StoneWall 2.
constexpr BlockLook kBlocks[] = {{"Crate", {1.6f, 1.6f, 1.6f}, {0.70f, 0.50f, 0.28f, 1}},
                                 {"StoneWall", {4.0f, 2.0f, 0.8f}, {0.62f, 0.62f, 0.66f, 1}}};

// A body standing on y = 0 with a thin cap drawn in by 0.1 on each side. For the Crate the body
// spans -0.8..0.8 and rises to 1.6; the cap spans -0.7..0.7 and goes on to 1.7.
std::vector<Box> BlockCells(const BlockLook& b) {
    const glm::vec3 s = b.size;
    // The cap is 15 percent darker than the body: a red of 0.70 becomes 0.595.
    const Color top{b.colour.r * 0.85f, b.colour.g * 0.85f, b.colour.b * 0.85f, 1};
    return {{{-s.x / 2, 0, -s.z / 2}, {s.x / 2, s.y, s.z / 2}, b.colour},
            {{-s.x / 2 + 0.1f, s.y, -s.z / 2 + 0.1f},
             {s.x / 2 - 0.1f, s.y + 0.1f, s.z / 2 - 0.1f},
             top}};
}

// Makes a construction template without agent, animator or rigid body, on the same layer as the
// units.
engine::GameObject* Block(engine::Engine& e, const char* name, glm::vec3 size, Color colour) {
    engine::GameObject* root = e.CreateTemplate(name);
    root->SetLayer(ClassicLayers::GravyGunObject);
    engine::GameObject* look = e.CreateObject("Body", root);
    Mesh(look, BlockCells({name, size, colour}));
    // Raised by half the height because the body starts at y = 0. The box covers the body; the 0.1
    // cap above it is looks only.
    root->Add<engine::BoxCollider>()->SetCenterAndSize({0, size.y / 2, 0}, size);
    SandboxItem* unit = root->Add<SandboxItem>();
    unit->type = ITEM_TYPE::CONSTRUCTION;
    unit->scalable = true;
    // Decided by the name's text, so renaming the Crate row would also stop it from being
    // flammable.
    unit->flammable = std::string(name) == "Crate";
    return root;
}

// After the colour come scale, health, damage, speed, the paper flag, figure and look. PaperGiant
// thus is 1.8 times the size, with 250 health, 20 damage and speed 2.5.
constexpr UnitLook kPapers[] = {{"PaperSoldier",
                                 ITEM_TYPE::PAPER,
                                 ATTACK_TYPE::MELEE,
                                 {0.92f, 0.92f, 0.88f, 1},
                                 1.0f,
                                 60,
                                 8,
                                 3.0f,
                                 true,
                                 "paper",
                                 "guard"},
                                {"PaperBlade",
                                 ITEM_TYPE::PAPER,
                                 ATTACK_TYPE::MELEE,
                                 {0.95f, 0.80f, 0.70f, 1},
                                 1.0f,
                                 80,
                                 12,
                                 3.5f,
                                 true,
                                 "paper",
                                 "clown"},
                                {"PaperArcher",
                                 ITEM_TYPE::PAPER,
                                 ATTACK_TYPE::RANGE,
                                 {0.90f, 0.90f, 0.75f, 1},
                                 1.0f,
                                 60,
                                 6,
                                 3.0f,
                                 true,
                                 "paper",
                                 "kid"},
                                {"PaperGiant",
                                 ITEM_TYPE::PAPER,
                                 ATTACK_TYPE::MELEE,
                                 {0.85f, 0.85f, 0.95f, 1},
                                 1.8f,
                                 250,
                                 20,
                                 2.5f,
                                 true,
                                 "paper",
                                 "guard"}};
// Shooter is the one ranged row, so it alone receives the enemy bullet and the long stopping
// distance. The look "soldier" in the brute and monster rows has no effect.
constexpr UnitLook kEnemies[] = {{"GreenBrute",
                                  ITEM_TYPE::ENEMIES,
                                  ATTACK_TYPE::MELEE,
                                  {0.40f, 0.70f, 0.30f, 1},
                                  1.1f,
                                  120,
                                  12,
                                  3.0f,
                                  false,
                                  "brute",
                                  "soldier"},
                                 {"Shooter",
                                  ITEM_TYPE::ENEMIES,
                                  ATTACK_TYPE::RANGE,
                                  {0.70f, 0.30f, 0.60f, 1},
                                  1.0f,
                                  90,
                                  10,
                                  3.0f,
                                  false,
                                  "humanoid",
                                  "raider"},
                                 {"Bull",
                                  ITEM_TYPE::ENEMIES,
                                  ATTACK_TYPE::MELEE,
                                  {0.60f, 0.35f, 0.20f, 1},
                                  1.5f,
                                  300,
                                  25,
                                  4.0f,
                                  false,
                                  "monster",
                                  "soldier"}};
// All four are ranged and get the ally bullet. Titan must stay first: GameCanvas offers the strong
// ally as ALLIES index 0.
constexpr UnitLook kAllies[] = {{"Titan",
                                 ITEM_TYPE::ALLIES,
                                 ATTACK_TYPE::RANGE,
                                 {0.85f, 0.75f, 0.25f, 1},
                                 2.2f,
                                 800,
                                 40,
                                 3.0f,
                                 false,
                                 "humanoid",
                                 "soldier"},
                                {"Rifleman",
                                 ITEM_TYPE::ALLIES,
                                 ATTACK_TYPE::RANGE,
                                 {0.25f, 0.45f, 0.85f, 1},
                                 1.0f,
                                 120,
                                 12,
                                 3.5f,
                                 false,
                                 "humanoid",
                                 "police"},
                                {"Sniper",
                                 ITEM_TYPE::ALLIES,
                                 ATTACK_TYPE::RANGE,
                                 {0.30f, 0.55f, 0.45f, 1},
                                 1.0f,
                                 90,
                                 30,
                                 3.0f,
                                 false,
                                 "humanoid",
                                 "civilian"},
                                {"Gunner",
                                 ITEM_TYPE::ALLIES,
                                 ATTACK_TYPE::RANGE,
                                 {0.45f, 0.40f, 0.70f, 1},
                                 1.2f,
                                 200,
                                 20,
                                 2.5f,
                                 false,
                                 "humanoid",
                                 "thug"}};

// A syringe of kind `kind`: a glass barrel, its dose in the kind's colour, plunger and needle.
std::vector<Box> SyringeCells(int kind) {
    constexpr Color kDose[] = {{0.25f, 0.55f, 0.95f, 1}, {0.95f, 0.30f, 0.30f, 1},
                               {0.35f, 0.85f, 0.40f, 1}, {0.95f, 0.85f, 0.25f, 1},
                               {0.30f, 0.90f, 0.95f, 1}, {0.60f, 0.25f, 0.80f, 1}};
    // The remainder wraps large kinds, 7 to colour 1, but a negative kind would keep its sign and
    // read before the array. MakeEntryLook passes 0..5.
    const Color dose = kDose[kind % 6];
    // Bottom to top: needle 0..0.3, barrel 0.3..1.5, rod 1.5..1.9, end plate up to 1.98. The dose
    // reaches 0.21 in z against the barrel's 0.2, so it shows on the front and back faces instead
    // of being hidden inside.
    return {{{-0.2f, 0.3f, -0.2f}, {0.2f, 1.5f, 0.2f}, {0.85f, 0.90f, 0.95f, 1}},
            {{-0.16f, 0.34f, -0.21f}, {0.16f, 1.1f, 0.21f}, dose},
            {{-0.05f, 1.5f, -0.05f}, {0.05f, 1.9f, 0.05f}, {0.6f, 0.6f, 0.65f, 1}},
            {{-0.25f, 1.9f, -0.25f}, {0.25f, 1.98f, 0.25f}, {0.6f, 0.6f, 0.65f, 1}},
            {{-0.02f, 0.0f, -0.02f}, {0.02f, 0.3f, 0.02f}, {0.8f, 0.8f, 0.85f, 1}}};
}

// The water gun (0) and the flamethrower (1).
std::vector<Box> OtherCells(int index) {
    // Index only changes the colours of body and tank; any index but 0 gets the second set.
    const Color body = index == 0 ? Color{0.20f, 0.60f, 0.95f, 1} : Color{0.85f, 0.40f, 0.15f, 1};
    const Color tank = index == 0 ? Color{0.95f, 0.85f, 0.25f, 1} : Color{0.35f, 0.35f, 0.38f, 1};
    // Both share one shape: the body, a barrel ahead of it along +z, a grip below and a tank that
    // rests on the body's top at 0.75.
    return {{{-0.15f, 0.4f, -0.6f}, {0.15f, 0.75f, 0.5f}, body},
            {{-0.06f, 0.5f, 0.5f}, {0.06f, 0.64f, 1.1f}, {0.2f, 0.2f, 0.22f, 1}},
            {{-0.1f, 0.0f, -0.35f}, {0.1f, 0.4f, -0.15f}, body},
            {{-0.22f, 0.75f, -0.5f}, {0.22f, 1.15f, -0.05f}, tank}};
}

// Makes an ordinary object, not a template, with a mesh and neither collider nor SandboxItem.
engine::GameObject* Look(engine::Engine& e, const char* name, const std::vector<Box>& cells) {
    engine::GameObject* root = e.CreateObject(name);
    Mesh(root, cells);
    return root;
}

}  // namespace

// Answers null for an index its type has no entry for, so callers must check the result. Index
// limits follow the tables for units and blocks and are written out for the other types.
engine::GameObject* MakeEntryLook(engine::Engine& e, ITEM_TYPE type, int index) {
    const auto unit = [&](const UnitLook* looks, int count) -> engine::GameObject* {
        // Tested before the row is read and before any object is made, so a wrong index leaves
        // nothing behind.
        if (index < 0 || index >= count) return nullptr;
        game::FigureModels models = ModelsOf(e);
        engine::GameObject* root = e.CreateObject(looks[index].name);
        BuildFigure(e, looks[index], models, root);
        // The same scale UnitTemplate gives the root, so the look keeps the unit's proportions:
        // the Titan's stands 2.2 times as large.
        root->SetLocalScale(glm::vec3(looks[index].scale));
        return root;
    };
    switch (type) {
        case ITEM_TYPE::PAPER:
            return unit(kPapers, static_cast<int>(std::size(kPapers)));
        case ITEM_TYPE::ENEMIES:
            return unit(kEnemies, static_cast<int>(std::size(kEnemies)));
        case ITEM_TYPE::ALLIES:
            return unit(kAllies, static_cast<int>(std::size(kAllies)));
        case ITEM_TYPE::SHIPS:
            // This ship gets empty explosion and bullet references, where the sandbox's own ship
            // gets the world's.
            return index == 0 ? MakeShip(e, nullptr, false, {}, {}) : nullptr;
        case ITEM_TYPE::CONSTRUCTION:
            if (index == 0) return MakeTurret(e, nullptr);
            // Shifted by one because the turret holds index 0: 1 reads kBlocks[0], 2 reads
            // kBlocks[1], and 3 falls through to null.
            if (index > 0 && index <= static_cast<int>(std::size(kBlocks))) {
                const BlockLook& b = kBlocks[index - 1];
                return Look(e, b.name, BlockCells(b));
            }
            return nullptr;
        case ITEM_TYPE::SYRINGES:
            return index >= 0 && index < 6 ? Look(e, "Syringe", SyringeCells(index)) : nullptr;
        case ITEM_TYPE::OTHERS:
            return index == 0 || index == 1 ? Look(e, "Other", OtherCells(index)) : nullptr;
    }
    // Reached only by a type value outside the cases above.
    return nullptr;
}

// `enemyShot` arms the paper and enemy units, `allyShot` the allies. `world` must already hold its
// maps, planet zones, explosion and ship bullet, as they are copied or visited here.
SandboxMgr* BuildGameSandbox(engine::Engine& e, GameWorld& world,
                             const engine::ObjectRef& enemyShot,
                             const engine::ObjectRef& allyShot) {
    engine::GameObject* holder = e.CreateObject("SandboxMgr");
    SandboxMgr* sandbox = holder->Add<SandboxMgr>();
    // Root and spawn are pushed in pairs, so one index means the same map in both lists.
    for (GameMapParts& parts : world.maps) {
        sandbox->maps.push_back(parts.root);
        sandbox->spawns.push_back(parts.spawn);
    }
    sandbox->skyboxes = {"Islands", "Station", "Desert"};
    game::FigureModels models = ModelsOf(e);
    // Pushed in table order, which makes the position in each list the index that MakeEntryLook
    // uses.
    for (const UnitLook& u : kPapers)
        sandbox->papers.push_back(UnitTemplate(e, u, enemyShot, models));
    for (const UnitLook& u : kEnemies)
        sandbox->enemies.push_back(UnitTemplate(e, u, enemyShot, models));
    for (const UnitLook& u : kAllies)
        sandbox->allies.push_back(UnitTemplate(e, u, allyShot, models));

    // MakeShip and MakeTurret take a parent, so a template object is made for each to hang under;
    // MakeEntryLook passes null instead.
    engine::GameObject* shipTemplates = e.CreateTemplate("SandboxShips");
    sandbox->ships.push_back(MakeShip(e, shipTemplates, false, world.explosion, world.shipBullet));
    engine::GameObject* turretTemplates = e.CreateTemplate("SandboxTurrets");
    engine::GameObject* turret = MakeTurret(e, turretTemplates);
    // Puts the turret on the layer that UnitTemplate and Block give to the other items.
    turret->SetLayer(ClassicLayers::GravyGunObject);
    // Must come before the blocks, since construction 0 is the turret wherever the index is used.
    sandbox->construction.push_back(turret);
    for (const BlockLook& b : kBlocks)
        sandbox->construction.push_back(Block(e, b.name, b.size, b.colour));

    // Planet bots: melee brutes round each planet zone.
    engine::GameObject* bot = UnitTemplate(e,
                                           {"PlanetBot",
                                            ITEM_TYPE::ENEMIES,
                                            ATTACK_TYPE::MELEE,
                                            {0.65f, 0.35f, 0.75f, 1},
                                            1.0f,
                                            80,
                                            8,
                                            3.0f,
                                            false,
                                            "monster",
                                            "soldier"},
                                           enemyShot, models);
    // All planet zones share the one bot template. It is a melee unit, so the bullet handed to
    // UnitTemplate is not stored in it.
    for (GameMapParts& parts : world.maps) {
        for (const engine::ObjectRef& zone : parts.planets) {
            engine::GameObject* object = zone.Get();
            // A zone whose object no longer exists gets neither manager nor points.
            if (object == nullptr) continue;
            PlanetMgr* planet = object->Add<PlanetMgr>();
            planet->bot = bot;
            for (int i = 0; i < 3; ++i) {
                // The points are children of the zone, so they follow it when it moves or turns.
                engine::GameObject* point = e.CreateObject("BotPoint" + std::to_string(i), object);
                // 2.094 radians is about a third of a turn, which spreads the three points evenly
                // on a circle of radius 6: roughly (6, 0), (-3, 5.2) and (-3, -5.2) in x and z,
                // 0.1 above the zone's origin.
                const float a = static_cast<float>(i) * 2.094f;
                point->SetLocalPosition({std::cos(a) * 6.0f, 0.1f, std::sin(a) * 6.0f});
                planet->points.push_back(point);
            }
        }
    }
    return sandbox;
}

}  // namespace Classic
