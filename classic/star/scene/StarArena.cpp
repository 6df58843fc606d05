// The Star arena: ground, shelters, navigation, points; the item templates; the player.
#include <cmath>
#include <memory>

#include "classic/Bullet.h"
#include "classic/Camera_Rotation.h"
#include "classic/Character.h"
#include "classic/CharacterBuilder.h"
#include "classic/ClassicLayers.h"
#include "classic/Weapon.h"
#include "classic/game/CharacterActor.h"
#include "classic/game/GameFailTool.h"
#include "classic/game/GameTypes.h"
#include "classic/game/HolderTrigger.h"
#include "classic/game/PickupCrate.h"
#include "classic/star/CharacterStarPlayer.h"
#include "classic/star/StarAutoAim.h"
#include "classic/star/StarItem.h"
#include "classic/star/StarMgr.h"
#include "classic/star/StarReach.h"
#include "classic/star/scene/StarBuild.h"
#include "engine/anim/AnimatorComponent.h"
#include "engine/anim/ClipPlayerComponent.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioPlayerComponent.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavService.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/BarView.h"
#include "engine/render/BoxMesh.h"
#include "engine/render/CameraView.h"
#include "engine/render/LightView.h"
#include "engine/render/MeshView.h"
#include "engine/render/OrbitCamera.h"
#include "engine/resources/Resources.h"
#include "game/figure/Figure.h"
#include "game/figure/FigureKit.h"

