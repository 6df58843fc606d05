/*
 * Builds the tutorial's interface and turns table rows into steps the manager can play. The table
 * is read before any object is created, so an unreadable one leaves nothing behind in the scene.
 * After that the manager is given its mask, hand, tip box and panels, and last its steps, since
 * resolving them needs the list of controls. Button presses on the panels go back to the manager
 * through a checked reference.
 */
#include "city/scenes/CityGuide.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <string_view>
#include <utility>

#include "city/NewGuideMask.h"
#include "city/NewGuideMgr.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/resources/PackagedFiles.h"
#include "engine/ui/Button.h"
#include "engine/ui/HoleMask.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "shell/SoundMgr.h"
#include "shell/Sounds.h"

namespace Tarnok {

namespace {

namespace ui = engine::ui;
using engine::GameObject;

constexpr int kGuideSortOrder = 50;

// HUD controls the player panel shows and hides on its own notices: the detonator (while a TNT
// block waits) and the grab / drop group (while the gravity tool aims at something). A step
// that shows "every control" must not switch these on, so they are not the guide's.
constexpr std::string_view kShownOnNotice[] = {"Ignite", "moveBtn"};
constexpr engine::Color kHand{1.0f, 0.82f, 0.55f, 1.0f};
constexpr engine::Color kCuff{0.95f, 0.35f, 0.2f, 1.0f};
constexpr engine::Color kFrame{1.0f, 0.85f, 0.3f, 1.0f};

// Searches depth first and counts the root itself. When several objects share a name, the first
// one met in child order is returned, so names used by the guide tables should be unique under the
// root.
GameObject* FindNamed(GameObject& root, std::string_view name) {
    if (root.Name() == name) return &root;
    for (GameObject* child : root.Children())
        if (GameObject* found = FindNamed(*child, name)) return found;
    return nullptr;
}

// A plain coloured rectangle that takes no touches, so decoration drawn over a control does not
// swallow the press meant for it.
void Image(engine::Engine& e, const std::string& name, GameObject* parent, glm::vec2 anchor,
           glm::vec2 position, glm::vec2 size, engine::Color color) {
    GameObject* part = ui::MakeRect(e, name, parent, anchor, position, size);
    engine::UiImage* image = part->Add<engine::UiImage>();
    image->color = color;
    image->raycastTarget = false;
}

/// The pointing hand, its fingertip at the rectangle's top-left corner (the pivot), so that it
/// points up-left at the corner it is put on.
GameObject* BuildHand(engine::Engine& e, GameObject* parent) {
    GameObject* hand = ui::MakeRect(e, "GuideHand", parent, {0.5f, 0.5f}, {0, 0}, {120, 150});
    if (engine::UiRect* r = hand->Get<engine::UiRect>()) r->pivot = {0.0f, 1.0f};
    // The parts are anchored to the same top-left corner as the hand's pivot, so their offsets
    // count from the fingertip; moving the pivot alone would shift the picture off its target.
    Image(e, "Finger", hand, {0, 1}, {22, -40}, {30, 80}, kHand);
    Image(e, "Palm", hand, {0, 1}, {48, -100}, {80, 64}, kHand);
    Image(e, "Thumb", hand, {0, 1}, {88, -78}, {26, 40}, kHand);
    Image(e, "Cuff", hand, {0, 1}, {52, -138}, {78, 22}, kCuff);
    return hand;
}

// The name is also the prefix for the panel's child objects, such as "guideStartPanel" and
// "guideStartTitle". The button field names the button's object, while the label is what the
// player reads on it.
struct PanelText {
    const char* name;
    const char* title;
    const char* text;
    const char* button;
    const char* buttonLabel;
};

constexpr PanelText kCityIntro{
    "guideStart", "欢迎来到沙盒城市",
    "砸楼、开枪、扔炸弹、开车撞墙，\n整座城市都能拆！\n跟着手指走一遍，马上上手。", "GuideStart",
    "开始引导"};
constexpr PanelText kBurstIntro{
    "guideStart", "巨型Boss来袭",
    "街口站着一个二十米高的Boss，\n它的激光眼会追着你打。\n跟着手指准备好再开战。", "GuideStart",
    "开始引导"};
constexpr PanelText kBurstEnd{
    "guideEnd", "准备完毕",
    "Boss的核心有外层部位护着：\n先把外层打掉，核心才会受伤。\n躲开它的激光，祝你好运！",
    "GuideEndBtn", "开战"};

/// A panel that dims and blocks the whole screen until its button is pressed.
GameObject* BuildPanel(engine::Engine& e, GameObject* parent, const PanelText& words,
                       std::function<void()> onPress) {
    const std::string name = words.name;
    // The full-screen fill is the object returned, with the visible panel as its child, so showing
    // or hiding it switches the dimming, the words and the button together.
    GameObject* intro = ui::MakeFill(e, name, parent);
    intro->Add<engine::Panel>()->color = {0.0f, 0.0f, 0.0f, 0.45f};
    GameObject* panel = ui::MakeRect(e, name + "Panel", intro, {0.5f, 0.5f}, {0, 0}, {1000, 560});
    panel->Add<engine::Panel>()->color = {0.08f, 0.10f, 0.22f, 0.94f};
    Image(e, name + "Frame", panel, {0.5f, 1.0f}, {0, -14}, {980, 8}, kFrame);
    ui::MakeLabel(e, name + "Title", panel, {0, 190}, {900, 100}, words.title, 72,
                  {1.0f, 0.9f, 0.4f, 1.0f})
        ->raycastTarget = false;
    ui::MakeLabel(e, name + "Text", panel, {0, 40}, {880, 180}, words.text, 40)->raycastTarget =
        false;
    engine::Button* start = ui::MakeButton(e, words.button, panel, {0, -170}, {380, 120},
                                           words.buttonLabel, {0.20f, 0.55f, 0.95f, 0.95f});
    start->onClick.AddListener(std::move(onPress));
    return intro;
}

}  // namespace

engine::TableSchema<GuideStepRow> GuideStepSchema() {
    engine::TableSchema<GuideStepRow> s("guide steps");
    s.Required("name", &GuideStepRow::name)
        .Optional("raycast", &GuideStepRow::raycast)
        .Optional("control", &GuideStepRow::control)
        .Optional("controlName", &GuideStepRow::controlName)
        .Optional("rect", &GuideStepRow::rect)
        .Optional("offset", &GuideStepRow::offset, -4000, 4000)
        .Optional("size", &GuideStepRow::size, 1, 4000)
        .Required("tips", &GuideStepRow::tips);
    return s;
}

// Gives one step for each row, in table order. A name that cannot be resolved weakens its step
// instead of removing it, so the steps keep the row numbers that the warnings mention.
std::vector<GuideParme> ResolveGuideSteps(const std::vector<GuideStepRow>& rows, GameObject& root,
                                          const std::vector<GameObject*>& controls) {
    std::vector<GuideParme> steps;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const GuideStepRow& row = rows[i];
        GuideParme p;
        p.name = row.name;
        p.raycast = row.raycast;
        p.control = row.control;
        p.tips = row.tips;
        // Two numbers are enough, and the third defaults to 0: [10, -20] becomes (10, -20, 0).
        // With fewer than two, the step keeps its default offset.
        if (row.offset.size() >= 2)
            p.offset = {row.offset[0], row.offset[1], row.offset.size() > 2 ? row.offset[2] : 0};
        if (row.size.size() >= 2) p.size = {row.size[0], row.size[1]};
        const std::string where = "guide step " + std::to_string(i) + " (" + row.name + ")";
        GameObject* target = row.rect.empty() ? nullptr : FindNamed(root, row.rect);
        // Three cases end in the warning branch: a row that names no rectangle, a name that is not
        // found, and an object that has no UiRect. Turning raycast off there keeps a step without
        // a target from blocking the player.
        if (engine::UiRect* rect = target != nullptr ? target->Get<engine::UiRect>() : nullptr) {
            p.rect = rect;
        } else {
            engine::Log::Warning(where + ": no rectangle \"" + row.rect +
                                 "\"; the step lets every touch through");
            p.raycast = false;
        }
        if (!row.controlName.empty()) {
            bool found = false;
            // Only the given controls are compared, not their children. A name that exists deeper
            // in the HUD, or that was held back from the list, counts as not found.
            for (const GameObject* c : controls)
                found = found || c->Name() == row.controlName;
            if (found) {
                // The name is copied over only after it was found, so a misspelt one leaves the
                // step's controlName at its default.
                p.controlName = row.controlName;
            } else {
                engine::Log::Warning(where + ": no control \"" + row.controlName +
                                     "\"; the controls stay as they are");
            }
        }
        steps.push_back(std::move(p));
    }
    return steps;
}

