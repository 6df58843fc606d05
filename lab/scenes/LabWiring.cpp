/*
 * Turns the lab's tables and the built scene into a running game. BuildRuledVeskoGame loads the
 * tables, has the world built from them and passes both to WireLab, which adds the rule components
 * and copies scene refs and table rows into their fields. The same tables feed both steps, so the
 * monsters that stand in the scene and the rows the managers hold agree on ids and kinds. Stage,
 * cameras and fade are wired before the managers, because the managers keep refs to those
 * components.
 */
#include "lab/scenes/LabWiring.h"

#include <algorithm>

#include "engine/audio/AudioPlayerComponent.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/resources/PackagedFiles.h"
#include "engine/resources/Resources.h"
#include "lab/AnimationEvent.h"
#include "lab/BeginCamera.h"
#include "lab/CapsuleDNA.h"
#include "lab/DNAMgr.h"
#include "lab/GameMgr.h"
#include "lab/GameUIButton.h"
#include "lab/GuideMask.h"
#include "lab/GuideMgr.h"
#include "lab/LabReport.h"
#include "lab/MissionMgr.h"
#include "lab/MonsterMgr.h"
#include "lab/PlayerCamera.h"
#include "lab/ProjectorItem.h"
#include "lab/SoundMgr.h"
#include "lab/SuitMgr.h"
#include "lab/Transition.h"
#include "lab/UIMgr.h"

namespace Vesko {
namespace {

// Page 2 of the tablet shows the picture and the name of the monster UIMgr chose
// (`monsterID`), the description being UIMgr's own.
class MonsterPageView final : public engine::ComponentOf<MonsterPageView> {
public:
    engine::Ref<engine::UiImage> picture;
    engine::Ref<engine::Text> name;
    std::vector<scene::BaseMonsterSpec> monsters;