namespace Classic::star {

namespace {

// A missing channel becomes 0.5 and alpha is 1: the list {0.8} gives (0.8, 0.5, 0.5). The size
// tests keep a short or empty list from being read past its end.
engine::Color Rgb(const std::vector<float>& c) {
    return {c.size() > 0 ? c[0] : 0.5f, c.size() > 1 ? c[1] : 0.5f, c.size() > 2 ? c[2] : 0.5f, 1};
}

engine::Color Shade(engine::Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, 1};
}

// Makes an object that is only drawn. It gets no collider, so whatever must stop a body needs a
// SolidBox as well.
engine::GameObject* Mesh(engine::Engine& e, const std::string& name, engine::GameObject* parent,
                         const std::vector<engine::Box>& boxes, std::uint64_t id) {
    engine::GameObject* object = e.CreateObject(name, parent);
    object->Add<engine::MeshView>(
        std::make_shared<const engine::MeshData>(engine::MakeBoxMesh(boxes, id)));
    return object;
}

// The unseen counterpart of Mesh: a collider with nothing drawn. The size is the full extent, not
// the half: the ground passes height 1 centred at -0.5, which puts its top at 0.
void SolidBox(engine::Engine& e, const std::string& name, engine::GameObject* parent,
              glm::vec3 centre, glm::vec3 size) {
    engine::GameObject* object = e.CreateObject(name, parent);
    object->SetPosition(centre);
    object->SetTag("Concrete");
    object->Add<engine::BoxCollider>()->SetSize(size);
}

// The intro camera of a boss: circles it once in the intro's six seconds, looking at its chest.
class IntroOrbit final : public engine::ComponentOf<IntroOrbit> {
public:
    // Defaults only: BuildTemplates replaces all three lengths with multiples of the boss's
    // height, so the framing grows with the figure.
    float radius = 12.0f;
    float height = 4.0f;
    float look = 3.0f;
    double started = 0.0;
    // The clock starts at enabling, not at creation, so a camera that has waited inactive still
    // begins its path at the start.
    void OnEnabled() override { started = OwnerEngine().Time().GameTime(); }
    void OnFrame() override {
        // The centre of the path is the parent, so this component belongs on a child of the boss.
        // The position is read again each frame, which keeps a moving boss in view.
        engine::GameObject* boss = Object().Parent();
        if (boss == nullptr) return;
        const double t = OwnerEngine().Time().GameTime() - started;
        // Begins at 0.6 radians and gains 3.14159, half a turn, over kIntroSeconds. The angle has
        // no cap, so the camera keeps turning if it stays on longer.
        const float angle = static_cast<float>(t / StarItem::kIntroSeconds) * 3.14159f + 0.6f;
        // Closes in by 35 percent over six seconds and then holds: a radius of 12 ends at 7.8.
        // Without the min the radius would go on shrinking through zero.
        const float r = radius * (1.0f - 0.35f * static_cast<float>(std::min(t / 6.0, 1.0)));
        const glm::vec3 centre = boss->Position();
        // The position is set before the facing, because the direction to the boss depends on
        // where the camera stands.
        Object().SetPosition(centre + glm::vec3(std::sin(angle) * r, height, std::cos(angle) * r));
        Object().FaceTowards(centre + glm::vec3(0, look, 0));
    }
};

// The side is fixed in the template, through enemyBullet, the colour and the mesh id, so enemies
// and allies need one each. Speed, damage, range and shooter come with each shot, through the
// startBullet callback that BuildTemplates sets.
engine::GameObject* MakeBullet(Context& c, const std::string& name, bool enemy) {
    engine::GameObject* bullet = c.e.CreateTemplate(name);
    bullet->SetLayer(ClassicLayers::Projectiles);
    const engine::Color glow =
        enemy ? engine::Color{1.0f, 0.35f, 0.2f, 1} : engine::Color{0.5f, 0.9f, 1.0f, 1};
    const std::vector<engine::Box> cells{{{-0.08f, -0.08f, -0.35f}, {0.08f, 0.08f, 0.35f}, glow}};
    bullet->Add<engine::MeshView>(std::make_shared<const engine::MeshData>(
        engine::MakeBoxMesh(cells, enemy ? 0x57A1 : 0x57A2)));
    // Swept, so a fast round does not step over a body between two physics steps.
    engine::RigidBody* body = bullet->Add<engine::RigidBody>();
    body->SetUseGravity(false);
    body->SetContinuous(true);
    engine::SphereCollider* collider = bullet->Add<engine::SphereCollider>();
    collider->SetRadius(0.12f);
    // A trigger reports the contact without a physical push, so a hit does not shove the body it
    // meets.
    collider->SetTrigger(true);
    Bullet* b = bullet->Add<Bullet>();
    b->enemyBullet = enemy;
    b->rigidbody = body;
    return bullet;
}

// A pickup of the arena: a coloured crate on a plate in a trigger box, back after its time.
void Pickup(Context& c, engine::GameObject* parent, HOLDER_TYPE type, glm::vec3 at, int weapon,
            std::uint64_t id) {
    // Indexed by the value of HOLDER_TYPE, as are the colours below. A type must have a value from
    // 0 to 3 that matches its entry, and a new type needs both a name and a colour here before it
    // is used.
    const char* names[] = {"Pickup_WEAPON", "Pickup_JETPACK", "Pickup_ALLIES", "Pickup_MEDKIT"};
    const engine::Color colours[] = {{0.95f, 0.55f, 0.15f, 1},
                                     {0.25f, 0.65f, 0.98f, 1},
                                     {0.35f, 0.85f, 0.40f, 1},
                                     {0.95f, 0.30f, 0.30f, 1}};
    const int kind = static_cast<int>(type);
    engine::GameObject* root = c.e.CreateObject(names[kind], parent);
    root->SetPosition(at);
    const engine::Color col = colours[kind];
    engine::GameObject* look = BuildPickupCrate(c.e, *root, col, id);
    root->SetLayer(ClassicLayers::NoBeam);
    HolderTrigger* holder = root->Add<HolderTrigger>();
    holder->type = type;
    holder->mode = GAMEMODE::Star;
    holder->weaponID = weapon;
    holder->look = look;
}

}  // namespace

