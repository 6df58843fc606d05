/*
 * Builds the placement box in the interface. The sandbox templates are made first, because each
 * entry card is filled from them; then come the panel, one tab and one list per category, and the
 * cards that match the category. Each card's SandboxSelect is registered with NewSandboxMgr when
 * one is found, and a click on the card goes to that component. A button in the player view is
 * created last and stored in gravityUI.
 */
#include "city/scenes/CityBox.h"

#include "city/BoxView.h"
#include "city/NewSandboxMgr.h"
#include "city/PlayerView.h"
#include "city/SandboxSelect.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiBuild.h"
#include "engine/ui/UiImage.h"
#include "game/figure/FigureModels.h"

namespace Tarnok {

namespace {

namespace ui = engine::ui;
using engine::GameObject;

constexpr engine::Color kBox{0.08f, 0.10f, 0.22f, 0.94f};
constexpr engine::Color kCard{0.17f, 0.21f, 0.36f, 1.0f};
constexpr engine::Color kButton{0.20f, 0.55f, 0.95f, 0.85f};
constexpr engine::Color kQuiet{0.30f, 0.34f, 0.46f, 0.85f};
constexpr engine::Color kGold{1.0f, 0.86f, 0.35f, 1.0f};
constexpr engine::Color kAdvert{1.0f, 0.55f, 0.1f, 1.0f};

struct Category {
    const char* toggle;
    const char* label;
    SandboxType type;
};
// The index in this table is also the index in box->lists and in the toggles array of
// BuildCityBox, so a reordering has to be made in both tables. The array size comes from BoxView,
// and a missing row would leave null names.
constexpr Category kCategories[BoxView::kCategories] = {
    {"togglePapers", "纸人", SandboxType::Paper},
    {"toggleEnemys", "敌人", SandboxType::Enemy},
    {"toggleAllies", "友军", SandboxType::Allies},
    {"toggleVehicles", "载具", SandboxType::Vehicle},
    {"toggleBuildings", "建筑", SandboxType::Building},
    {"toggleWeapons", "武器", SandboxType::Weapon},
};

engine::Text* Label(engine::Engine& e, const std::string& name, GameObject* parent, glm::vec2 at,
                    glm::vec2 size, const std::string& text, float fontSize,
                    engine::Color color = {1, 1, 1, 1}) {
    engine::Text* label = ui::MakeLabel(e, name, parent, at, size, text, fontSize, color);
    // Labels lie on top of buttons and toggles; if they took part in raycasts, they could catch
    // the clicks meant for the control below.
    label->raycastTarget = false;
    return label;
}

// One entry card: the button (named after the entry) with the picture, the label under it, the
// price and advert badges in its corners and the selection frame round it.
SandboxSelect* MakeEntry(engine::Engine& e, GameObject& list, int index, const SandboxEntryRow& row,
                         const SandboxContent& content) {
    // Cards fill rows of five from the upper left. Index 7 is column 2 in row 1, so x = -440 + 440
    // = 0 and y = 230 - 250 = -20.
    constexpr int kColumns = 5;
    const glm::vec2 at{-440.0f + 220.0f * static_cast<float>(index % kColumns),
                       230.0f - 250.0f * static_cast<float>(index / kColumns)};
    // The frame is a sibling of the button with the same centre and is 14 units larger each way,
    // which leaves a rim of 7 units on every side.
    GameObject* frame =
        ui::MakeRect(e, row.name + "_Highlight", &list, {0.5f, 0.5f}, at, {204, 234});
    frame->Add<engine::UiImage>()->color = kGold;
    frame->SetActive(false);
    engine::Button* button = ui::MakeButton(e, row.name, &list, at, {190, 220}, "", kCard);
    SandboxSelect* entry = button->Object().Add<SandboxSelect>();
    FillEntry(*entry, row, content);
    GameObject* picture =
        ui::MakeRect(e, "img", &button->Object(), {0.5f, 0.5f}, {0, 18}, {160, 160});
    engine::UiImage* img = picture->Add<engine::UiImage>();
    img->raycastTarget = false;
    entry->img = img;
    entry->nameText = Label(e, "name", &button->Object(), {0, -88}, {186, 40},
                            row.label.empty() ? row.name : row.label, 24);
    GameObject* price =
        ui::MakeRect(e, "priceObj", &button->Object(), {1, 1}, {-40, -22}, {76, 38});
    price->Add<engine::Panel>()->color = {0.05f, 0.05f, 0.08f, 0.85f};
    entry->priceText = Label(e, "priceText", price, {0, 0}, {76, 38}, "0", 26, kGold);
    entry->priceObj = engine::ObjectRef(price);
    GameObject* video = ui::MakeRect(e, "video", &button->Object(), {0, 1}, {26, -24}, {40, 40});
    video->Add<engine::UiImage>()->color = kAdvert;
    Label(e, "videoMark", video, {0, 0}, {40, 40}, "▶", 26);
    entry->video = engine::ObjectRef(video);
    entry->highlight = engine::ObjectRef(frame);
    // The listener holds a reference and not a raw pointer, so a click after the entry is gone
    // does nothing.
    button->onClick.AddListener([ref = engine::Ref<SandboxSelect>(entry)] {
        if (SandboxSelect* s = ref.Get()) s->Selected();
    });
    return entry;
}

}  // namespace

BoxView* BuildCityBox(engine::Engine& e, GameObject& canvas, PlayerView* playerView,
                      const SandboxTables& tables,
                      const std::map<std::string, engine::ObjectRef, std::less<>>& cars,
                      SandboxContent& content) {
    game::FigureModels models = game::FigureModels::FromPackagedFiles();
    // `content` is an output and is replaced as a whole here, so the cars have to be added
    // afterwards and before the cards are made. The insert leaves names that are already present
    // untouched, so a sandbox template wins over a car of the same name.
    content = BuildSandboxTemplates(e, tables, models);
    content.templates.insert(cars.begin(), cars.end());

    GameObject* panel = ui::MakeRect(e, "BoxView", &canvas, {0.5f, 0.5f}, {0, -20}, {1560, 860});
    panel->Add<engine::Panel>()->color = kBox;
    BoxView* box = panel->Add<BoxView>();
    Label(e, "Title", panel, {0, 380}, {800, 80}, "放置单位", 56, {1, 0.9f, 0.4f, 1});
    box->closeBtn = ui::MakeButton(e, "BoxCloseBtn", panel, {700, 370}, {120, 84}, "关闭", kQuiet);

    GameObject* tabs = ui::MakeRect(e, "BoxTabs", panel, {0, 0.5f}, {130, -20}, {220, 720});
    engine::ToggleGroup* group = tabs->Add<engine::ToggleGroup>();
    // Pointers to the box's own fields let the loop below fill them by index; their order must
    // match kCategories.
    engine::Ref<engine::Toggle>* toggles[BoxView::kCategories] = {
        &box->togglePapers,   &box->toggleEnemys,    &box->toggleAllies,
        &box->toggleVehicles, &box->toggleBuildings, &box->toggleWeapons};
    // During the scene's build the manager's created hook (which sets Instance) has not run.
    NewSandboxMgr* mgr = NewSandboxMgr::Instance();
    if (mgr == nullptr)
        if (GameObject* node = e.FindObject("NewSandboxMgr")) mgr = node->Get<NewSandboxMgr>();
    for (int i = 0; i < BoxView::kCategories; ++i) {
        const Category& c = kCategories[i];
        engine::Toggle* toggle = ui::MakeToggle(
            e, c.toggle, tabs, {0, 300 - 120 * static_cast<float>(i)}, {200, 100}, c.label);
        toggle->group = group;
        // The first tab starts selected, and the change event is held back because the lists are
        // still being built.
        toggle->SetIsOnWithoutNotify(i == 0);
        *toggles[i] = toggle;
        GameObject* list = ui::MakeRect(e, std::string("List_") + c.toggle, panel, {0.5f, 0.5f},
                                        {110, -40}, {1120, 720});
        box->lists[static_cast<std::size_t>(i)] = engine::ObjectRef(list);
        int index = 0;
        // The index advances only for rows of this category, so the grid has no gaps and the cards
        // keep the table's order.
        for (const SandboxEntryRow& row : tables.entries) {
            if (SandboxTypeFrom(row.type) != c.type) continue;
            SandboxSelect* entry = MakeEntry(e, *list, index++, row, content);
            entry->Update_SelectState(nullptr);
            // Without a manager the cards are still built but are not entered in any selection
            // list.
            if (mgr != nullptr) mgr->selectItems.push_back(entry);
        }
        if (index == 0)
            Label(e, "Empty", list, {0, 0}, {900, 80}, "暂无可放置的对象", 36,
                  {0.7f, 0.75f, 0.85f, 1});
    }

    // Without a player view the box is still built, only without this button. If the view has no
    // "PlayerCorner" child, the button hangs on the view itself.
    if (playerView != nullptr) {
        GameObject* corner = playerView->Object().FindChild("PlayerCorner");
        engine::Button* boxBtn =
            ui::MakeButton(e, "boxBtn", corner != nullptr ? corner : &playerView->Object(),
                           {80, -48}, {150, 84}, "放置", kButton);
        playerView->gravityUI.boxBtn = boxBtn;
    }
    return box;
}

}  // namespace Tarnok
