// The hub's weapon view (the list, the display, the stat bars) and its Invade view (ten pages
// of nine levels, the stars and the two chests).
#include "classic/DataMgr.h"
#include "classic/InvadeLevelItem.h"
#include "classic/LocalizationText.h"
#include "classic/MainMgr.h"
#include "classic/scenes/HubBuild.h"
#include "classic/scenes/HubWidgets.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"

namespace Classic::hub {

namespace ui = engine::ui;
namespace w = widgets;

// Builds the weapon view from the weapon table in two passes, first the large displays and then
// the scrolling list of cells. hub.weapons and hub.weaponLocks are both filled in table order, so
// one index reaches the display and the lock of the same weapon.
void BuildWeaponView(Context& c) {
    engine::GameObject* view = MakeView(c, "WEAPON", "weapon_title");

    // The display: one large picture per weapon, the shown one active, with its name.
    engine::GameObject* display =
        w::Panel(c.e, "WeaponDisplay", view, {-260, 150}, {900, 460}, w::kCard);
    for (const WeaponRow& row : c.tables.weapons) {
        // The displays share one position and fill the same area, so more than one active at a
        // time would overlap. Picture and name hang under this object, and switching it switches
        // both.
        engine::GameObject* shown = ui::MakeRect(c.e, "Display" + std::to_string(row.id), display,
                                                 {0.5f, 0.5f}, {0, 0}, {900, 460});
        w::Picture(c.e, "Display" + std::to_string(row.id) + "_Gun", shown, {0, 30}, {380, 380},
                   row.icon);
        w::Label(c.e, "Display" + std::to_string(row.id) + "_Name", shown, {0, -190}, {800, 70},
                 row.key, 50, w::kTitle);
        c.hub.weapons.push_back(shown);
    }
    HubButton(c, "Prev", view, {-800, 150}, {140, 200}, "weapon_prev", w::kBlue);
    HubButton(c, "Next", view, {280, 150}, {140, 200}, "weapon_next", w::kBlue);

    // The stat bars.
    const char* statKeys[] = {"weapon_damage", "weapon_rate", "weapon_range"};
    // Stat rows are 130 apart, at y 290, 160 and 30. The label sits 35 above that line and the bar
    // 20 below it, so the first row has its label at 325 and its bar at 270.
    for (int i = 0; i < 3; ++i) {
        const float y = 290.0f - 130.0f * static_cast<float>(i);
        w::Label(c.e, std::string("Stat") + std::to_string(i + 1) + "_Label", view, {560, y + 35},
                 {420, 60}, statKeys[i], 40);
        // Bar returns the coloured fill and not the dark track, so what the hub keeps is the part
        // whose length shows the value.
        engine::UiImage* fill =
            w::Bar(c.e, "statsImg_" + std::to_string(i + 1), view, {640, y - 20}, {520, 36},
                   i == 0   ? w::kRed
                   : i == 1 ? w::kOrange
                            : w::kGreen);
        (i == 0 ? c.hub.statsImg_1 : i == 1 ? c.hub.statsImg_2 : c.hub.statsImg_3) = fill;
    }
    engine::GameObject* next =
        HubButton(c, "Selected", view, {640, -120}, {420, 120}, "weapon_select", w::kGreen);
    // btn_Next holds the button named Selected, not the arrow named Next above. It has the same
    // place and size as the Buy button below, so the two are alternatives and one has to be
    // hidden.
    c.hub.btn_Next = next;
    engine::GameObject* buy =
        HubButton(c, "Buy", view, {640, -120}, {420, 120}, "weapon_try", w::kOrange);
    c.hub.btn_Buy = buy;

    // The list: every weapon's icon, locked ones under their silhouette and a lock.
    engine::GameObject* viewport =
        ui::MakeRect(c.e, "WeaponScroll", view, {0.5f, 0.5f}, {0, -270}, {1700, 190});
    viewport->Add<engine::UiImage>()->color = {0.05f, 0.06f, 0.14f, 0.8f};
    engine::ScrollList* scroll = viewport->Add<engine::ScrollList>();
    // A cell takes 190, so a table of 10 weapons gives a strip of 1900 behind a viewport of 1700.
    // The strip grows with the table.
    const float width = 190.0f * static_cast<float>(c.tables.weapons.size());
    // The content is anchored to the viewport's left edge and shifted right by half its width, so
    // the strip starts at that edge however many weapons there are.
    engine::GameObject* content =
        ui::MakeRect(c.e, "WeaponList", viewport, {0.0f, 0.5f}, {width * 0.5f, 0}, {width, 180});
    scroll->content = content->Get<engine::UiRect>();
    c.hub.weaponScroll = scroll;
    for (const WeaponRow& row : c.tables.weapons) {
        const std::string name = "Weapon" + std::to_string(row.id);
        // The id places the cell and is what SelectWeapon receives, while the lists of displays
        // and locks follow table order. The two agree as long as the ids count up from 0 in the
        // order of the table.
        const int index = row.id;
        // Positions count from the middle of the strip: cell 0 is at -width / 2 + 95, half a step
        // in from the left. Cells are 176 wide, which leaves 14 between them.
        engine::Button* cell = w::Button(
            c.e, name, content, {-width * 0.5f + 95.0f + 190.0f * static_cast<float>(index), 0},
            {176, 170}, "weapon_cell", w::kCard, [ref = engine::Ref<MainMgr>(&c.hub), index] {
                if (MainMgr* mgr = ref.Get()) mgr->SelectWeapon(index);
            });
        // The cell's label is its number.
        if (engine::GameObject* label = cell->Object().FindChild(name + "_Text"))
            label->SetActive(false);
        // With the text label switched off, the icon is what identifies the cell.
        w::Picture(c.e, name + "_Icon", &cell->Object(), {0, 0}, {160, 160}, row.icon);
        // Silhouette and padlock share this parent, so one switch on the object in weaponLocks
        // covers or uncovers the icon. The silhouette has the icon's size and place, so it lies
        // exactly over it.
        engine::GameObject* lock =
            ui::MakeRect(c.e, name + "_Lock", &cell->Object(), {0.5f, 0.5f}, {0, 0}, {176, 170});
        w::Picture(c.e, name + "_Shadow", lock, {0, 0}, {160, 160}, row.silhouette);
        w::Picture(c.e, name + "_LockIcon", lock, {52, -44}, {60, 60}, Art::kLock);
        c.hub.weaponLocks.push_back(lock);
    }
    CloseButton(c, view, "WeaponClose");
}

// Builds one page of level buttons, the pager, the star panel with two chests and the reward
// popup. The level buttons exist once for a single page, so paging means giving the same items new
// content.
void BuildInvadeView(Context& c) {
    engine::GameObject* view = MakeView(c, "INVADE", "mode_invade");

    engine::GameObject* grid =
        ui::MakeRect(c.e, "InvadeGrid", view, {0.5f, 0.5f}, {-300, 20}, {900, 700});
    for (int i = 0; i < MainMgr::kLevelsPerPage; ++i) {
        const std::string name = "Level" + std::to_string(i + 1);
        // Fills the grid row by row, three to a row: i = 0 is top left at (-300, 230), i = 4 is
        // the centre at (0, 0) and i = 8 is bottom right at (300, -230).
        const glm::vec2 at{-300.0f + 300.0f * static_cast<float>(i % 3),
                           230.0f - 230.0f * static_cast<float>(i / 3)};
        engine::Button* button = ui::MakeButton(c.e, name, grid, at, {260, 200}, "", {1, 1, 1, 1});
        InvadeLevelItem* item = button->Object().Add<InvadeLevelItem>();
        item->button = button;
        item->img_Bg = button->Object().Get<engine::UiImage>();
        // Both lists go from off to on: index 0 is the locked button or empty star, index 1 the
        // open button or lit star.
        item->bgs = {Art::kButtonLocked, Art::kButton};
        item->stars = {Art::kStarEmpty, Art::kStarLit};
        // The label is raised to clear the stars below it. Its size is kept because of the zeros,
        // while the font size of 72 is applied.
        w::PlaceLabel(button->Object(), {0, 25}, {0, 0}, 72);
        if (engine::GameObject* label = button->Object().FindChild(name + "_Text")) {
            engine::Text* number = label->Get<engine::Text>();
            if (number != nullptr) number->color = {0.15f, 0.12f, 0.08f, 1};
            item->text_Level = number;
        }
        engine::GameObject* stars = ui::MakeRect(c.e, name + "_Stars", &button->Object(),
                                                 {0.5f, 0.5f}, {0, -45}, {240, 70});
        // Stars are pushed from left to right at -70, 0 and 70, so lighting the first n entries
        // fills the row from the left.
        for (int k = 0; k < 3; ++k) {
            item->img_Stars.push_back(w::Picture(c.e, name + "_Star" + std::to_string(k + 1), stars,
                                                 {-70.0f + 70.0f * static_cast<float>(k), 0},
                                                 {64, 64}, Art::kStarEmpty));
        }
        item->obj_Stars = stars;
        // The handler carries no level number and asks the item when clicked, so it needn't be
        // rebound when the item stands for another level.
        button->onClick.AddListener([ref = engine::Ref<InvadeLevelItem>(item)] {
            if (InvadeLevelItem* level = ref.Get()) level->Clicked();
        });
        c.hub.invade_Levels.push_back(item);
    }
    engine::GameObject* pager =
        ui::MakeRect(c.e, "InvadePager", view, {0.5f, 0.5f}, {-150, -420}, {900, 120});
    HubButton(c, "InvadeLeft", pager, {-300, 0}, {200, 100}, "invade_left", w::kBlue);
    // This is a starting text; the hub keeps the pointer to write the current page.
    c.hub.text_InvadePage =
        w::Plain(c.e, "InvadePage", pager, {0, 0}, {300, 100}, "1/10", 56, w::kTitle);
    HubButton(c, "InvadeRight", pager, {300, 0}, {200, 100}, "invade_right", w::kBlue);

    // Stars and chests.
    engine::GameObject* side = w::Panel(c.e, "InvadeSide", view, {600, 20}, {560, 700}, w::kPanel);
    w::Label(c.e, "InvadeStarsLabel", side, {0, 280}, {500, 70}, "invade_stars", 44);
    w::Picture(c.e, "InvadeStarIcon", side, {-190, 190}, {80, 80}, Art::kStarLit);
    c.hub.text_InvadeStars =
        w::Plain(c.e, "InvadeStars", side, {40, 190}, {320, 90}, "0/90", 60, w::kTitle);
    c.hub.img_InvadeFill = w::Bar(c.e, "InvadeFill", side, {0, 100}, {460, 40}, w::kTitle);
    // These are command names for Button_Click as well as object names. Index 0 is the 30 star
    // chest and index 1 the 60 star chest in obj_Lights, btn_Rewards and img_InvadeBox alike.
    const char* chests[] = {"Stars30", "Stars60"};
    const char* chestKeys[] = {"invade_chest_30", "invade_chest_60"};
    for (int k = 0; k < 2; ++k) {
        const float x = -130.0f + 260.0f * static_cast<float>(k);
        // The light is 250 across against 210 for the button at the same spot, so it reaches 20
        // beyond it on each side.
        engine::GameObject* light =
            w::Picture(c.e, std::string(chests[k]) + "_Light", side, {x, -110}, {250, 250}, "",
                       {1.0f, 0.85f, 0.3f, 0.45f})
                ->ObjectHandle()
                .Get();
        c.hub.obj_Lights.push_back(light);
        // The button's own colour is fully transparent, and what the player sees is the chest
        // picture added under it. Picture turns off its raycast target, so touches on the chest
        // still reach the button.
        engine::GameObject* button =
            HubButton(c, chests[k], side, {x, -110}, {210, 210}, chestKeys[k], {1, 1, 1, 0.0f});
        w::PlaceLabel(*button, {0, -140}, {240, 60}, 38);
        c.hub.btn_Rewards.push_back(button->Get<engine::Button>());
        c.hub.img_InvadeBox.push_back(w::Picture(c.e, std::string(chests[k]) + "_Box", button,
                                                 {0, 0}, {190, 190}, Art::kChestClosed));
    }

    // The chest's reward popup.
    engine::GameObject* reward =
        w::Panel(c.e, "StarRewardPanel", view, {0, 0}, {1920, 1080}, {0, 0, 0, 0.6f});
    engine::GameObject* box = w::Panel(c.e, "StarRewardBox", reward, {0, 0}, {700, 560}, w::kPanel);
    w::Label(c.e, "StarRewardTitle", box, {0, 210}, {600, 80}, "invade_reward_title", 56,
             w::kTitle);
    w::Picture(c.e, "StarRewardChest", box, {-110, 40}, {200, 200}, Art::kChestOpen);
    w::Picture(c.e, "StarRewardCoin", box, {90, 40}, {100, 100}, Art::kCoin);
    c.hub.text_StarReward =
        w::Plain(c.e, "StarRewardText", box, {210, 40}, {200, 90}, "x 5", 60, w::kTitle);
    HubButton(c, "InvadeReward", box, {0, -190}, {360, 110}, "invade_reward_get", w::kGreen);
    c.hub.obj_StarReward = reward;
    // Hidden once its contents are complete; obj_StarReward is the handle for showing it again.
    reward->SetActive(false);

    CloseButton(c, view, "InvadeClose");
}

}  // namespace Classic::hub