NewGuideMgr* BuildCityGuide(engine::Engine& e, GameObject& canvas, GameObject* hud,
                            const std::string& table, GuideType type,
                            std::function<void(float, float)> setViewAngle) {
    const engine::PackagedFiles* files = e.Service<engine::PackagedFiles>();
    if (files == nullptr) return nullptr;
    auto rows = GuideStepSchema().Load(*files, table);
    if (!rows) {
        engine::Log::Error(rows.error);
        return nullptr;
    }
    GameObject* guideCanvas = ui::MakeCanvas(e, "GuideCanvas", kGuideSortOrder);
    GameObject* root = e.CreateObject("NewGuideMgr");
    NewGuideMgr* guide = root->Add<NewGuideMgr>();
    guide->type = type;
    // May be an empty function, since the parameter defaults to one; whoever calls it has to test
    // it first.
    guide->setViewAngle = std::move(setViewAngle);

    GameObject* overlay = ui::MakeFill(e, "GuideMask", guideCanvas);
    overlay->Add<engine::HoleMask>()->color = {0.0f, 0.0f, 0.0f, 0.62f};
    // The manager's mask component and the HoleMask that draws the dimming sit on the same object.
    guide->mask = overlay->Add<NewGuideMask>();
    GameObject* hand = BuildHand(e, guideCanvas);
    guide->hand = engine::ObjectRef(hand);
    GameObject* tipBox =
        ui::MakeRect(e, "GuideTips", guideCanvas, {0.5f, 0.5f}, {0, 0}, {520, 150});
    tipBox->Add<engine::Panel>()->color = {0.98f, 0.97f, 0.92f, 0.97f};
    if (engine::UiRect* r = tipBox->Get<engine::UiRect>()) {
        // A centred pivot makes the tip box's position refer to its middle, whatever its size.
        r->pivot = {0.5f, 0.5f};
        guide->tips = r;
    }
    engine::Text* tipText = ui::MakeLabel(e, "GuideTipsText", tipBox, {0, 0}, {480, 130}, "", 36,
                                          {0.1f, 0.1f, 0.15f, 1});
    tipText->raycastTarget = false;
    guide->tipsText = tipText;
    // The button listeners capture this reference instead of the raw pointer and test it at each
    // press, so a press that finds no manager does nothing to the guide.
    const engine::Ref<NewGuideMgr> who = guide;
    const bool burst = type == GuideType::BurstMode;
    guide->guideStart =
        engine::ObjectRef(BuildPanel(e, guideCanvas, burst ? kBurstIntro : kCityIntro, [who] {
            if (NewGuideMgr* g = who.Get()) g->GuideStart();
        }));
    // Only the Burst guide gets a closing panel; in the other mode guideEnd stays as the manager
    // was created with it.
    if (burst) {
        guide->guideEnd = engine::ObjectRef(BuildPanel(e, guideCanvas, kBurstEnd, [who] {
            SoundMgr::Instance().PlayOneShot(Sounds::Click);
            // The closing button goes through NextStep like any other advance, so leaving the last
            // panel is the manager's decision and not made here.
            if (NewGuideMgr* g = who.Get()) g->NextStep();
        }));
    }

    // Only the HUD's direct children become controls. Without a HUD the list is empty, and every
    // step that names a control then logs a warning and drops the name.
    std::vector<GameObject*> controls;
    if (hud != nullptr)
        for (GameObject* child : hud->Children())
            if (std::find(std::begin(kShownOnNotice), std::end(kShownOnNotice), child->Name()) ==
                std::end(kShownOnNotice))
                controls.push_back(child);
    for (GameObject* c : controls)
        guide->controls.emplace_back(c);
    // Rectangles are searched under the whole canvas, while control names are matched against the
    // filtered list above.
    guide->parmes = ResolveGuideSteps(rows.rows, canvas, controls);
    return guide;
}

}  // namespace Tarnok
