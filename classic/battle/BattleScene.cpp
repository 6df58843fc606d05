// The Battle scene's builder, top to bottom: tables, maps, the manager and its ranking, the
// player, the fighter templates, the paper camera, the screen, the published state.
#include <algorithm>

#include "classic/Character.h"
#include "classic/CharacterBuilder.h"
#include "classic/DataMgr.h"
#include "classic/LocalizationManager.h"
#include "classic/Weapon.h"
#include "classic/battle/BattleBuild.h"
#include "classic/battle/BattleCamera.h"
#include "classic/battle/BattleItem.h"
#include "classic/battle/BattleMgr.h"
#include "classic/battle/BattlePaperRoot.h"
#include "classic/battle/BattleRankItem.h"
#include "classic/battle/BattleReport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioPlayerComponent.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Colliders.h"
#include "engine/resources/PackagedFiles.h"
#include "engine/resources/Resources.h"
#include "game/figure/FigureModels.h"

namespace Classic {

void RegisterBattleScene(engine::Engine& engine) {
    engine.Scenes().Register("Battle", BuildBattleScene);
}

// Tables are loaded and checked before the first object is created, so a bad table refuses the
// build with nothing made. The later steps depend on each other through mgr and the context, so
// their order matters.
void BuildBattleScene(engine::Engine& e) {
    DataMgr::Instance();
    LocalizationManager::GetInstance();
    // Static members outlive a scene, so values of the last match are cleared before the new
    // manager is added.
    BattleMgr::ResetStatics();
    const engine::PackagedFiles* files = e.Service<engine::PackagedFiles>();
    if (files == nullptr) {
        e.Scenes().RefuseBuild("Battle: no packaged folder");
        return;
    }
    const BattleTables tables = LoadBattleTables(*files);
    if (!tables) {
        e.Scenes().RefuseBuild("Battle: " + tables.error);
        return;
    }
    const ClassicTables classic = LoadClassicTables(*files);
    if (!classic) {
        e.Scenes().RefuseBuild("Battle: " + classic.error);
        return;
    }
    game::FigureModels models(files->Root());

    engine::GameObject* rules = e.CreateObject("BattleMgr");
    BattleMgr* mgr = rules->Add<BattleMgr>();
    BattleRankItem* rank = rules->Add<BattleRankItem>();
    rank->names = tables.names;
    // LoadBattleTables has refused colours without exactly three numbers, so the indices 0 to 2
    // exist. Alpha is fixed at 1.
    for (const BattleColorRow& row : tables.colors)
        rank->colors.push_back({row.color[0], row.color[1], row.color[2], 1});
    mgr->rank = rank;
    mgr->fighterRoot = e.CreateObject("Fighters");
    rules->Add<BattleReport>();

    // The last member, the canvas, starts as null; BuildScreens fills it in.
    battle_build::Context c{e, tables, classic, models, mgr, nullptr};
    // The table holds exactly two maps, so a stored index of 5 becomes 1 and -1 becomes 0. The
    // camera below gets the same clamped value, not the stored one.
    const int chosen = std::clamp(DataMgr::BattleMapIndex, 0, 1);
    battle_build::BuildMaps(c, chosen);

    const CharacterParts player =
        BuildCharacter(e, models, classic.weapons, {.mode = GAMEMODE::Battle});
    if (player.character == nullptr) {
        e.Scenes().RefuseBuild("Battle: the character could not be built");
        return;
    }
    mgr->player = &player.character->Object();
    // Looks the weapon up on each call, so the amount follows a weapon change; without a weapon it
    // is 0.
    mgr->currentAmount = [] {
        const Weapon* weapon = Character::CurrentWeapon();
        return weapon != nullptr ? weapon->amount : 0;
    };
    // The paper figure crushes human fighters while dashing.
    if (engine::GameObject* paper = player.character->obj_PaperRoot.Get()) {
        // A child of the paper figure, so the zone moves with it. With radius 0.9 and its centre
        // 0.9 up, the sphere reaches from the figure's origin to 1.8 above it.
        engine::GameObject* crush = e.CreateObject("PaperCrush", paper);
        engine::SphereCollider* zone = crush->Add<engine::SphereCollider>();
        zone->SetRadius(0.9f);
        zone->SetCenter({0, 0.9f, 0});
        zone->SetTrigger(true);
        crush->Add<BattlePaperRoot>();
    }
    BattleCamera* view = rules->Add<BattleCamera>();
    view->camera = player.camera;
    view->mapIndex = chosen;

    // Has to run before the voices are handed out, because the loop below walks the manager's two
    // fighter lists.
    battle_build::BuildFighters(c, player.enemyBullet);
    // The fighters' voices: a shot for the humans, a fall for both sides.
    if (const engine::Resources* resources = e.Service<engine::Resources>()) {
        // Each clip is loaded once here and shared by the fighters, rather than loaded per
        // fighter.
        const auto shot = engine::AudioClip::Load(*resources, "Sounds/classic/battle_shot");
        const auto fall = engine::AudioClip::Load(*resources, "Sounds/classic/battle_death");
        for (const auto* side : {&mgr->humans, &mgr->papers}) {
            for (const engine::ObjectRef& ref : *side) {
                engine::GameObject* fighter = ref.Get();
                BattleItem* item = fighter != nullptr ? fighter->Get<BattleItem>() : nullptr;
                if (item == nullptr) continue;
                item->audioSource = fighter->Add<engine::AudioPlayerComponent>();
                // Comparing the list's address tells the side; paper fighters keep clip_Shot as it
                // was.
                if (side == &mgr->humans) item->clip_Shot = shot;
                item->clip_Death = fall;
            }
        }
    }
    // Comes last: it needs the built character for the controls and dereferences mgr->rank, which
    // was set above.
    battle_build::BuildScreens(c, player);
}

}  // namespace Classic
