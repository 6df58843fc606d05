/*
 * Builds the City and Burst scenes through one function, BuildMatchScene. The tables give a
 * layout, which the ground and the blocks share; the canvas then carries the player's HUD, the
 * panels, the sandbox box and the guide. The box's unit templates and the cars come together in
 * one map for the stands. Last come the state publisher and the match controller, with the boss
 * spawner after them in Burst. A step that fails refuses the build and returns before the match
 * controller exists.
 */
#include "city/scenes/CityScene.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "city/BoxView.h"
#include "city/BurstBossMgr.h"
#include "city/GameModeMgr.h"
#include "city/GravityMoveState.h"
#include "city/MessageView.h"
#include "city/NewWeapon.h"
#include "city/Player.h"
#include "city/PlayerController.h"
#include "city/PlayerView.h"
#include "city/SandboxTables.h"
#include "city/scenes/BurstBosses.h"
#include "city/scenes/CityBlocks.h"
#include "city/scenes/CityBox.h"
#include "city/scenes/CityCars.h"
#include "city/scenes/CityGround.h"
#include "city/scenes/CityGuide.h"
#include "city/scenes/CityLayout.h"
#include "city/scenes/CityPlayerSlot.h"
#include "city/scenes/CityStands.h"
#include "city/scenes/CityStatePublisher.h"
#include "city/scenes/CityTables.h"
#include "city/scenes/CityViews.h"
#include "city/scenes/MatchTables.h"
#include "engine/core/Engine.h"
#include "engine/resources/PackagedFiles.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiBuild.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "shell/GameUI.h"
#include "voxel/VoxFileSource.h"
#include "voxel/VoxelManager.h"
#include "voxel/VoxelManagerComponent.h"

