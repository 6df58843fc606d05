// The start-up notice and the menu scene.
#include "classic/MainMgr.h"
#include "classic/scenes/ClassicScenes.h"
#include "engine/core/Engine.h"
#include "engine/resources/PackagedFiles.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiBuild.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "shell/GameUI.h"
#include "shell/Health.h"
#include "shell/MainView.h"
#include "shell/ModeDescTable.h"
#include "shell/ModeView.h"
#include "shell/NewLoadScene.h"
#include "shell/NewMainMgr.h"
#include "shell/PrivacyView.h"
#include "shell/ScenePackagingManager.h"
#include "shell/SettingView.h"
#include "shell/SoundMgr.h"
#include "shell/Sounds.h"
#include "shell/scenes/ShellScenes.h"

namespace Tarnok {

namespace {

namespace ui = engine::ui;

// Registered by the app when it ships the voxel destruction demo.
constexpr const char* kDestructionDemoScene = "DestructionDemo";

constexpr engine::Color kPanelColor{0.10f, 0.12f, 0.30f, 0.94f};
constexpr engine::Color kTitleColor{1.0f, 0.86f, 0.30f, 1.0f};
constexpr engine::Color kButtonColor{0.20f, 0.55f, 0.95f, 1.0f};
constexpr engine::Color kQuietButtonColor{0.32f, 0.36f, 0.48f, 1.0f};

// Hides its object once the components before it have been created. A panel built inactive
// would not be created until first shown, and one never shown would then miss its destroyed
// hook, leaving its reset listener on the bus after the scene is gone.
class HiddenOnCreation final : public engine::ComponentOf<HiddenOnCreation> {
public:
    // Components added to the object after this one would not be covered, so it has to be the last
    // one added to a panel.
    void OnCreated() override { Object().SetActive(false); }
};

// Anchors the panel at the middle of its parent. The builders below place their children by
// offsets from the panel's own centre, with y pointing up.
engine::GameObject* MakePanel(engine::Engine& e, const std::string& name,
                              engine::GameObject* parent, glm::vec2 size) {
    engine::GameObject* panel = ui::MakeRect(e, name, parent, {0.5f, 0.5f}, {0, 0}, size);
    panel->Add<engine::Panel>()->color = kPanelColor;
    return panel;
}

// Returns the view for GameUI's list and hands the demo button out through demoBtn, because the
// view itself has no field for it.
MainView* BuildMainView(engine::Engine& e, engine::GameObject* canvas, engine::ObjectRef& demoBtn) {
    engine::GameObject* panel = MakePanel(e, "MainView", canvas, {1100, 900});
    ui::MakeLabel(e, "Title", panel, {0, 220}, {1000, 200}, "砖块城市", 150, kTitleColor);
    ui::MakeLabel(e, "Subtitle", panel, {0, 90}, {1000, 70}, "推倒一切，重建城市", 46,
                  {0.85f, 0.88f, 1.0f, 1.0f});
    MainView* view = panel->Add<MainView>();
    // These two buttons get no click handler here; the view receives references to them instead.
    view->startBtn =
        ui::MakeButton(e, "MainStartBtn", panel, {0, -90}, {520, 130}, "开始游戏", kButtonColor);
    view->settingBtn = ui::MakeButton(e, "MainSettingBtn", panel, {0, -260}, {520, 110}, "设置",
                                      kQuietButtonColor);
    // The destruction demo, shown when the build has its scene.
    engine::Button* demo = ui::MakeButton(e, "DemoBtn", panel, {0, -385}, {520, 90}, "破坏演示",
                                          {0.85f, 0.45f, 0.15f, 1.0f});
    // Straight in, as the lab: the loading screen's hold is for the matches.
    demo->onClick.AddListener([&e] {
        SoundMgr::Instance().PlayOneShot(Sounds::Click);
        e.Scenes().Load(kDestructionDemoScene);
    });
    // Passed on to the scenesConfig entry that decides whether the button is offered.
    demoBtn = demo->ObjectHandle();
    return view;
}

// The mode panel's entries are data (content/tables/menu_modes.json); without both modes the
// menu refuses to start.
bool LoadModeDescs(engine::Engine& e, std::vector<ModeDesc>& out) {
    // On either failure the scene build is refused with a message and out stays untouched, so the
    // caller only has to return.
    const engine::PackagedFiles* files = e.Service<engine::PackagedFiles>();
    if (files == nullptr) {
        e.Scenes().RefuseBuild(std::string("no packaged files to read ") + kModeDescTable);
        return false;
    }
    // A failed load keeps its own error, since the row count is checked only after a successful
    // one. Setting the error on a short table turns the result into a failure: a table with one
    // row is refused below, one with two passes.
    engine::TableResult<ModeDesc> modes = ModeDescSchema().Load(*files, kModeDescTable);
    if (modes && modes.rows.size() < 2)
        modes.error = std::string(kModeDescTable) + ": needs the entries of modes 1 and 2";
    if (!modes) {
        e.Scenes().RefuseBuild(modes.error);
        return false;
    }
    out = std::move(modes.rows);
    return true;
}

// Needs at least two entries in modes, because entries 0 and 1 are read without a check;
// LoadModeDescs guarantees that.
ModeView* BuildModeView(engine::Engine& e, engine::GameObject* canvas, engine::ObjectRef& labBtn,
                        std::vector<ModeDesc> modes) {
    engine::GameObject* panel = MakePanel(e, "ModeView", canvas, {1500, 860});
    ui::MakeLabel(e, "Title", panel, {0, 340}, {1000, 120}, "选择模式", 90, kTitleColor);
    ModeView* view = panel->Add<ModeView>();
    // The parameter is empty after the move, so everything below reads the entries through
    // view->modeDesc.
    view->modeDesc = std::move(modes);

    engine::GameObject* tabs =
        ui::MakeRect(e, "ModeToggles", panel, {0.5f, 0.5f}, {-420, 40}, {500, 400});
    engine::ToggleGroup* group = tabs->Add<engine::ToggleGroup>();
    engine::Toggle* first =
        ui::MakeToggle(e, "modeToggle_1", tabs, {0, 90}, {440, 130}, view->modeDesc[0].name);
    engine::Toggle* second =
        ui::MakeToggle(e, "modeToggle_2", tabs, {0, -90}, {440, 130}, view->modeDesc[1].name);
    first->group = group;
    second->group = group;
    // Selects the first mode without calling the toggle's listeners. The picture and title below
    // are therefore set from entry 0 by hand, to agree with the selected toggle.
    first->SetIsOnWithoutNotify(true);
    view->modeToggle_1 = first;
    view->modeToggle_2 = second;

    engine::GameObject* image =
        ui::MakeRect(e, "modeImage", panel, {0.5f, 0.5f}, {300, 90}, {520, 360});
    engine::UiImage* picture = image->Add<engine::UiImage>();
    picture->picture = view->modeDesc[0].icon;
    // A picture only, so it must not catch clicks.
    picture->raycastTarget = false;
    view->modeImage = picture;
    view->modeTitles =
        ui::MakeLabel(e, "modeTitles", panel, {300, -150}, {700, 90}, view->modeDesc[0].name, 64);

    view->startBtn =
        ui::MakeButton(e, "ModeStartBtn", panel, {300, -320}, {420, 120}, "开始", kButtonColor);
    view->backBtn = ui::MakeButton(e, "ModeBackBtn", panel, {-420, -320}, {360, 110}, "返回",
                                   kQuietButtonColor);
    // The lab's launch button: mode 9, shown when the build offers the lab.
    // Between the second toggle (down to -115) and the back button (up from -265).
    engine::Button* lab = ui::MakeButton(e, "LabBtn", panel, {-420, -190}, {360, 100}, "怪兽实验室",
                                         {0.35f, 0.70f, 0.35f, 1.0f});
    // The handler holds a checked reference and not the raw pointer, so a click does nothing once
    // the view is gone. It passes mode 9 directly, whichever toggle is selected.
    lab->onClick.AddListener([ref = engine::Ref<ModeView>(view)] {
        if (ModeView* mode = ref.Get()) mode->OnClick_StartBtn(9);
    });
    labBtn = lab->ObjectHandle();
    // The classic hub, beside the lab's button; it opens over the menu.
    ui::MakeButton(e, "ClassicBtn", panel, {-45, -320}, {250, 110}, "经典模式",
                   {0.85f, 0.45f, 0.15f, 1.0f})
        ->onClick.AddListener([] {
            // The hub is looked up at the click because it does not exist yet at this point:
            // BuildChooseScene builds it after all the panels.
            SoundMgr::Instance().PlayOneShot(Sounds::Click);
            GameUI::HideView(View::ModeView);
            if (Classic::MainMgr* hub = Classic::MainMgr::Instance()) hub->Open();
        });
    return view;
}

SettingView* BuildSettingView(engine::Engine& e, engine::GameObject* canvas) {
    engine::GameObject* panel = MakePanel(e, "SettingView", canvas, {900, 760});
    ui::MakeLabel(e, "Title", panel, {0, 290}, {800, 110}, "设置", 80, kTitleColor);
    SettingView* view = panel->Add<SettingView>();
    // The sound and music captions start empty; their text components are handed to the view
    // below.
    engine::Button* sound =
        ui::MakeButton(e, "SoundBtn", panel, {0, 130}, {560, 120}, "", kButtonColor);
    engine::Button* music =
        ui::MakeButton(e, "MusicBtn", panel, {0, -20}, {560, 120}, "", kButtonColor);
    view->soundBtn = sound;
    view->musicBtn = music;
    // Finds the caption by the name MakeButton gives it, the button's name plus "_Text". Renaming
    // either button means changing its lookup as well.
    view->soundText = sound->Object().FindChild("SoundBtn_Text")->Get<engine::Text>();
    view->musicText = music->Object().FindChild("MusicBtn_Text")->Get<engine::Text>();
    view->yinsiBtn =
        ui::MakeButton(e, "YinsiBtn", panel, {0, -160}, {560, 100}, "隐私政策", kQuietButtonColor);
    view->closeBtn = ui::MakeButton(e, "SettingCloseBtn", panel, {0, -290}, {360, 100}, "关闭",
                                    kQuietButtonColor);
    return view;
}

// The privacy notice, built closed; the settings panel's privacy button opens it.
void BuildPrivacyView(engine::Engine& e, engine::GameObject* canvas, engine::Button& yinsiBtn) {
    engine::GameObject* panel = MakePanel(e, "PrivacyView", canvas, {1100, 760});
    ui::MakeLabel(e, "Title", panel, {0, 270}, {1000, 110}, "隐私政策", 80, kTitleColor);
    engine::Text* body =
        ui::MakeLabel(e, "PrivacyText", panel, {0, 20}, {1000, 300}, PrivacyView::kNotice, 44);
    body->lineSpacing = 1.35f;
    PrivacyView* view = panel->Add<PrivacyView>();
    view->closeBtn = ui::MakeButton(e, "PrivacyCloseBtn", panel, {0, -270}, {360, 100}, "关闭",
                                    kQuietButtonColor);
    // Switched off directly, without HiddenOnCreation: this panel is not in GameUI's list, and the
    // handler below is what opens it.
    panel->SetActive(false);
    // The listener sits on a button of another panel, so it keeps a checked reference to this
    // view.
    yinsiBtn.onClick.AddListener([ref = engine::Ref<PrivacyView>(view)] {
        if (PrivacyView* privacy = ref.Get()) privacy->Open();
    });
}

// The loading screen: a canvas over every other, the mask with the bar, and the readout.
void BuildLoadingScreen(engine::Engine& e) {
    engine::GameObject* root = ui::MakeCanvas(e, "NewLoadScene", 100);
    engine::GameObject* mask = ui::MakeFill(e, "loadMask", root);
    mask->Add<engine::Panel>()->color = {0.05f, 0.06f, 0.12f, 1.0f};
    ui::MakeLabel(e, "LoadTitle", mask, {0, 140}, {1200, 180}, "砖块城市", 130, kTitleColor);
    ui::MakeLabel(e, "LoadHint", mask, {0, -60}, {1200, 80}, "加载中…", 54);
    engine::GameObject* track =
        ui::MakeRect(e, "LoadTrack", mask, {0.5f, 0.5f}, {0, -180}, {1200, 44});
    track->Add<engine::UiImage>()->color = {0.18f, 0.20f, 0.28f, 1.0f};
    // Stretched over the whole track, so that a horizontal fill of this image reads as progress
    // along it.
    engine::GameObject* bar = ui::MakeFill(e, "loadFill", track);
    engine::UiImage* fill = bar->Add<engine::UiImage>();
    fill->color = {0.98f, 0.62f, 0.15f, 1.0f};
    fill->fillMethod = engine::FillMethod::Horizontal;

    // A child of the root and not of the mask, so hiding the mask does not hide the readout.
    // Anchored at the top left, it spans 10 to 170 across and 6 to 66 down.
    engine::GameObject* readout =
        ui::MakeRect(e, "fpsText", root, {0.0f, 1.0f}, {90, -36}, {160, 60});
    engine::Text* fpsText = readout->Add<engine::Text>();
    fpsText->fontSize = 36;
    fpsText->color = {0.6f, 1.0f, 0.6f, 1.0f};

    // Added to the root, which stays active when only the mask is switched off.
    NewLoadScene* loading = root->Add<NewLoadScene>();
    loading->loadMask = mask;
    loading->loadFill = fill;
    loading->fpsText = fpsText;
}

}  // namespace

void BuildHealthScene(engine::Engine& e) {
    engine::GameObject* canvas = ui::MakeCanvas(e, "HealthCanvas");
    engine::GameObject* panel = ui::MakeFill(e, "health", canvas);
    panel->Add<engine::Panel>()->color = {0.96f, 0.96f, 0.94f, 1.0f};
    ui::MakeLabel(e, "HealthTitle", panel, {0, 250}, {1400, 120}, "健康游戏忠告", 84,
                  {0.15f, 0.15f, 0.18f, 1.0f});
    engine::Text* body = ui::MakeLabel(
        e, "HealthText", panel, {0, -40}, {1400, 380},
        "抵制不良游戏，拒绝盗版游戏。\n注意自我保护，谨防受骗上当。\n适度游戏益脑，沉迷游戏伤身。\n"
        "合理安排时间，享受健康生活。",
        54, {0.25f, 0.25f, 0.3f, 1.0f});
    body->lineSpacing = 1.3f;
    // The controller has an object of its own, so switching the panel off would not switch the
    // controller off with it.
    Health* health = e.CreateObject("Health")->Add<Health>();
    health->health = panel;
    // Must match the name under which the menu scene is registered.
    health->NextScene = "ChooseScene";
}

void BuildChooseScene(engine::Engine& e) {
    std::vector<ModeDesc> modes;
    // Comes before any object is created, so a refused build leaves no half-made menu behind.
    if (!LoadModeDescs(e, modes)) return;
    engine::GameObject* canvas = ui::MakeCanvas(e, "MenuCanvas");
    engine::GameObject* backdrop = ui::MakeFill(e, "Backdrop", canvas);
    engine::UiImage* sky = backdrop->Add<engine::UiImage>();
    sky->color = {0.30f, 0.55f, 0.82f, 1.0f};
    sky->raycastTarget = false;

    // The panels come before the controller: MainView's start (which hides it) runs before
    // NewMainMgr's, whose Main_Home then shows it. The others hide as soon as they are created:
    // a scene is drawn once before anything in it has started, and that first frame shows the
    // main panel alone.
    engine::ObjectRef demoBtn;
    MainView* mainView = BuildMainView(e, canvas, demoBtn);
    engine::ObjectRef labBtn;
    // The entries are moved into the view; modes must not be read after this.
    ModeView* modeView = BuildModeView(e, canvas, labBtn, std::move(modes));
    SettingView* settingView = BuildSettingView(e, canvas);
    // Added after the builders have attached the view components, as HiddenOnCreation requires.
    // The main panel gets none because it has to be visible in the first frame.
    modeView->Object().Add<HiddenOnCreation>();
    settingView->Object().Add<HiddenOnCreation>();
    // The notice is opened from the settings panel's button, so it can only be built after that
    // panel, and only if the button is there.
    if (engine::Button* yinsi = settingView->yinsiBtn.Get()) BuildPrivacyView(e, canvas, *yinsi);

    GameUI* gameUi = e.CreateObject("GameUI")->Add<GameUI>();
    gameUi->views = {mainView, settingView, modeView};

    ScenePackagingManager* packaging =
        e.CreateObject("ScenePackagingManager")->Add<ScenePackagingManager>();
    // Each entry holds a title, a scene name, the button and whether the scene is available. The
    // lab is always marked available; the demo only when its scene is already registered at this
    // moment, since IndexOf gives a negative number for an unknown name. The answer is worked out
    // anew each time the menu is built.
    packaging->scenesConfig = {{"怪兽实验室", "VeskoGame", labBtn, true},
                               {"破坏演示", kDestructionDemoScene, demoBtn,
                                e.Scenes().IndexOf(kDestructionDemoScene) >= 0}};

    BuildLoadingScreen(e);
    e.CreateObject("NewMainMgr")->Add<NewMainMgr>();
    // The callback looks the menu controller up when it runs and does nothing if there is none, so
    // the hub holds no pointer to it.
    Classic::BuildClassicHub(e, [] {
        if (NewMainMgr* menu = NewMainMgr::Instance()) menu->Main_Home();
    });
}

}  // namespace Tarnok
