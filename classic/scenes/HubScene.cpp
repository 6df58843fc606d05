// The classic hub: its canvas, views and popups, built hidden into the menu scene.
#include <memory>

#include "classic/AudioMgr.h"
#include "classic/ButtonMgr.h"
#include "classic/ControlTool.h"
#include "classic/DataMgr.h"
#include "classic/LocalizationImage.h"
#include "classic/LocalizationManager.h"
#include "classic/LocalizationText.h"
#include "classic/MainMgr.h"
#include "classic/scenes/ClassicScenes.h"
#include "classic/scenes/HubBuild.h"
#include "classic/scenes/HubWidgets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioPlayerComponent.h"
#include "engine/core/Engine.h"
#include "engine/resources/PackagedFiles.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiBuild.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"

namespace Classic {

namespace ui = engine::ui;
namespace w = widgets;

namespace hub {

namespace {

// Hides the hub once everything in it has been created, and opens it when Loading handed a
// classic scene back to the menu.
class HubStarter final : public engine::ComponentOf<HubStarter> {
public:
    // Set by BuildClassicHub after Add has returned, so OnCreated has to run later than Add. With
    // the ref still empty it would return early and the hub would be neither opened nor closed.
    engine::Ref<MainMgr> hub;
    void OnCreated() override {
        MainMgr* mgr = hub.Get();
        if (mgr == nullptr) return;
        // The flag is a one-shot request: it is cleared before Open, so the next time the menu
        // scene is built the hub starts closed unless the flag has been set again.
        if (DataMgr::ReturnToHub) {
            DataMgr::ReturnToHub = false;
            mgr->Open();
        } else {
            mgr->Close();
        }
    }
};

}  // namespace

// Makes a full-size view with a backdrop and a localized title and appends it to hub.views. The
// position in that list follows the order of the Build calls in BuildClassicHub: MAIN comes first,
// then MAP, RUN, STAR and so on. Reordering those calls changes the indices. The title is the
// view's first child, so what a caller adds starts at child 1.
engine::GameObject* MakeView(Context& c, const std::string& name, const std::string& titleKey) {
    engine::GameObject* view = ui::MakeFill(c.e, "Hub_" + name, c.root);
    view->Add<engine::Panel>()->color = w::kBackdrop;
    w::Label(c.e, name + "_Title", view, {0, 440}, {1200, 120}, titleKey, 84, w::kTitle);
    c.hub.views.push_back(view);
    return view;
}

// Makes a button whose object name is also its command: a click passes the name to
// MainMgr::Button_Click. Renaming a button therefore changes what the hub receives, and two
// buttons with one name can't be told apart there. The name is captured by value and the hub
// through a Ref, so the click does nothing once the hub is gone.
engine::GameObject* HubButton(Context& c, const std::string& name, engine::GameObject* parent,
                              glm::vec2 position, glm::vec2 size, const std::string& key,
                              engine::Color color) {
    engine::Button* button = w::Button(c.e, name, parent, position, size, key, color,
                                       [ref = engine::Ref<MainMgr>(&c.hub), name] {
                                           if (MainMgr* mgr = ref.Get()) mgr->Button_Click(name);
                                       });
    return &button->Object();
}

// Puts the back button in the same lower left spot on the views that use it. The caller passes a
// name of its own, such as MapClose or RunClose, so that Button_Click can tell which view is being
// left.
void CloseButton(Context& c, engine::GameObject* view, const std::string& name) {
    HubButton(c, name, view, {-760, -440}, {300, 110}, "hub_back", w::kGrey);
}

// Builds the landing view: five mode cards in a row, four buttons below them and a language badge.
// The cards and buttons come from HubButton, so their names are the commands the hub gets.
void BuildMainView(Context& c) {
    engine::GameObject* view = MakeView(c, "MAIN", "hub_title");
    // Child 1: the modes; child 2: the hint the hub hides when it starts.
    engine::GameObject* modes =
        ui::MakeRect(c.e, "ModeGrid", view, {0.5f, 0.5f}, {0, 30}, {1800, 480});
    // Has to be created straight after the mode grid. The title from MakeView is child 0, and
    // another object added to the view before this one would shift the child numbers given above.
    w::Label(c.e, "MainHint", view, {0, 330}, {1200, 60}, "hub_hint", 40, {0.8f, 0.85f, 1, 1});
    struct Mode {
        const char* name;
        const char* key;
        const char* picture;
        engine::Color color;
    };
    const Mode kModes[] = {
        {"Star", "mode_star", "UI/classic/weapon_7.png", {0.45f, 0.30f, 0.80f, 1}},
        {"Invade", "mode_invade", Art::kChestClosed, {0.80f, 0.35f, 0.30f, 1}},
        {"Battle", "mode_battle", "UI/classic/weapon_2.png", {0.25f, 0.55f, 0.85f, 1}},
        {"Run", "mode_run", Art::kStarLit, {0.30f, 0.65f, 0.40f, 1}},
        {"Sandbox", "mode_sandbox", Art::kShip, {0.85f, 0.55f, 0.20f, 1}}};
    // Five cards at a step of 360 run from -720 to 720 and so stay centred. Each is 320 wide,
    // which leaves 40 between them. A sixth mode would need a new start value.
    float x = -720;
    for (const Mode& mode : kModes) {
        engine::GameObject* card =
            HubButton(c, mode.name, modes, {x, 0}, {320, 420}, mode.key, mode.color);
        // Moves the label to the foot of the card to make room for the icon, which is centred 50
        // above the middle.
        w::PlaceLabel(*card, {0, -150}, {320, 90});
        w::Picture(c.e, std::string(mode.name) + "_Icon", card, {0, 50}, {240, 240}, mode.picture);
        x += 360;
    }
    engine::GameObject* bottom =
        ui::MakeRect(c.e, "MainButtons", view, {0.5f, 0.5f}, {0, -380}, {1800, 130});
    HubButton(c, "Setting", bottom, {-540, 0}, {320, 110}, "hub_setting", w::kGrey);
    HubButton(c, "Daily", bottom, {-180, 0}, {320, 110}, "hub_daily", w::kOrange);
    HubButton(c, "CoinReward", bottom, {180, 0}, {320, 110}, "hub_coin_reward", w::kGreen);
    HubButton(c, "HubBack", bottom, {540, 0}, {320, 110}, "hub_menu", w::kBlue);
    // The badge starts with the zh flag, in line with Authored, which also gives labels their zh
    // text at first. LocalizationImage holds both flags for a change of language.
    engine::UiImage* badge =
        w::Picture(c.e, "LangBadge", view, {-820, 440}, {120, 80}, Art::kFlagZh);
    LocalizationImage* flag = badge->Object().Add<LocalizationImage>();
    flag->zh = Art::kFlagZh;
    flag->en = Art::kFlagEn;
}

// Builds the view for one group of table entries; BuildClassicHub uses it for MAP and RUN. Rows
// are picked by comparing entry.view with viewName exactly, and they appear from left to right in
// table order. If no row matches, the view has just its title and back button.
void BuildEntryView(Context& c, const std::string& viewName, const std::string& titleKey,
                    const std::string& closeName) {
    engine::GameObject* view = MakeView(c, viewName, titleKey);
    float x = -560;
    for (const HubEntryRow& entry : c.tables.entries) {
        // Skipped rows leave x untouched, so entries of other views make no holes in the row.
        if (entry.view != viewName) continue;
        engine::GameObject* card =
            HubButton(c, entry.button, view, {x, 20}, {480, 560}, entry.key, w::kCard);
        w::PlaceLabel(*card, {0, -200}, {480, 100});
        // A map's picture: a voxel prop of the mode, tinted per entry.
        const int index = static_cast<int>((x + 560) / 560);
        // The index is worked back from x: -560 gives 0, 0 gives 1 and 560 gives 2. A fourth card
        // and later ones would reuse the third picture. The step of 560 appears in the start
        // value, the division and the increment, so the three must change together.
        const std::string picture = viewName == "MAP" ? (index == 0   ? Art::kShip
                                                         : index == 1 ? Art::kTurret
                                                                      : Art::kCoin)
                                                      : (index == 0   ? Art::kStarLit
                                                         : index == 1 ? Art::kChestClosed
                                                                      : Art::kLock);
        w::Picture(c.e, entry.button + "_Icon", card, {0, 60}, {320, 320}, picture);
        x += 560;
    }
    CloseButton(c, view, closeName);
}

// Builds three cards for the ways to play this mode and two buttons for the rankings. The names,
// keys and descs arrays are read with the same index, so their entries must stay in step.
void BuildStarView(Context& c) {
    engine::GameObject* view = MakeView(c, "STAR", "mode_star");
    const char* names[] = {"Star1", "Star2", "Star3"};
    const char* keys[] = {"star_ranked", "star_endless", "star_challenge"};
    const char* descs[] = {"star_ranked_desc", "star_endless_desc", "star_challenge_desc"};
    for (int i = 0; i < 3; ++i) {
        const float x = -560.0f + 560.0f * static_cast<float>(i);
        engine::GameObject* card =
            HubButton(c, names[i], view, {x, 40}, {480, 520}, keys[i], w::kCard);
        // The zero size tells PlaceLabel to move the label and keep the size the button gave it.
        w::PlaceLabel(*card, {0, 170}, {0, 0});
        w::Picture(c.e, std::string(names[i]) + "_Icon", card, {0, 10}, {260, 260},
                   hub::Art::WeaponIcon(i == 0   ? 7
                                        : i == 1 ? 11
                                                 : 12));
        w::Label(c.e, std::string(names[i]) + "_Desc", card, {0, -180}, {440, 80}, descs[i], 34,
                 {0.85f, 0.88f, 1, 1});
    }
    // Rank1 and Rank2 carry the same text keys as the two tabs of the ranking panel, in the same
    // order.
    HubButton(c, "Rank1", view, {200, -400}, {380, 110}, "rank_ranked", w::kOrange);
    HubButton(c, "Rank2", view, {620, -400}, {380, 110}, "rank_endless", w::kOrange);
    CloseButton(c, view, "StarClose");
}

// Builds two rows of paired toggles, one for the map and one for the team, and a start button. The
// hub keeps the toggles in battle_Maps and battle_Teams and reads the choice from there.
void BuildBattleView(Context& c) {
    engine::GameObject* view = MakeView(c, "BATTLE", "mode_battle");
    // Makes one row with its own ToggleGroup, so a choice of map doesn't affect the choice of
    // team. The toggles go into out in option order, so index 0 is prefix + "1". Capturing by
    // reference is fine because the lambda runs only inside this function.
    const auto group = [&](const char* name, float y, const char* titleKey, const char* prefix,
                           const char* key1, const char* key2,
                           std::vector<engine::Ref<engine::Toggle>>& out) {
        engine::GameObject* row = ui::MakeRect(c.e, name, view, {0.5f, 0.5f}, {0, y}, {1400, 200});
        w::Label(c.e, std::string(name) + "_Title", row, {-520, 0}, {340, 100}, titleKey, 50);
        engine::ToggleGroup* toggles = row->Add<engine::ToggleGroup>();
        const char* keys[] = {key1, key2};
        for (int i = 0; i < 2; ++i) {
            engine::Toggle* t = ui::MakeToggle(c.e, std::string(prefix) + std::to_string(i + 1),
                                               row, {-60.0f + 460.0f * static_cast<float>(i), 0},
                                               {420, 150}, w::Authored(keys[i]));
            w::Localise(t->Object(), keys[i]);
            t->group = toggles;
            // Option one is preselected before the listener exists, so CheckSelected isn't run
            // while the view is still half built.
            t->SetIsOnWithoutNotify(i == 0);
            // The new value is ignored: CheckSelected runs for a toggle going off as well as for
            // one coming on, so it has to cope with being called more than once per choice.
            t->onValueChanged.AddListener([ref = engine::Ref<MainMgr>(&c.hub)](bool) {
                if (MainMgr* mgr = ref.Get()) mgr->CheckSelected();
            });
            out.push_back(t);
        }
    };
    group("BattleMaps", 160, "battle_map", "BattleMap", "battle_map_1", "battle_map_2",
          c.hub.battle_Maps);
    group("BattleTeams", -120, "battle_team", "BattleTeam", "battle_team_1", "battle_team_2",
          c.hub.battle_Teams);
    HubButton(c, "BattleStart", view, {560, -420}, {420, 120}, "battle_start", w::kGreen);
    CloseButton(c, view, "BattleClose");
}

// Builds three slider rows, a vibration toggle and a language button from top to bottom. A
// ControlTool on each slider and on the toggle ties the control to the setting named by its type.
void BuildSettingView(Context& c) {
    engine::GameObject* view = MakeView(c, "SETTING", "hub_setting");
    struct Row {
        const char* name;
        const char* key;
        CONTROL_TYPE type;
        float min;
        float max;
    };
    const Row kRows[] = {
        {"ViewSlider", "setting_view", CONTROL_TYPE::VIEW, 0, 10},
        {"SoundSlider", "setting_sound", CONTROL_TYPE::SOUND, 0, 100},
        {"SensitivitySlider", "setting_sensitivity", CONTROL_TYPE::SENSITIVITY, 1, 30}};
    // One running y places the whole column: sliders at 300, 160 and 20, vibration at -120 and
    // language at -260. A new slider row pushes the later ones down by 140.
    float y = 300;
    for (const Row& row : kRows) {
        w::Label(c.e, std::string(row.name) + "_Label", view, {-520, y}, {400, 90}, row.key, 48);
        engine::Slider* slider = ui::MakeSlider(c.e, row.name, view, {80, y}, {700, 50},
                                                {0.08f, 0.10f, 0.18f, 1}, w::kOrange);
        // The range is in place before the ControlTool is added, so the tool meets a slider that
        // already has its limits, for example 1 to 30 for sensitivity.
        slider->SetRange(row.min, row.max);
        slider->wholeNumbers = true;
        engine::Text* number =
            w::Plain(c.e, std::string(row.name) + "_Value", view, {560, y}, {200, 90}, "", 48);
        ControlTool* tool = slider->Object().Add<ControlTool>();
        tool->type = row.type;
        // The number beside the slider is created empty and handed to the tool, which has both the
        // control and the text it needs.
        tool->textCom = number;
        // Of these rows, the sound row alone is given the hub; for the others main keeps its
        // default.
        if (row.type == CONTROL_TYPE::SOUND) tool->main = &c.hub;
        y -= 140;
    }
    w::Label(c.e, "Vibration_Label", view, {-520, y}, {400, 90}, "setting_vibration", 48);
    engine::Toggle* vibration = ui::MakeToggle(c.e, "VibrationToggle", view, {80, y}, {300, 100},
                                               w::Authored("setting_on"));
    w::Localise(vibration->Object(), "setting_on");
    ControlTool* tool = vibration->Object().Add<ControlTool>();
    tool->type = CONTROL_TYPE::VIBRATION;
    y -= 140;
    w::Label(c.e, "Lang_Label", view, {-520, y}, {400, 90}, "setting_lang", 48);
    // The language button calls ButtonMgr::changeLang directly, so its name doesn't arrive in
    // Button_Click as those of HubButton do.
    w::Button(c.e, "LangBtn", view, {80, y}, {300, 100}, "setting_lang_name", w::kBlue,
              [] { ButtonMgr::changeLang(); });
    engine::UiImage* badge = w::Picture(c.e, "LangFlag", view, {360, y}, {120, 80}, Art::kFlagZh);
    LocalizationImage* flag = badge->Object().Add<LocalizationImage>();
    flag->zh = Art::kFlagZh;
    flag->en = Art::kFlagEn;
    CloseButton(c, view, "SettingClose");
}

// Builds the coin counter under the canvas root and not in a view, so it doesn't go away when the
// hub switches views. The hub keeps the text and can replace the starting "0".
void BuildCoinBar(Context& c) {
    engine::GameObject* bar =
        w::Panel(c.e, "CoinBar", c.root, {740, 450}, {340, 100}, {0.05f, 0.06f, 0.14f, 0.85f});
    w::Picture(c.e, "CoinIcon", bar, {-110, 0}, {80, 80}, Art::kCoin);
    c.hub.text_Coin = w::Plain(c.e, "CoinText", bar, {40, 0}, {200, 90}, "0", 54, w::kTitle);
}

}  // namespace hub

// Builds the whole hub and returns its manager, or null after RefuseBuild if the packaged files or
// the tables can't be had. Both checks come before any object is created, so a refusal leaves no
// half-built hub behind. The returned pointer belongs to the root object's component; the caller
// doesn't own it.
MainMgr* BuildClassicHub(engine::Engine& e, std::function<void()> onLeave) {
    const engine::PackagedFiles* files = e.Service<engine::PackagedFiles>();
    if (files == nullptr) {
        e.Scenes().RefuseBuild("classic hub: no packaged files");
        return nullptr;
    }
    ClassicTables tables = LoadClassicTables(*files);
    if (!tables) {
        e.Scenes().RefuseBuild(tables.error);
        return nullptr;
    }
    // The results are dropped on purpose: the calls reach both instances before the first widget
    // is made. Authored needs the LocalizationManager for the text of the labels.
    DataMgr::Instance();
    LocalizationManager::GetInstance();

    engine::GameObject* root = ui::MakeCanvas(e, "ClassicHub", 10);
    // The manager must exist before the views, because the builders store their buttons, texts and
    // lists in it through the context.
    MainMgr* hubMgr = root->Add<MainMgr>();
    hubMgr->hubRoot = root;
    hubMgr->onLeave = std::move(onLeave);
    // The three stat lists run in parallel in table order: entry i of each belongs to weapon row
    // i.
    for (const WeaponRow& row : tables.weapons) {
        hubMgr->stats_1.push_back(row.stats_1);
        hubMgr->stats_2.push_back(row.stats_2);
        hubMgr->stats_3.push_back(row.stats_3);
    }
    // Index 0 is the closed chest and index 1 the open one.
    hubMgr->icons_Box = {hub::Art::kChestClosed, hub::Art::kChestOpen};

    // Sounds: the music loops on the hub's own player; the click has a player of its own.
    if (const engine::Resources* resources = e.Service<engine::Resources>()) {
        // Sound is optional: without the Resources service the clips and players stay unset and
        // the hub is still built.
        hubMgr->clip_Click = engine::AudioClip::Load(*resources, "Sounds/classic/hub_click");
        engine::GameObject* bgmObject = e.CreateObject("HubBgm", root);
        engine::AudioPlayerComponent* bgm = bgmObject->Add<engine::AudioPlayerComponent>();
        // If the music can't be loaded the player is still created and handed to the hub, just
        // without a clip.
        if (auto music = engine::AudioClip::Load(*resources, "Sounds/classic/hub_bgm"))
            bgm->Player().SetClip(*music);
        bgm->Player().SetLoop(true);
        hubMgr->audio_BGM = bgm;
        hubMgr->audio_Click = e.CreateObject("HubClick", root)->Add<engine::AudioPlayerComponent>();
        // This object is created without a parent, unlike the two players above, so it isn't part
        // of the hub's tree.
        engine::GameObject* audioMgr = e.CreateObject("AudioMgr");
        audioMgr->Add<AudioMgr>()->clips.click = hubMgr->clip_Click;
    }

    engine::GameObject* backdrop = ui::MakeFill(e, "HubBackdrop", root);
    backdrop->Add<engine::Panel>()->color = widgets::kBackdrop;

    // The context lives for this call alone. Click handlers made by the builders run later, so
    // they capture a Ref to the hub and not the context.
    hub::Context c{e, *hubMgr, tables, root};
    hub::BuildMainView(c);
    hub::BuildEntryView(c, "MAP", "mode_sandbox", "MapClose");
    hub::BuildEntryView(c, "RUN", "mode_run", "RunClose");
    hub::BuildStarView(c);
    hub::BuildWeaponView(c);
    hub::BuildBattleView(c);
    hub::BuildInvadeView(c);
    hub::BuildSettingView(c);
    hub::BuildDailyView(c);
    hub::BuildCoinBar(c);
    hub::BuildRanking(c);
    hub::BuildMessages(c);

    // The starter sits on an object of its own, outside the root it opens or closes, and is
    // created after the views and popups.
    e.CreateObject("ClassicHubStarter")->Add<hub::HubStarter>()->hub = hubMgr;
    return hubMgr;
}

}  // namespace Classic
