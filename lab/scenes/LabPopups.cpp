// The six popups of the lab's screens, each built hidden on the canvas.
#include "engine/core/Engine.h"
#include "engine/ui/UiBuild.h"
#include "lab/scenes/LabScreens.h"

namespace Vesko::scene {
namespace {

namespace ui = engine::ui;

// LabScreens.cpp keeps its own copies of the teal and the orange in its unnamed namespace, so a
// new shade has to be entered in both places to keep the HUD and the popups alike. The grey here
// differs from the grey there.
constexpr engine::Color kPanel{0.07f, 0.11f, 0.17f, 0.96f};
constexpr engine::Color kEdge{0.33f, 0.90f, 0.82f, 1.0f};
constexpr engine::Color kTeal{0.10f, 0.58f, 0.55f, 1.0f};
constexpr engine::Color kOrange{0.93f, 0.52f, 0.14f, 1.0f};
constexpr engine::Color kRed{0.80f, 0.24f, 0.22f, 1.0f};
constexpr engine::Color kGrey{0.28f, 0.33f, 0.40f, 1.0f};
constexpr engine::Color kTitle{1.0f, 0.88f, 0.40f, 1.0f};

// Puts the button's centre 60 units in from the panel's top right corner: a 760 x 680 panel gives
// {320, 280}, and the 90-unit square then stays 15 units inside both edges. panelSize has to
// repeat the size the panel was built with, because the panel itself is not asked.
engine::Button* Close(engine::Engine& e, const std::string& name, engine::GameObject* panel,
                      glm::vec2 panelSize) {
    return ui::MakeButton(e, name, panel, {panelSize.x * 0.5f - 60, panelSize.y * 0.5f - 60},
                          {90, 90}, "×", kRed);
}

}  // namespace

// Hands back two objects: root is the whole popup, which the caller returns and which is switched
// to open or close it; the returned panel is the parent for the contents, placed relative to its
// centre.
engine::GameObject* MakePopupFrame(engine::Engine& e, engine::GameObject* canvas,
                                   const std::string& name, glm::vec2 size,
                                   const std::string& title, engine::GameObject*& root) {
    root = ui::MakeFill(e, name, canvas);
    root->Add<engine::UiImage>()->color = {0.0f, 0.02f, 0.05f, 0.55f};
    // The edge is a sibling of the panel, 12 units larger in both directions and built before it.
    // With both centred, a rim of 6 units shows on each side once the panel covers the rest.
    engine::GameObject* edge =
        ui::MakeRect(e, name + "_Edge", root, {0.5f, 0.5f}, {0, 0}, size + glm::vec2(12, 12));
    edge->Add<engine::UiImage>()->color = kEdge;
    engine::GameObject* panel = ui::MakeRect(e, name + "_Panel", root, {0.5f, 0.5f}, {0, 0}, size);
    panel->Add<engine::UiImage>()->color = kPanel;
    // The title's centre lies 60 units below the panel's top, level with the button Close makes,
    // and its box leaves 100 units free at each side.
    ui::MakeLabel(e, name + "_Title", panel, {0, size.y * 0.5f - 60}, {size.x - 200, 80}, title, 54,
                  kTitle);
    // The callers go on adding children to the panel after this; they all appear together when the
    // root is activated.
    root->SetActive(false);
    return panel;
}

engine::GameObject* BuildSettingPopup(engine::Engine& e, engine::GameObject* canvas,
                                      SettingParts& out) {
    engine::GameObject* root = nullptr;
    const glm::vec2 size{760, 680};
    engine::GameObject* panel = MakePopupFrame(e, canvas, "SettingPopup", size, "设置", root);
    // The first three rows are 100 high and 110 apart, leaving gaps of 10; the exit button is 130
    // below its neighbour, so a wider gap of 30 sets it apart. No on or off state is given to the
    // toggles here.
    out.music = engine::Ref(ui::MakeToggle(e, "Music", panel, {0, 160}, {480, 100}, "音乐"));
    out.sound = engine::Ref(ui::MakeToggle(e, "Sound", panel, {0, 50}, {480, 100}, "音效"));
    engine::Button* home =
        ui::MakeButton(e, "Home", panel, {0, -60}, {480, 100}, "返回大厅", kOrange);
    out.home = engine::ObjectRef(&home->Object());
    engine::Button* exit =
        ui::MakeButton(e, "LabExit", panel, {0, -190}, {480, 100}, "退出实验室", kRed);
    out.exit = engine::ObjectRef(&exit->Object());
    Close(e, "SettingHide", panel, size);
    return root;
}

engine::GameObject* BuildTabletPopup(engine::Engine& e, engine::GameObject* canvas,
                                     const std::array<MonsterCard, 5>& monsters, TabletParts& out) {
    engine::GameObject* root = nullptr;
    const glm::vec2 size{1300, 780};
    engine::GameObject* panel = MakePopupFrame(e, canvas, "TabletPopup", size, "实验平板", root);
    Close(e, "TabletHide", panel, size);

    // Page 0: the five missions with their check marks.
    engine::GameObject* missions =
        ui::MakeRect(e, "MissionsPage", panel, {0.5f, 0.5f}, {0, -30}, {1200, 700});
    // Rows are 90 high and 100 apart: i = 0 gives y = 220 and i = 4 gives y = -180, whose lower
    // edge at -225 clears the button below, which begins at -240.
    for (int i = 0; i < 5; ++i) {
        const float y = 220 - 100.0f * static_cast<float>(i);
        engine::GameObject* row = ui::MakeRect(e, "MissionRow_" + std::to_string(i + 1), missions,
                                               {0.5f, 0.5f}, {0, y}, {1120, 90});
        row->Add<engine::UiImage>()->color = {0.12f, 0.18f, 0.26f, 1};
        // Only the number is written here, such as "1. "; the mission's wording has to be set
        // later through this handle.
        out.missionRows[static_cast<std::size_t>(i)] =
            engine::Ref(ui::MakeLabel(e, "MissionText_" + std::to_string(i + 1), row, {-60, 0},
                                      {960, 80}, std::to_string(i + 1) + ". ", 40));
        engine::Toggle* mark =
            ui::MakeToggle(e, "MissionMark_" + std::to_string(i + 1), row, {500, 0}, {90, 80}, "✓");
        // The mark shows progress and is not for the player to tick, so its state has to be set
        // through missionMarks.
        mark->interactable = false;
        out.missionMarks[static_cast<std::size_t>(i)] = engine::Ref(mark);
    }
    // BuildGuide finds this button by its name as a child of the page; renaming it leaves the
    // guide's rectangle empty.
    ui::MakeButton(e, "MonsterList", missions, {0, -285}, {520, 90}, "怪物图鉴", kTeal);
    // This page stays active while the other two are hidden below, so it is the one seen when the
    // popup first opens. All three share one rectangle, so a page change has to hide the old page
    // as well as show the new one.
    out.views[0] = engine::ObjectRef(missions);

    // Page 1: the five base monsters.
    engine::GameObject* list =
        ui::MakeRect(e, "MonsterListPage", panel, {0.5f, 0.5f}, {0, -30}, {1200, 700});
    for (int i = 0; i < 5; ++i) {
        // Cards are 210 wide and 240 apart, from x = -480 to x = 480, with gaps of 30. The outer
        // edges reach 585, just inside the page's half width of 600.
        const float x = -480 + 240.0f * static_cast<float>(i);
        // Object names count from 1 and the array from 0, so "Monster1" shows monsters[0]. The
        // button's own caption is empty because the picture and the name are separate children.
        engine::Button* b = ui::MakeButton(e, "Monster" + std::to_string(i + 1), list, {x, 40},
                                           {210, 330}, "", {0.14f, 0.22f, 0.32f, 1});
        engine::GameObject* icon = ui::MakeRect(e, "MonsterIcon_" + std::to_string(i + 1),
                                                &b->Object(), {0.5f, 0.5f}, {0, 40}, {190, 190});
        engine::UiImage* picture = icon->Add<engine::UiImage>();
        picture->picture = monsters[static_cast<std::size_t>(i)].picture;
        // The picture lies over its button and must let taps through to it.
        picture->raycastTarget = false;
        ui::MakeLabel(e, "MonsterLabel_" + std::to_string(i + 1), &b->Object(), {0, -115},
                      {200, 60}, monsters[static_cast<std::size_t>(i)].name, 36);
    }
    ui::MakeButton(e, "MonsterListHide", list, {0, -300}, {420, 100}, "返回任务", kGrey);
    out.views[1] = engine::ObjectRef(list);
    list->SetActive(false);

    // Page 2: one monster, its picture, its description and the button that shows it.
    engine::GameObject* one =
        ui::MakeRect(e, "MonsterPage", panel, {0.5f, 0.5f}, {0, -30}, {1200, 700});
    engine::GameObject* big =
        ui::MakeRect(e, "MonsterPicture", one, {0.5f, 0.5f}, {-340, 60}, {420, 420});
    out.picture = engine::Ref(big->Add<engine::UiImage>());
    // A starting picture only: the name and the description are still empty, so the three have to
    // be filled together for the monster being shown.
    out.picture->picture = monsters[0].picture;
    out.monsterName =
        engine::Ref(ui::MakeLabel(e, "MonsterName", one, {250, 230}, {600, 80}, "", 52, kTitle));
    out.text_Desc =
        engine::Ref(ui::MakeLabel(e, "MonsterDesc", one, {250, 40}, {620, 300}, "", 38));
    // The caption is a second button laid inside this one, with a colour of alpha 0 so that the
    // orange shows through. This one's own text stays empty so that words are not drawn twice; a
    // new caption belongs on suit_Text.
    engine::Button* suit =
        ui::MakeButton(e, "MonsterSuit", one, {250, -190}, {460, 110}, "", kOrange);
    out.suit_Button = engine::Ref(suit);
    engine::Button* label = ui::MakeButton(e, "MonsterSuitLabel", &suit->Object(), {0, 0},
                                           {440, 96}, "放上展台", {0, 0, 0, 0});
    out.suit_Text = engine::Ref(label);
    ui::MakeButton(e, "MonsterHide", one, {-340, -260}, {360, 100}, "返回图鉴", kGrey);
    out.views[2] = engine::ObjectRef(one);
    one->SetActive(false);
    return root;
}

engine::GameObject* BuildAdjustPopup(engine::Engine& e, engine::GameObject* canvas,
                                     AdjustParts& out) {
    // Not a centred window: a side panel, so the monster under test stays in view.
    engine::GameObject* root = ui::MakeFill(e, "AdjustPopup", canvas);
    // Anchored to the middle of the screen's right side: the centre is 330 units in and half the
    // width is 300, which leaves a margin of 30 at any screen width.
    engine::GameObject* panel =
        ui::MakeRect(e, "AdjustPopup_Panel", root, {1.0f, 0.5f}, {-330, -40}, {600, 760});
    panel->Add<engine::UiImage>()->color = kPanel;
    ui::MakeLabel(e, "AdjustPopup_Title", panel, {0, 320}, {520, 80}, "质量检测", 54, kTitle);
    // The three arrays are read with one index, so a reordering has to be made in all of them and
    // in the slider_1 to slider_3 assignments below.
    const char* names[] = {"Slider_Force", "Slider_Rotation", "Slider_Gas"};
    const char* labels[] = {"暴力测试", "旋转测试", "毒气测试"};
    const engine::Color fills[] = {
        {0.95f, 0.40f, 0.30f, 1}, {0.35f, 0.70f, 1.0f, 1}, {0.45f, 0.92f, 0.30f, 1}};
    std::array<engine::Slider*, 3> sliders{};
    for (int i = 0; i < 3; ++i) {
        // Each group is 150 below the last: y is 190, 40 and -110. The label sits 45 above that
        // and the slider 15 below it, so the first pair lands at 235 and 175.
        const float y = 190 - 150.0f * static_cast<float>(i);
        ui::MakeLabel(e, std::string(names[i]) + "_Label", panel, {0, y + 45}, {520, 60}, labels[i],
                      40);
        engine::Slider* s = ui::MakeSlider(e, names[i], panel, {0, y - 15}, {500, 56},
                                           {0.30f, 0.36f, 0.46f, 1}, fills[i]);
        s->SetRange(0, 100);
        s->wholeNumbers = true;
        // The start value is set after the range and without notifying, so building the panel does
        // not look like a test being run.
        s->SetValueWithoutNotify(0);
        // Sliders start locked; dragging works only after other code sets interactable through the
        // handles.
        s->interactable = false;
        sliders[static_cast<std::size_t>(i)] = s;
    }
    out.slider_1 = engine::Ref(sliders[0]);
    out.slider_2 = engine::Ref(sliders[1]);
    // The third slider is the gas one, and BuildGuide relies on that for its "gasSlider"
    // rectangle.
    out.slider_3 = engine::Ref(sliders[2]);
    engine::Button* clear =
        ui::MakeButton(e, "ClearMonster", panel, {0, -270}, {440, 110}, "", kRed);
    // Locked at the start like the sliders, and captioned through an inner transparent button as
    // on the tablet's monster page.
    clear->interactable = false;
    out.clear_Button = engine::Ref(clear);
    engine::Button* label = ui::MakeButton(e, "ClearMonsterLabel", &clear->Object(), {0, 0},
                                           {420, 96}, "清除怪物", {0, 0, 0, 0});
    out.clear_Text = engine::Ref(label);
    // The size repeats the panel's {600, 760} from above and has to change with it. The guide
    // looks for this button under the path "AdjustPopup_Panel/AdjustHide".
    Close(e, "AdjustHide", panel, {600, 760});
    // MakePopupFrame hides the root of the other popups; this one does not use it and has to do so
    // itself.
    root->SetActive(false);
    return root;
}

engine::GameObject* BuildTipsPopup(engine::Engine& e, engine::GameObject* canvas,
                                   engine::Ref<engine::Text>& text) {
    engine::GameObject* root = nullptr;
    const glm::vec2 size{960, 560};
    engine::GameObject* panel = MakePopupFrame(e, canvas, "TipsPopup", size, "任务提示", root);
    // Empty until a tip is written through the handle. The box reaches down to y = -140, and the
    // button begins at -150.
    text = engine::Ref(ui::MakeLabel(e, "TipsText", panel, {0, 10}, {860, 300}, "", 42));
    ui::MakeButton(e, "TipsHide", panel, {0, -200}, {360, 100}, "知道了", kTeal);
    return root;
}

engine::GameObject* BuildResultPopup(engine::Engine& e, engine::GameObject* canvas,
                                     engine::ObjectRef& succeed, engine::ObjectRef& failed) {
    engine::GameObject* root = nullptr;
    const glm::vec2 size{1000, 640};
    engine::GameObject* panel = MakePopupFrame(e, canvas, "ResultPopup", size, "实验结果", root);
    // The two outcomes fill the same rectangle and both start hidden, so exactly one has to be
    // activated before the popup is shown; with neither, only the title would appear.
    engine::GameObject* won =
        ui::MakeRect(e, "obj_Succeed", panel, {0.5f, 0.5f}, {0, 20}, {900, 420});
    ui::MakeLabel(e, "SucceedTitle", won, {0, 90}, {880, 120}, "任务全部完成!", 84,
                  {0.45f, 1.0f, 0.55f, 1});
    ui::MakeLabel(e, "SucceedText", won, {0, -20}, {880, 80}, "新的怪物已经送往收容区", 40);
    ui::MakeButton(e, "Retry", won, {0, -150}, {420, 110}, "再来一局", kTeal);
    won->SetActive(false);
    engine::GameObject* lost =
        ui::MakeRect(e, "obj_Failed", panel, {0.5f, 0.5f}, {0, 20}, {900, 420});
    ui::MakeLabel(e, "FailedTitle", lost, {0, 90}, {880, 120}, "实验次数用完了", 84,
                  {1.0f, 0.45f, 0.40f, 1});
    ui::MakeButton(e, "ReviveReward", lost, {-230, -150}, {420, 110}, "看广告继续", kOrange);
    // Both outcomes have a button called "Retry", so one handler case serves them. Keeping only
    // one outcome active also keeps a search among active objects unambiguous.
    ui::MakeButton(e, "Retry", lost, {230, -150}, {420, 110}, "重新开始", kTeal);
    lost->SetActive(false);
    succeed = engine::ObjectRef(won);
    failed = engine::ObjectRef(lost);
    return root;
}

engine::GameObject* BuildRewardedPopup(engine::Engine& e, engine::GameObject* canvas,
                                       engine::Ref<engine::Text>& titles) {
    engine::GameObject* root = nullptr;
    const glm::vec2 size{960, 520};
    engine::GameObject* panel = MakePopupFrame(e, canvas, "RewardedPopup", size, "奖励", root);
    // The question differs with the offer, so it has to be written through titles before the popup
    // opens.
    titles = engine::Ref(ui::MakeLabel(e, "RewardTitles", panel, {0, 40}, {860, 160}, "", 46));
    // There is no corner button here: the popup offers confirm and cancel, 360 wide at x = -210
    // and 210, with a gap of 60 between them.
    ui::MakeButton(e, "RewardConfirm", panel, {-210, -160}, {360, 110}, "观看广告", kOrange);
    ui::MakeButton(e, "RewardCancel", panel, {210, -160}, {360, 110}, "取消", kGrey);
    return root;
}

}  // namespace Vesko::scene
