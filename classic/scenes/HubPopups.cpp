// The hub's daily reward view, its ranking panel and the scene's toast and advert dialog.
#include "classic/DailyItem.h"
#include "classic/DailyMgr.h"
#include "classic/LocalizationText.h"
#include "classic/MainMgr.h"
#include "classic/MessageMgr.h"
#include "classic/RankMgr.h"
#include "classic/RankUIItem.h"
#include "classic/scenes/HubBuild.h"
#include "classic/scenes/HubWidgets.h"
#include "engine/audio/AudioPlayerComponent.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiBuild.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"

namespace Classic::hub {

namespace ui = engine::ui;
namespace w = widgets;

// Builds the seven reward cards and the collect button on a view from MakeView, with the DailyMgr
// on that same view. Cards are pushed into items in day order, so items[0] is day 1 and items[6]
// is the big seventh card.
void BuildDailyView(Context& c) {
    engine::GameObject* view = MakeView(c, "DAILY", "daily_title");
    DailyMgr* daily = view->Add<DailyMgr>();
    daily->mainMgr = &c.hub;
    daily->rewards = c.tables.daily;
    daily->weapons = {Art::WeaponIcon(4), Art::WeaponIcon(8), Art::WeaponIcon(12)};
    c.hub.dailyMgr = daily;
    // Six cards in a row and the seventh, the big one, below in the middle.
    for (int i = 0; i < 7; ++i) {
        const bool last = i == 6;
        // The row is centred: card 0 sits at -725 and card 5 at -725 + 290 * 5 = 725. Cards in it
        // are 260 wide, so the step of 290 leaves 30 between neighbours.
        const glm::vec2 at =
            last ? glm::vec2{0, -210} : glm::vec2{-725.0f + 290.0f * static_cast<float>(i), 160};
        const glm::vec2 size = last ? glm::vec2{560, 280} : glm::vec2{260, 360};
        const std::string name = "DailyCard" + std::to_string(i + 1);
        engine::UiImage* background = w::Picture(c.e, name, view, at, size, Art::kCard);
        // The item lives on the card's own background object and holds both the normal and the
        // claimed picture for it.
        DailyItem* item = background->Object().Add<DailyItem>();
        item->img_Com = background;
        item->img_Normal = Art::kCard;
        item->img_Disabled = Art::kCardClaimed;
        engine::GameObject* card = &background->Object();
        w::Label(c.e, name + "_Day", card, {0, size.y * 0.5f - 40}, {size.x, 60},
                 "daily_day_" + std::to_string(i + 1), 40, w::kTitle);
        const float iconX = last ? -120.0f : 0.0f;
        // On the seventh card the coin stands at x 120 and the weapon at -120, side by side. On
        // the other six they overlap at x 0, so such a card has room for one of the two at a time.
        item->obj_Coin =
            &w::Picture(c.e, name + "_Coin", card, {last ? 120.0f : 0.0f, last ? 10.0f : 40.0f},
                        {110, 110}, Art::kCoin)
                 ->Object();
        item->obj_Weapon =
            &w::Picture(c.e, name + "_Weapon", card, {iconX, last ? 10.0f : -10.0f}, {200, 130}, "")
                 ->Object();
        item->text_Desc = w::Label(c.e, name + "_Desc", card, {0, -size.y * 0.5f + 55},
                                   {size.x, 90}, "daily_coins_3", 34);
        daily->items.push_back(item);
    }
    engine::GameObject* get =
        HubButton(c, "GetDaily", view, {560, -400}, {380, 120}, "daily_get", w::kGreen);
    daily->getButton = get->Get<engine::Button>();
    // The dot is a child of the button, so hiding or moving the button takes the dot along. The
    // button is 380 wide, so x 170 puts the 40 wide dot flush with its right edge at 190.
    daily->dotHint = &w::Picture(c.e, "DailyDot", get, {170, 45}, {40, 40}, "", w::kRed)->Object();
    CloseButton(c, view, "DailyClose");
}

// Builds the ranking straight under the canvas root, so it isn't one of hub.views and can lie over
// whichever view is open. The RankMgr sits on the inner box, while its content is the dimmed outer
// panel that holds the box.
void BuildRanking(Context& c) {
    engine::GameObject* panel =
        w::Panel(c.e, "RankPanel", c.root, {0, 0}, {1920, 1080}, {0, 0, 0, 0.65f});
    engine::GameObject* box = w::Panel(c.e, "RankBox", panel, {0, 0}, {1100, 960}, w::kPanel);
    RankMgr* rank = box->Add<RankMgr>();
    rank->content = panel;
    rank->names = c.tables.names;
    rank->colors = {{0.20f, 0.25f, 0.46f, 1}, {0.16f, 0.20f, 0.38f, 1}, {0.85f, 0.55f, 0.15f, 1}};
    // Click clip and player are taken from the hub at this moment, so the hub's sounds must be set
    // up before this function runs.
    rank->clip_Click = c.hub.clip_Click;
    rank->audio_Click = c.hub.audio_Click;
    c.hub.rankMgr = rank;
    w::Label(c.e, "RankTitle", box, {0, 400}, {800, 90}, "rank_title", 66, w::kTitle);
    engine::GameObject* tabs =
        ui::MakeRect(c.e, "RankTabs", box, {0.5f, 0.5f}, {0, 290}, {900, 110});
    engine::ToggleGroup* group = tabs->Add<engine::ToggleGroup>();
    const char* keys[] = {"rank_ranked", "rank_endless"};
    for (int i = 0; i < 2; ++i) {
        const std::string name = "RankTab" + std::to_string(i + 1);
        engine::Toggle* tab =
            ui::MakeToggle(c.e, name, tabs, {-220.0f + 440.0f * static_cast<float>(i), 0},
                           {400, 100}, w::Authored(keys[i]));
        w::Localise(tab->Object(), keys[i]);
        tab->group = group;
        // The first tab starts on. This is set silently and before the listener is added, so
        // building the panel doesn't trigger a ranking switch.
        tab->SetIsOnWithoutNotify(i == 0);
        // A tab going off is ignored, so moving from one tab to the other calls ToggleRanking for
        // the tab that came on and not a second time for the one left.
        tab->onValueChanged.AddListener([ref = engine::Ref<RankMgr>(rank)](bool on) {
            if (RankMgr* mgr = ref.Get(); mgr != nullptr && on) mgr->ToggleRanking();
        });
        rank->toggles.push_back(tab);
    }
    // Rows run downwards from y 180 in steps of 90 to -270. At 82 high they keep a gap of 8.
    for (int i = 0; i < 6; ++i) {
        const std::string name = "RankRow" + std::to_string(i + 1);
        engine::UiImage* mask =
            w::Picture(c.e, name, box, {0, 180.0f - 90.0f * static_cast<float>(i)}, {960, 82}, "");
        RankUIItem* row = mask->Object().Add<RankUIItem>();
        row->img_Mask = mask;
        // The three columns use Plain and not Label, because they show data and have no
        // localization key.
        row->text_Rank =
            w::Plain(c.e, name + "_Rank", &mask->Object(), {-360, 0}, {200, 80}, "", 44, w::kTitle);
        row->text_Name =
            w::Plain(c.e, name + "_Name", &mask->Object(), {-20, 0}, {420, 80}, "", 44);
        row->text_Score =
            w::Plain(c.e, name + "_Score", &mask->Object(), {350, 0}, {240, 80}, "", 44);
        rank->items.push_back(row);
    }
    HubButton(c, "RankClose", box, {0, -410}, {320, 100}, "hub_close", w::kGrey);
}

// Builds the yes/no dialog and the toast under one holder that carries the MessageMgr. The dialog
// covers the screen with its dim panel, while the toast is a strip that lets touches through.
void BuildMessages(Context& c) {
    engine::GameObject* holder = ui::MakeFill(c.e, "Messages", c.root);
    MessageMgr* messages = holder->Add<MessageMgr>();
    c.hub.messageMgr = messages;

    engine::GameObject* dialog =
        w::Panel(c.e, "Dialog", holder, {0, 0}, {1920, 1080}, {0, 0, 0, 0.65f});
    engine::GameObject* box = w::Panel(c.e, "DialogBox", dialog, {0, 0}, {900, 640}, w::kPanel);
    std::vector<std::string> pictures;
    for (int i = 0; i < 6; ++i)
        pictures.push_back(Art::WeaponIcon(i));
    // Order matters here: icons 0 to 5 are the weapons of the same number, 6 is the ship and 7 the
    // turret.
    pictures.push_back(Art::kShip);
    pictures.push_back(Art::kTurret);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        // The eight icons are stacked on one spot, so they are meant to be shown one at a time by
        // index.
        messages->icons.push_back(&w::Picture(c.e, "DialogIcon" + std::to_string(i), box, {0, 100},
                                              {360, 240}, pictures[i])
                                       ->Object());
    }
    messages->dialogTitle =
        w::Plain(c.e, "DialogTitle", box, {0, 260}, {840, 80}, "", 46, w::kTitle);
    messages->timeText =
        w::Plain(c.e, "DialogTime", box, {330, 100}, {120, 120}, "3", 84, w::kOrange);
    // Yes and No go through w::Button and not HubButton, so the answer reaches the MessageMgr
    // directly and doesn't pass through MainMgr::Button_Click.
    w::Button(c.e, "DialogYes", box, {180, -220}, {320, 110}, "dialog_yes", w::kGreen,
              [ref = engine::Ref<MessageMgr>(messages)] {
                  if (MessageMgr* mgr = ref.Get()) mgr->Dialog_Yes();
              });
    w::Button(c.e, "DialogNo", box, {-180, -220}, {320, 110}, "dialog_no", w::kGrey,
              [ref = engine::Ref<MessageMgr>(messages)] {
                  if (MessageMgr* mgr = ref.Get()) mgr->Dialog_No();
              });
    messages->dialog = dialog;

    engine::GameObject* toast =
        w::Panel(c.e, "Toast", holder, {0, 300}, {900, 110}, {0.02f, 0.02f, 0.05f, 0.85f});
    // Without this the toast's panel could swallow touches meant for the buttons beneath it.
    toast->Get<engine::Panel>()->raycastTarget = false;
    messages->message = w::Plain(c.e, "ToastText", toast, {0, 0}, {860, 100}, "", 46);
    messages->content = toast;
    // The holder only carries the popups; touches pass through it.
}

}  // namespace Classic::hub