    // Refreshing on enable as well as on each frame lets the page catch up with a choice made
    // while it was hidden.
    void OnEnabled() override { Refresh(); }
    void OnFrame() override { Refresh(); }

private:
    // Does its work only when the chosen id differs from the last one handled, so the call on each
    // frame is cheap. The id is remembered before the search, so an id that is not in the list
    // leaves the old picture and name in place and is not searched for again.
    void Refresh() {
        const UIMgr* ui = UIMgr::Instance();
        if (ui == nullptr || ui->monsterID == shown_) return;
        shown_ = ui->monsterID;
        for (const scene::BaseMonsterSpec& m : monsters) {
            if (m.id != shown_) continue;
            if (engine::UiImage* image = picture.Get()) image->picture = m.img;
            if (engine::Text* text = name.Get()) text->text = m.name;
        }
    }
    // Starts at -1 so that the first real id counts as a change.
    int shown_ = -1;
};

// Returns null when the capsule's object is gone, and the callers then leave it out of their
// lists. The kind number is cast straight to DNA, so the enumerators must keep the order of the
// kinds.
CapsuleDNA* WireCapsule(const scene::CapsuleParts& parts, CAPSULE_POS pos) {
    engine::GameObject* object = parts.object.Get();
    if (object == nullptr) return nullptr;
    CapsuleDNA* capsule = object->Add<CapsuleDNA>();
    capsule->pos = pos;
    capsule->dna = static_cast<DNA>(parts.kind);
    capsule->aniamtion = parts.clips;
    capsule->renderers = parts.renderers;
    return capsule;
}

// Every button under `root` gets a GameUIButton, except the labels that are buttons only to be
// greyed with their parent.
void WireButtons(engine::GameObject& root) {
    // Works down the tree from `root`. A skipped label still has its children visited, and the
    // button named "LabExit" also gets the route home.
    if (engine::Button* button = root.Get<engine::Button>()) {
        const std::string& name = root.Name();
        if (!name.ends_with("Label")) {
            GameUIButton* b = root.Add<GameUIButton>();
            if (name == "LabExit") b->route = GameUIButton::Route::Home;
        }
        (void)button;
    }
    for (engine::GameObject* child : root.Children())
        WireButtons(*child);
}

}  // namespace

// Expects a scene that is fully built: the stage's suit, the intro rig, the console camera, the
// fade mask and the guide's parts are used without a check for null. Components are added as well
// as filled here, so the function is meant to run once for a scene.
void WireLab(engine::Engine& e, LabScene& lab, const LabTables& tables) {
    scene::ScreenParts& screens = lab.screens;

    // The stage.
    engine::GameObject* stageObject = lab.stage.suit->Parent();
    // StageParts has no ref used here for the stage itself, so it is reached as the parent of the
    // turntable. A node put between the two in BuildStage would take the ProjectorItem instead.
    ProjectorItem* projector = stageObject->Add<ProjectorItem>();
    projector->combinText = lab.stage.combinText;
    projector->door = lab.stage.door;
    projector->bars = lab.stage.bars;
    projector->barsPivot = lab.stage.barsPivot;
    projector->glass = lab.stage.glass;
    projector->gas_Toxic = lab.stage.gasToxic;
    projector->gas_Hurt = lab.stage.gasHurt;
    projector->suit = lab.stage.suit;
    projector->point = lab.stage.point;
    const engine::Ref<ProjectorItem> projectorRef(projector);

    // The cameras.
    engine::GameObject* rig = lab.intro.rig.Get();
    BeginCamera* intro = rig->Add<BeginCamera>();
    intro->camera = lab.intro.camera;
    intro->beginCamera = lab.intro.rigClips;
    intro->beginDoor = lab.intro.beginDoor;
    intro->startDoor = lab.intro.startDoor;
    intro->scientist = lab.intro.scientist;
    intro->arrow = lab.intro.arrow;
    intro->tabletCanvas = screens.menuPanel;
    // Sits on the same object as the rig's clip player in order to take the events of its clips.
    rig->Add<AnimationEvent>();
    // BuildCameras leaves this object inactive, so the component is added and filled while the
    // console view is still off.
    PlayerCamera* console = lab.playerCamera.object->Add<PlayerCamera>();
    console->camera = lab.playerCamera.camera;
    console->pos_Tablet = lab.playerCamera.pos_Tablet;
    console->pos_Right = lab.playerCamera.pos_Right;
    console->pos_Left = lab.playerCamera.pos_Left;
    console->pos_Middle = lab.playerCamera.pos_Middle;
    console->desk = lab.console.desk;
    console->table = lab.console.table;
    console->ui_Buttons = screens.hud.ui_Buttons;

    // The fade.
    Transition* transition = screens.transitionMask->Object().Parent()->Add<Transition>();
    transition->mask = screens.transitionMask;

    // The managers, in the order their hooks run.
    engine::GameObject* managers = e.CreateObject("LabManagers");
    SoundMgr* sound = managers->Add<SoundMgr>();
    // Gives each player a child object of its own, so that the three sources are separate
    // components that can sound at the same time.
    const auto player = [&](const char* name) {
        return engine::Ref(e.CreateObject(name, managers)->Add<engine::AudioPlayerComponent>());
    };
    sound->source_Bgm = player("source_Bgm");
    sound->source_Sfx = player("source_Sfx");
    sound->source_Long = player("source_Long");
    // A missing sound is logged and the build goes on, unlike a table that fails to load, which
    // stops it in BuildRuledVeskoGame.
    if (const engine::Resources* resources = e.Service<engine::Resources>()) {
        for (std::string_view missing : sound->sounds.Load(*resources))
            engine::Log::Warning("Lab sound missing: " + std::string(missing));
    }

    MonsterMgr* monsters = managers->Add<MonsterMgr>();
    monsters->monsters = tables.monsters;

    DNAMgr* dna = managers->Add<DNAMgr>();
    // The three groups differ in the position they are given: shelf is RIGHT, slots are TABLE,
    // rack is LEFT. The lists keep the builder's order, so the first entry on the right is
    // ShelfCapsule_1 with kind 0.
    for (const scene::CapsuleParts& c : lab.console.shelf)
        if (CapsuleDNA* capsule = WireCapsule(c, CAPSULE_POS::RIGHT))
            dna->capsules_Right.push_back(engine::Ref(capsule));
    for (const scene::CapsuleParts& c : lab.console.slots)
        if (CapsuleDNA* capsule = WireCapsule(c, CAPSULE_POS::TABLE))
            dna->capsules_Table.push_back(engine::Ref(capsule));
    for (const scene::CapsuleParts& c : lab.console.rack)
        if (CapsuleDNA* capsule = WireCapsule(c, CAPSULE_POS::LEFT))
            dna->capsules_Left.push_back(engine::Ref(capsule));
    // Copied in order, so a kind number indexes this list just as it indexes kKindColors.
    dna->materials.assign(scene::kKindColors.begin(), scene::kKindColors.end());
    dna->filcker = lab.console.flicker;
    dna->fusionBtn = lab.console.fusionButton;
    dna->projector = projectorRef;

    SuitMgr* suit = managers->Add<SuitMgr>();
    // The base monsters are listed by id and the fused ones by their two kinds, as a fusion's id
    // is 0 in the scene parts.
    for (const scene::MonsterParts& m : lab.stage.baseMonsters)
        suit->monster_Items.push_back({m.name, m.id, m.object, m.animator});
    for (const scene::MonsterParts& m : lab.stage.fusedMonsters)
        suit->combin_Items.push_back(
            {m.name, static_cast<DNA>(m.kind1), static_cast<DNA>(m.kind2), m.object, m.animator});
    suit->suitItem = lab.stage.suitItem;
    suit->projector = projectorRef;

    MissionMgr* missions = managers->Add<MissionMgr>();
    missions->missions = tables.missions;
    // The manager's own array sets the count, so the tablet must supply at least as many rows and
    // marks. The popups further down are matched by index in the same way.
    for (std::size_t i = 0; i < missions->items.size(); ++i) {
        missions->items[i] = screens.tablet.missionRows[i];
        missions->toggles[i] = screens.tablet.missionMarks[i];
    }

    UIMgr* ui = managers->Add<UIMgr>();
    for (std::size_t i = 0; i < ui->popups.size(); ++i)
        ui->popups[i] = screens.popups[i];
    ui->transition = engine::Ref(transition);
    ui->hud.obj_Setting = screens.hud.obj_Setting;
    ui->hud.obj_Rewards = screens.hud.obj_Rewards;
    ui->hud.obj_Tableted = screens.hud.obj_Tableted;
    ui->hud.ani_Message = screens.hud.messageClips;
    ui->hud.text_Message = screens.hud.text_Message;
    ui->hud.text_Story = screens.hud.text_Story;
    ui->hud.obj_Story = screens.hud.storyBox;
    ui->hud.text_Combin = screens.hud.text_Combin;
    ui->setting.music = screens.setting.music;
    ui->setting.sound = screens.setting.sound;
    ui->setting.home = screens.setting.home;
    ui->tablet.views = screens.tablet.views;
    ui->tablet.text_Desc = screens.tablet.text_Desc;
    ui->tablet.suit_Button = screens.tablet.suit_Button;
    ui->tablet.suit_Text = screens.tablet.suit_Text;
    ui->adjust.slider_1 = screens.adjust.slider_1;
    ui->adjust.slider_2 = screens.adjust.slider_2;
    ui->adjust.slider_3 = screens.adjust.slider_3;
    ui->adjust.clear_Button = screens.adjust.clear_Button;
    ui->adjust.clear_Text = screens.adjust.clear_Text;
    ui->result.obj_Succeed = screens.obj_Succeed;
    ui->result.obj_Failed = screens.obj_Failed;
    ui->rewarded.text_Titles = screens.text_Titles;
    ui->rewarded.text_Tips = screens.text_Tips;

    GuideMgr* guide = managers->Add<GuideMgr>();
    scene::GuideParts& g = screens.guide;
    guide->content = g.content;
    guide->text_Tips = g.text_Tips;
    guide->tips = engine::Ref(g.tips->Get<engine::UiRect>());
    guide->hand = engine::Ref(g.hand->Get<engine::UiRect>());
    // The mask component goes on the object that carries the mask graphic, and the guide then
    // refers to the component, not to the graphic.
    GuideMask* mask = g.mask->Object().Add<GuideMask>();
    mask->mask = g.mask;
    guide->mask = engine::Ref(mask);
    // Rects are matched by name, and a name the guide does not know is passed over. The names and
    // the scene's rects run in parallel, so both must keep one order.
    for (std::size_t i = 0; i < scene::kGuideRectNames.size(); ++i)
        if (engine::Ref<engine::UiRect>* rect = guide->rects.ByName(scene::kGuideRectNames[i]))
            *rect = g.rects[i];
    guide->steps = tables.steps;

    // Comes after the other managers and takes the two camera components and the projector made at
    // the top of this function.
    GameMgr* game = managers->Add<GameMgr>();
    game->beginCamera = engine::Ref(intro);
    game->playerCamera = engine::Ref(console);
    game->projector = projectorRef;
    managers->Add<LabReport>();

    // Runs once over the canvas, so a button created under it later has to get its GameUIButton
    // elsewhere.
    if (engine::GameObject* canvas = screens.canvas.Get()) WireButtons(*canvas);
    if (engine::GameObject* page = screens.tablet.views[2].Get()) {
        MonsterPageView* view = page->Add<MonsterPageView>();
        view->picture = screens.tablet.picture;
        view->name = screens.tablet.monsterName;
        // Uses the same conversion as the world builder, so the ids compared in Refresh are those
        // of the monsters in the scene.
        view->monsters = ContentOf(tables).baseMonsters;
    }
}

LabContent ContentOf(const LabTables& tables) {
    LabContent content;
    for (const MonsterInfo& m : tables.monsters)
        content.baseMonsters.push_back({m.id, m.name, static_cast<int>(m.dna), m.img});
    // BuildMonsters picks a size by place in the list, so sorting ties the size to the id order
    // and not to the row order of the table: with ids 1 to 5, id 2 gets 1.15 wherever its row
    // stands. The table itself is left as it was.
    std::sort(content.baseMonsters.begin(), content.baseMonsters.end(),
              [](const auto& a, const auto& b) { return a.id < b.id; });
    for (const FusionRow& f : tables.fusions)
        content.fusedMonsters.push_back({f.name, f.dna_1, f.dna_2});
    return content;
}

// Both checks come before anything is created, so a refused build leaves no half-made lab behind.
void BuildRuledVeskoGame(engine::Engine& e) {
    const engine::PackagedFiles* files = e.Service<engine::PackagedFiles>();
    if (files == nullptr) {
        e.Scenes().RefuseBuild("no packaged files to read the lab's tables from");
        return;
    }
    const LabTables tables = LoadLabTables(*files);
    if (!tables) {
        e.Scenes().RefuseBuild(tables.error);
        return;
    }
    LabScene lab = BuildLabWorld(e, ContentOf(tables));
    WireLab(e, lab, tables);
}

}  // namespace Vesko