// Lays out the fixed part of the scene and hands the manager its map, spawn and fallback point, so
// c.mgr must be set before the call.
void BuildArena(Context& c) {
    engine::Engine& e = c.e;
    const float half = c.tables.arena.halfSize;
    // Each mesh and pickup of the arena takes the next value, so no two of them are given the same
    // id.
    std::uint64_t ids = 0x57A0000;

    engine::GameObject* sun = e.CreateObject("Sun");
    sun->SetForward({-0.35f, -1.0f, 0.45f});
    sun->Add<engine::LightView>();

    engine::GameObject* map = e.CreateObject("StarMap");
    // Ground: 20-unit tiles in two sands with a darker rim, one collider for the whole floor.
    std::vector<engine::Box> ground;
    // A half size of 200 gives 20 tiles a side, 400 boxes in one mesh. The cast drops a fraction:
    // 205 gives 20.5 and so 20 tiles, which end at 195 instead of 205. Keep the half size a
    // multiple of 10.
    const int tiles = static_cast<int>(half * 2 / 20);
    for (int x = 0; x < tiles; ++x) {
        for (int z = 0; z < tiles; ++z) {
            const float x0 = -half + static_cast<float>(x) * 20;
            const float z0 = -half + static_cast<float>(z) * 20;
            const bool rim = x == 0 || z == 0 || x == tiles - 1 || z == tiles - 1;
            // Odd and even index sums alternate from tile to tile, which makes a checkerboard.
            engine::Color tone = ((x + z) & 1) != 0 ? engine::Color{0.78f, 0.70f, 0.52f, 1}
                                                    : engine::Color{0.72f, 0.64f, 0.47f, 1};
            if (rim) tone = Shade(tone, 0.75f);
            ground.push_back({{x0, -1, z0}, {x0 + 20, 0, z0 + 20}, tone});
        }
    }
    Mesh(e, "Ground", map, ground, ids++);
    SolidBox(e, "GroundCollider", map, {0, -0.5f, 0}, {half * 2, 1, half * 2});
    engine::NavService& nav = engine::NavService::Of(e);
    // The walkable rectangle lies at height 0, level with the top of the ground collider.
    nav.AddWalkableRect({-half, -half}, {half, half}, 0.0f);

    // Shelters: four pillars and a roof slab each; under a roof is not "outside".
    int n = 0;
    for (const StarShelterRow& s : c.tables.shelters) {
        const std::string name = "Shelter" + std::to_string(n++);
        engine::GameObject* shelter = e.CreateObject(name, map);
        shelter->SetPosition({s.x, 0, s.z});
        std::vector<engine::Box> cells;
        const float h = s.size / 2;
        const engine::Color stone{0.55f, 0.52f, 0.50f, 1};
        const engine::Color roof{0.62f, 0.28f, 0.20f, 1};
        // Stepping from -1 to 1 by 2 makes the two loops visit just the four corners.
        for (int px = -1; px <= 1; px += 2) {
            for (int pz = -1; pz <= 1; pz += 2) {
                // A pillar is 1.2 wide and its centre is 0.6 in from the edge, so the outer faces
                // line up with the roof. For size 8, h is 4, the centre is 3.4 and the pillar runs
                // from 2.8 to 4.
                const glm::vec3 p(static_cast<float>(px) * (h - 0.6f), 0,
                                  static_cast<float>(pz) * (h - 0.6f));
                cells.push_back(
                    {p - glm::vec3(0.6f, 0, 0.6f), p + glm::vec3(0.6f, s.height, 0.6f), stone});
                SolidBox(e, name + "Pillar", shelter, p + glm::vec3(0, s.height / 2, 0),
                         {1.2f, s.height, 1.2f});
                // The box goes to the navigation service and not under the shelter object, so the
                // shelter's own position is added to the corner offset.
                nav.AddWalkableBox(glm::vec3(s.x, 0, s.z) + p + glm::vec3(0, s.height / 2, 0),
                                   {1.2f, s.height, 1.2f});
            }
        }
        // The roof is two stacked boxes: a slab 0.8 thick and a cap 0.6 thick, set in by 1 on each
        // side. Together they make 1.4, the height given to the roof collider.
        cells.push_back({{-h, s.height, -h}, {h, s.height + 0.8f, h}, roof});
        cells.push_back({{-h + 1, s.height + 0.8f, -h + 1},
                         {h - 1, s.height + 1.4f, h - 1},
                         Shade(roof, 0.85f)});
        Mesh(e, name + "Mesh", shelter, cells, ids++);
        SolidBox(e, name + "Roof", shelter, {0, s.height + 0.7f, 0}, {s.size, 1.4f, s.size});
    }
    // Rocks scattered for the eye; low enough to leave the sky open.
    for (int i = 0; i < 40; ++i) {
        // The placement is computed, not random, so the rocks lie the same in every build. Each
        // one is turned 2.399 radians, about 137 degrees, from the one before, which spreads them
        // round the centre.
        const float a = static_cast<float>(i) * 2.399f;
        // The remainder is 0 to 159, so the distance runs from 25 to below 185, inside a half size
        // of 200. Rock 4 gives 148 and stands at 173.
        const float r = 25.0f + static_cast<float>((i * 37) % 160);
        const glm::vec3 at(std::cos(a) * r, 0, std::sin(a) * r);
        // Takes 0.6, 0.9, 1.2 and 1.5 in turn. It is half the rock's width but its full height.
        const float s = 0.6f + static_cast<float>(i % 4) * 0.3f;
        // Rocks get no collider and no navigation box, so bodies and agents pass through them.
        Mesh(e, "Rock", map,
             {{at - glm::vec3(s, 0, s), at + glm::vec3(s, s, s), {0.50f, 0.46f, 0.40f, 1}}}, ids++);
    }
    // Must follow the ground rectangle and the pillar boxes, which are what the bake works from.
    // Navigation shapes added later need a new bake.
    nav.Bake();
    c.mgr->maps.emplace_back(map);

    // Pickups near the start: a gun, jet-pack fuel, two allies, a medkit.
    Pickup(c, map, HOLDER_TYPE::WEAPON, {12, 0, 12}, 2, ids++);
    Pickup(c, map, HOLDER_TYPE::JETPACK, {-12, 0, 12}, 0, ids++);
    Pickup(c, map, HOLDER_TYPE::ALLIES, {12, 0, -12}, 0, ids++);
    Pickup(c, map, HOLDER_TYPE::MEDKIT, {-12, 0, -12}, 0, ids++);
    // The fail zone: a band of trigger round the arena's edge (off the ground is out).
    for (int side = 0; side < 4; ++side) {
        engine::GameObject* fail = e.CreateObject("FailZone", map);
        // Each band is 2 thick and centred 2 beyond the edge: for a half size of 200 it runs from
        // 201 to 203. Its length of 408 reaches 204 either way, so neighbouring bands overlap at
        // the corners and leave no gap there. The height of 40 spans 20 below to 20 above the
        // floor.
        const float off = half + 2.0f;
        const glm::vec3 centre = side == 0   ? glm::vec3(off, 0, 0)
                                 : side == 1 ? glm::vec3(-off, 0, 0)
                                 : side == 2 ? glm::vec3(0, 0, off)
                                             : glm::vec3(0, 0, -off);
        fail->SetPosition(centre);
        fail->SetLayer(ClassicLayers::NoBeam);
        engine::BoxCollider* zone = fail->Add<engine::BoxCollider>();
        // Sides 0 and 1 stand on the x axis and stretch along z; sides 2 and 3 are the other way
        // round.
        zone->SetSize(side < 2 ? glm::vec3(2, 40, half * 2 + 8) : glm::vec3(half * 2 + 8, 40, 2));
        zone->SetTrigger(true);
        fail->Add<GameFailTool>()->mode = GAMEMODE::Star;
    }

    const auto& sp = c.tables.arena.spawn;
    engine::GameObject* spawn = e.CreateObject("Spawn0");
    // Read by index without a size check, so the list must hold three values, as StarArenaRow's
    // default does. The same goes for the fallback point below and for the start position in
    // BuildPlayer.
    spawn->SetPosition({sp[0], sp[1], sp[2]});
    c.mgr->spawns.emplace_back(spawn);
    const auto& fb = c.tables.arena.fallback;
    engine::GameObject* fallback = e.CreateObject("FallbackPoint");
    fallback->SetPosition({fb[0], fb[1], fb[2]});
    c.mgr->fallbackPoint = fallback;
}