namespace Tarnok {

namespace {

// The model sources the voxel manager reads through, kept as engine services so that they
// outlive the scene's manager object.
using PackagedSource = Frangor::VoxFileSourceFor<const engine::PackagedFiles>;
using ResourceSource = Frangor::VoxFileSourceFor<const engine::Resources>;

// Does nothing while a manager is registered. Otherwise it makes a new manager object but looks
// for each source among the engine's services first, so a later scene reuses the sources an
// earlier one left there.
void EnsureVoxelManager(engine::Engine& e, const engine::PackagedFiles& files) {
    if (Frangor::VoxelManager::Registered() != nullptr) return;
    Frangor::VoxFileSource* packaged = e.Service<PackagedSource>();
    if (packaged == nullptr) packaged = &e.SetService(std::make_unique<PackagedSource>(files));
    Frangor::VoxFileSource* resources = e.Service<ResourceSource>();
    // An engine without a Resources service leaves this pointer null, and the manager then has the
    // packaged source alone.
    if (resources == nullptr)
        if (const engine::Resources* r = e.Service<engine::Resources>())
            resources = &e.SetService(std::make_unique<ResourceSource>(*r));
    auto* component = e.CreateObject("VoxelManager")->Add<Frangor::VoxelManagerComponent>();
    component->manager.packagedFiles = packaged;
    component->manager.resources = resources;
    component->manager.packagedDataFolder = files.Root();
}

// Depth-first search that tests the root itself before its children. With duplicate names the
// first in child order wins; null means that the name is nowhere in the tree.
engine::GameObject* FindNamed(engine::GameObject& root, std::string_view name) {
    if (root.Name() == name) return &root;
    for (engine::GameObject* child : root.Children())
        if (engine::GameObject* found = FindNamed(*child, name)) return found;
    return nullptr;
}

// A picture on the left of a switch button (the label moves to its right half), named `name`.
engine::UiImage* ButtonPicture(engine::Engine& e, engine::Button* button, const std::string& name,
                               const std::string& picture) {
    // Null passes through, so a HUD that lacks the button simply leaves the panel without that
    // picture.
    if (button == nullptr) return nullptr;
    engine::GameObject& object = button->Object();
    const engine::UiRect* rect = object.Get<engine::UiRect>();
    // The shorter edge sets the scale. A 200 by 80 button gives side 80: a picture 67.2 square,
    // placed 40 in from the left edge, and a label moved to x 33.6. A button without a rect counts
    // as 100.
    const float side = rect != nullptr ? std::min(rect->size.x, rect->size.y) : 100.0f;
    engine::GameObject* holder = engine::ui::MakeRect(e, name, &object, {0, 0.5f}, {side * 0.5f, 0},
                                                      glm::vec2(side * 0.84f));
    engine::UiImage* image = holder->Add<engine::UiImage>();
    image->picture = picture;
    // The picture lies over the button, so it stays out of pointer hits and leaves the press to
    // the button.
    image->raycastTarget = false;
    if (engine::GameObject* label = object.FindChild(object.Name() + "_Text"))
        if (auto* labelRect = label->Get<engine::UiRect>()) labelRect->position.x = side * 0.42f;
    return image;
}

// The player panel shows the player's items and tints its controls: the switch buttons, the
// crosshair, the grab controls and the detonator are the rig's. The two grab controls are
// gathered under one "moveBtn" so the gravity notice shows and hides them together.
void ConnectPlayer(engine::Engine& e, const CityPlayer& player, GameUI* registry) {
    if (registry == nullptr) return;
    for (const auto& ref : registry->views) {
        // The cast gives null both for a dead reference and for another kind of view, so one test
        // skips both.
        auto* view = dynamic_cast<PlayerView*>(ref.Get());
        if (view == nullptr) continue;
        view->describeWeapon = player.describeWeapon;
        view->describeGravity = [](const GravityMoveState& state, engine::Color& colour) {
            colour = state.color;
            return state.active;
        };
        // Both describe hooks are set by now, so a player without a HUD still has its items
        // described. This leaves the whole function, not just this view, since the HUD is the same
        // for each of them.
        if (player.hud == nullptr) return;
        const auto button = [&](const char* name) -> engine::Button* {
            engine::GameObject* object = FindNamed(*player.hud, name);
            return object != nullptr ? object->Get<engine::Button>() : nullptr;
        };
        // The pictures start as the items the buttons would take: the default weapon (its
        // notice follows at the match start) and the first prop.
        const Player* body = player.body != nullptr ? player.body->Get<Player>() : nullptr;
        // Takes the first item whose reference is still live; an empty list, or one of dead
        // references, gives an empty icon name.
        const auto iconOf = [](const std::vector<engine::Ref<NewWeapon>>& items) {
            for (const auto& item : items)
                if (const NewWeapon* w = item.Get()) return w->icon;
            return std::string();
        };
        GravityUI& g = view->gravityUI;
        g.gravityBtn = button("SwitchWeapon_Gravity");
        g.weaponBtn = button("NextWeapon");
        g.propBtn = button("NextProp");
        // Made only when the player holds a gravity item, and not kept in the panel's fields. The
        // weapon and prop pictures below are kept there, and are made even when their icon name is
        // empty.
        if (body != nullptr)
            if (const NewWeapon* gravity = body->gravityItem.Get())
                ButtonPicture(e, g.gravityBtn.Get(), "gravityImg", gravity->icon);
        g.weaponImg = ButtonPicture(e, g.weaponBtn.Get(), "weaponImg",
                                    body != nullptr ? iconOf(body->weapons) : std::string());
        g.propImg = ButtonPicture(e, g.propBtn.Get(), "propImg",
                                  body != nullptr ? iconOf(body->props) : std::string());
        if (engine::GameObject* crosshair = FindNamed(*player.hud, "Crosshair"))
            g.moveImg = crosshair->Get<engine::UiImage>();
        engine::GameObject* move = engine::ui::MakeFill(e, "moveBtn", player.hud);
        // The names are searched through the whole HUD, so it doesn't matter how deep a control
        // sits. One that is not found is skipped, and moveBtn then has fewer children or none.
        for (const char* grab : {"TakeObj", "PutObj"})
            if (engine::GameObject* control = FindNamed(*player.hud, grab))
                control->SetParent(move, false);
        g.moveBtn = engine::ObjectRef(move);
        if (engine::GameObject* ignite = FindNamed(*player.hud, "Ignite")) g.explosionBtn = ignite;
    }
}

}  // namespace

void RegisterCityScenes(engine::Engine& engine) {
    engine.Scenes().Register("City", BuildCityScene);
    engine.Scenes().Register("Burst", BuildBurstScene);
}

void BuildCityScene(engine::Engine& e) {
    BuildMatchScene(e, GameMode::City);
}

void BuildBurstScene(engine::Engine& e) {
    BuildMatchScene(e, GameMode::Burst);
}

// The order follows what each step hands on: the canvas must exist before the player, whose HUD
// goes under it; the player before the panel wiring and the guide; the cars before the box and the
// stands. A new step that can fail belongs above the GameModeMgr, so that a refused scene never
// starts a match.
void BuildMatchScene(engine::Engine& e, GameMode mode) {
    const std::string scene(ToName(mode));
    const engine::PackagedFiles* files = e.Service<engine::PackagedFiles>();
    if (files == nullptr) {
        e.Scenes().RefuseBuild(scene + ": no packaged files to read the tables from");
        return;
    }
    // All three table sets are loaded and tested before this function makes its first object. The
    // first one to fail gives the error, and the later ones are then not read.
    const CityTables tables = LoadCityTables(*files);
    if (!tables) {
        e.Scenes().RefuseBuild(tables.error);
        return;
    }
    const MatchTables match = LoadMatchTables(*files);
    if (!match) {
        e.Scenes().RefuseBuild(match.error);
        return;
    }
    const SandboxTables sandbox = LoadSandboxTables(*files);
    if (!sandbox) {
        e.Scenes().RefuseBuild(sandbox.error);
        return;
    }
    // One layout serves both the ground and the blocks, so the buildings stand on the same lots
    // that the streets were drawn around.
    const CityLayout layout = MakeCityLayout(tables);
    EnsureVoxelManager(e, *files);

    std::string error;
    if (!BuildCityGround(e, tables, layout, error)) {
        e.Scenes().RefuseBuild(error);
        return;
    }
    const CityBuilt city = BuildCityBlocks(e, tables, layout);
    const CityCars cars = BuildCityCars(e);
    if (!cars) {
        e.Scenes().RefuseBuild(cars.error);
        return;
    }

    engine::GameObject* canvas = BuildMatchCanvas(e);
    const CityPlayer player = BuildCityPlayer(e, *canvas, tables.layout);
    if (!player) {
        e.Scenes().RefuseBuild(player.error);
        return;
    }
    // The player's death ends the match; the fall then brings the death screen.
    if (Player* body = player.body->Get<Player>()) body->gameOver = [] { GameMgr::Game_Over(); };
    // A null registry is tolerated: the panel wiring, the box and the message bar are left out,
    // while the guide, the stands and the match are still built.
    GameUI* registry = BuildCityViews(e, *canvas, tables.views);
    ConnectPlayer(e, player, registry);
    // Handed to BuildCityBox to fill. Without a registry it stays empty, and the stands below then
    // find only the cars.
    SandboxContent content;
    if (registry != nullptr) {
        PlayerView* playerView = nullptr;
        // With several player views the last one is taken; with none the box gets null.
        for (const auto& view : registry->views)
            if (auto* p = dynamic_cast<PlayerView*>(view.Get())) playerView = p;
        registry->views.push_back(
            BuildCityBox(e, *canvas, playerView, sandbox, cars.byName, content));
    }
    {
        const bool burst = mode == GameMode::Burst;
        // The guide's callback keeps this reference and resolves it at each call, so turning the
        // view does nothing once the controller has gone, or if there never was one.
        engine::Ref<PlayerController> look;
        if (const Player* body = player.body->Get<Player>()) look = body->controller;
        BuildCityGuide(e, *canvas, player.hud,
                       burst ? "tables/city/guide_burst.json" : "tables/city/guide_city.json",
                       burst ? GuideType::BurstMode : GuideType::CityMode,
                       [look](float yaw, float pitch) {
                           if (PlayerController* c = look.Get()) c->SetViewAngle(yaw, pitch);
                       });
    }
    // Unit stands name a unit template, vehicle stands a car (both in the box's templates).
    std::map<std::string, engine::ObjectRef, std::less<>> standTemplates = content.templates;
    // insert keeps a key that is already present: if the box has a template under a car's name,
    // the stand gets the box's. The merge works on a copy, so the box's content stays unchanged.
    standTemplates.insert(cars.byName.begin(), cars.byName.end());
    BuildCityStands(e, match, standTemplates);

    engine::GameObject* matchObject = e.CreateObject("GameModeMgr");
    // The fields are filled after Add has returned. That works because the publisher only
    // registers a callback when it is created, and reads these fields each time the callback runs.
    CityStatePublisher* state = matchObject->Add<CityStatePublisher>();
    state->buildings = city.buildings;
    state->loader = city.loader;
    state->playerState = player.publish;
    if (registry != nullptr)
        for (const auto& view : registry->views)
            if (auto* bar = dynamic_cast<MessageView*>(view.Get())) state->messageView = bar;
    // The mode is assigned once Add has returned, so code that runs inside Add still sees the
    // default mode.
    matchObject->Add<GameModeMgr>()->mode = mode;
    // After the match controller: the boss request of its start finds the message bar up and
    // the spawner listening.
    if (mode == GameMode::Burst) state->bosses = BuildBurstBosses(e, match);
}

}  // namespace Tarnok