// Turns each table row into a template and files it under the manager's bosses, allies or enemies.
// It relies on LoadStarTables having refused unknown roles, since whatever is neither boss nor
// ally counts as an enemy here.
void BuildTemplates(Context& c) {
    engine::Engine& e = c.e;
    engine::GameObject* enemyBullet = MakeBullet(c, "StarEnemyBullet", true);
    engine::GameObject* allyBullet = MakeBullet(c, "StarAllyBullet", false);
    // The link from the manager to Bullet::Init. The shooter is passed on as a handle, and an
    // object without a Bullet is left alone.
    c.mgr->startBullet = [](engine::GameObject& bullet, float speed, float damage, float range,
                            engine::GameObject& shooter) {
        if (Bullet* b = bullet.Get<Bullet>()) b->Init(speed, damage, range, shooter.Handle());
    };
    const engine::Resources* resources = e.Service<engine::Resources>();
    // Stays empty when there is no Resources service. Bosses then still get their step player,
    // only without a clip.
    std::optional<engine::AudioClip> step;
    if (resources != nullptr)
        step = engine::AudioClip::Load(*resources, "Sounds/classic/star_boss_step");

    for (const StarItemRow& row : c.tables.items) {
        const bool boss = row.role == "boss";
        const bool ally = row.role == "ally";
        engine::GameObject* root = e.CreateTemplate(row.name);
        root->SetTag(ally ? "Allies" : "Enemy");
        // A look other than "brute" or "monster" gives the humanoid, dressed by side: soldier for
        // allies, civilian for the others.
        game::FigureDesc desc = row.look == "brute" ? game::FigureKit::Brute()
                                : row.look == "monster"
                                    ? game::FigureKit::Monster()
                                    : game::FigureKit::Humanoid(ally ? "soldier" : "civilian");
        game::Figure* figure = game::Figure::Build(e, desc, c.models, nullptr, root);
        if (row.look == "monster") {
            for (const char* part : {"horns", "wings", "tail"}) {
                const std::string slot = std::string(part) == "horns"   ? "Slot_Head"
                                         : std::string(part) == "wings" ? "Slot_Back"
                                                                        : "Slot_Tail";
                figure->FillSlot(slot, game::FigureKit::MonsterSlotModel(part), c.models);
            }
        }
        // The template's colour tints the figure's parts, so kinds tell apart at a glance.
        const engine::Color tone = Rgb(row.color);
        for (engine::MeshView* part : figure->Object().GetAllInChildren<engine::MeshView>(true)) {
            // Maps a channel from 0..1 to 0.45..1, so a dark row colour cannot tint the figure
            // down to black: 0 gives 0.45 and 0.5 gives 0.725.
            part->tint = {0.45f + 0.55f * tone.r, 0.45f + 0.55f * tone.g, 0.45f + 0.55f * tone.b,
                          1};
        }
        // A row height of 1.8 means no scaling. Height 3.6 gives 2, hence a body radius of 0.8, a
        // reach of 2.2 and an agent radius of 0.9. Only the figure's object is scaled, so the
        // colliders on the root must work out their own sizes.
        const float scale = row.height / 1.8f;
        figure->Object().SetLocalScale(glm::vec3(scale));
        // The animator sits on the figure's object; the item triggers it through the root.
        StarItem* item = root->Add<StarItem>();
        item->boss = boss;
        item->type = ally ? ITEM_TYPE::ALLIES : ITEM_TYPE::ENEMIES;
        item->attackType = row.attack == 2 ? ATTACK_TYPE::RANGE : ATTACK_TYPE::MELEE;
        item->health = row.health;
        item->damage = row.damage;
        item->attackInterval = row.interval;
        item->figureAnimator = figure->Animator();
        item->body = &figure->Object();
        // It moves with its agent: a kinematic body, which the bullets' triggers meet.
        root->Add<engine::RigidBody>()->SetKinematic(true);
        engine::CapsuleCollider* body = root->Add<engine::CapsuleCollider>();
        body->SetRadius(0.4f * scale);
        body->SetHeight(row.height);
        // Raised by half its height, so the capsule stands on the root's origin instead of being
        // centred on it.
        body->SetCenter({0, row.height / 2, 0});
        // Ranged enemies get the zone too, since only the side is tested. It sits on a child so
        // that it can have the NoBeam layer without changing the layer of the root.
        if (!ally) {
            // The contact zone of the melee hit, a little wider than the body.
            engine::GameObject* reach = e.CreateObject("Reach", root);
            engine::SphereCollider* zone = reach->Add<engine::SphereCollider>();
            zone->SetRadius(0.9f * scale + 0.4f);
            zone->SetCenter({0, row.height / 2, 0});
            zone->SetTrigger(true);
            reach->SetLayer(ClassicLayers::NoBeam);
            reach->SetTag("Enemy");
            reach->Add<StarReach>()->item = item;
        }
        engine::NavAgentDesc agentDesc;
        // A little over the capsule's 0.4, so paths keep slightly more distance from walls than
        // the body itself needs.
        agentDesc.radius = 0.45f * scale;
        agentDesc.height = row.height;
        agentDesc.speed = row.speed;
        // The item turns its figure; the root with the colliders keeps its rotation.
        root->Add<engine::NavAgent>(agentDesc)->updateRotation = false;
        // A child of the root and not of the figure, so its offset and size are not multiplied by
        // the figure's scale.
        engine::GameObject* bar = e.CreateObject("HealthBar", root);
        engine::BarView* barView = bar->Add<engine::BarView>();
        barView->offset = {0, row.height + 0.5f, 0};
        barView->size = {boss ? 2.4f : 1.0f, boss ? 0.22f : 0.12f};
        barView->fillColor =
            ally ? engine::Color{0.25f, 0.65f, 1.0f, 1} : engine::Color{0.95f, 0.25f, 0.2f, 1};
        item->healthFill = barView;
        if (item->attackType == ATTACK_TYPE::RANGE) {
            engine::GameObject* muzzle = e.CreateObject("Muzzle", &figure->Object());
            // The muzzle hangs under the scaled figure, so these are lengths for a figure 1.8
            // high: at scale 2 it sits 2.52 up. It also turns with the figure.
            muzzle->SetLocalPosition({0, 1.26f, 0.6f});
            item->muzzle = muzzle;
            item->bullet = ally ? allyBullet : enemyBullet;
        }
        if (boss) {
            engine::GameObject* cam = e.CreateObject("BossCamera", root);
            cam->Add<engine::CameraView>()->priority = 50;
            IntroOrbit* orbit = cam->Add<IntroOrbit>();
            orbit->radius = row.height * 3.0f;
            orbit->height = row.height * 0.8f;
            orbit->look = row.height * 0.6f;
            // Left inactive in the template; item->camera is the handle for turning it on, which
            // also starts IntroOrbit's clock.
            cam->SetActive(false);
            item->camera = cam;
            engine::AudioPlayerComponent* steps = root->Add<engine::AudioPlayerComponent>();
            if (step) steps->Player().SetClip(*step);
            steps->Player().SetLoop(true);
            // Looping but switched off, so a boss is silent until the player is enabled through
            // item->audioStep.
            steps->SetEnabled(false);
            item->audioStep = steps;
        }
        (boss ? c.mgr->bosses : ally ? c.mgr->allies : c.mgr->enemies).emplace_back(root);
    }
}

// If no character is built, c.player and c.look stay null and the manager gets no player.
// BuildSticks then draws the controls without wiring them.
void BuildPlayer(Context& c) {
    const std::vector<float>& sp = c.tables.arena.spawn;
    const CharacterParts parts = BuildCharacter(
        c.e, c.models, c.weapons, {.mode = GAMEMODE::Star, .position = {sp[0], sp[1], sp[2]}});
    Character* character = parts.character;
    if (character == nullptr) return;
    engine::GameObject* player = &character->Object();
    // The pickups and the fail zone reach the character through its actor.
    player->Add<CharacterActor>()->look = parts.look;
    StarAutoAim* aim = player->Add<StarAutoAim>();
    aim->character = character;
    aim->look = parts.look;
    // BuildSticks reads c.player and c.look, so this step must run before BuildScreens.
    c.player = player;
    c.look = parts.look;
    c.mgr->player = std::make_shared<CharacterStarPlayer>(*character);
}

}  // namespace Classic::star
