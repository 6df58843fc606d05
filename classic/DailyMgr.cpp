/*
 * Runs the daily claim from stored progress to the cards on screen. Load reads the claim count,
 * last claim date and cycle flag, then Layout starts a new cycle if one is due and fills the
 * cards, and ShowState marks what is claimed. GetDailyReward pays out the current card, advances
 * the count and stores it. Equality of day and date is the single test for "claimed today"
 * throughout.
 */
#include "classic/DailyMgr.h"

#include <algorithm>

#include "classic/DailyItem.h"
#include "classic/DataMgr.h"
#include "classic/LocalizationText.h"
#include "classic/MainMgr.h"
#include "engine/base/DateProvider.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Classic {

std::string DailyMgr::Today(engine::Engine& e) {
    if (const engine::DateProvider* dates = e.Service<engine::DateProvider>()) {
        return dates->TodayShortDate();
    }
    return engine::SystemDateProvider().TodayShortDate();
}

bool DailyMgr::Received() {
    // A live panel answers from its own fields, whose date is the one taken at its last Load.
    if (DailyMgr* mgr = instance.Get()) return mgr->day == mgr->date;
    engine::Engine& e = *engine::Engine::Current();
    const engine::Settings* store = e.Service<engine::Settings>();
    return store != nullptr && store->GetString("DailyDay") == Today(e);
}

void DailyMgr::OnCreated() {
    instance = this;
    Load();
}

void DailyMgr::OnDisabled() {
    if (engine::Settings* store = DataMgr::Store()) store->Flush();
}

void DailyMgr::Load() {
    engine::Settings* store = DataMgr::Store();
    // Read once per Load, so the panel keeps comparing against this date until it is loaded again.
    date = Today(OwnerEngine());
    days = store != nullptr ? std::clamp(store->GetInt("DailyDays", 0), 0, 7) : 0;
    day = store != nullptr ? store->GetString("DailyDay") : std::string();
    moreDays = store != nullptr && store->GetInt("DailyMore", 0) == 1;
    // Layout goes first because it may reset days, which ShowState uses to mark the cards.
    Layout();
    ShowState();
}

const DailyRewardRow* DailyMgr::Reward(int card) const {
    for (const DailyRewardRow& row : rewards) {
        // Each card can have one row per cycle kind, and the cycle flag chooses between them.
        if (row.card == card && row.later == moreDays) return &row;
    }
    return nullptr;
}

void DailyMgr::Layout() {
    engine::Settings* store = DataMgr::Store();
    // The reset waits for the day after the seventh claim. With days at 7 and day equal to date,
    // all seven cards still show as claimed; on the next date days becomes 0 and the later-cycle
    // rows apply.
    if (days > 6 && day != date) {
        days = 0;
        if (store != nullptr) store->SetInt("DailyDays", 0);
        if (!moreDays) {
            moreDays = true;
            if (store != nullptr) store->SetInt("DailyMore", 1);
        }
    }
    int weaponIcon = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        DailyItem* item = items[i].Get();
        const DailyRewardRow* row = Reward(static_cast<int>(i));
        if (item == nullptr || row == nullptr) continue;
        std::string icon;
        // Icons are handed out in card order, not by weapon number: the first card with a weapon
        // takes weapons[0], the next weapons[1]. Cards skipped above use up no icon.
        if (row->weapon >= 0 && weaponIcon < static_cast<int>(weapons.size())) {
            icon = weapons[static_cast<std::size_t>(weaponIcon++)];
        }
        item->SetReward(row->type, row->desc, icon);
    }
}

void DailyMgr::ShowState() {
    const bool waiting = day != date;
    if (engine::GameObject* dot = dotHint.Get()) dot->SetActive(waiting);
    if (engine::Button* button = getButton.Get()) {
        button->interactable = waiting;
        // The label is found by name, so a button called "X" needs a child called "X_Text";
        // otherwise its text stays unchanged.
        if (engine::GameObject* label =
                button->Object().FindChild(button->Object().Name() + "_Text")) {
            if (LocalizationText* text = label->Get<LocalizationText>()) {
                text->key = waiting ? "daily_get" : "daily_received";
                text->Apply();
            } else if (engine::Text* plain = label->Get<engine::Text>()) {
                plain->text = waiting ? "领 取" : "已领取";
            }
        }
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        // With days at 3, cards 0, 1 and 2 show as claimed and card 3 is next.
        if (DailyItem* item = items[i].Get()) item->UpdateState(static_cast<int>(i) < days);
    }
}

void DailyMgr::GetDailyReward() {
    if (day == date) {
        // The button is not interactable once claimed; a second call the same day is refused.
        engine::Log::Warning("DailyMgr: today's reward was already claimed");
        return;
    }
    // Before the increment, days is the index of the card being claimed: after two claims it is 2,
    // the third card.
    if (const DailyRewardRow* row = days < 7 ? Reward(days) : nullptr) {
        if (row->coins > 0) DataMgr::SetReviveCoinCount(DataMgr::ReviveCoinCount() + row->coins);
        if (row->weapon >= 0) {
            DataMgr::WeaponUnlock(row->weapon);
            if (MainMgr* hub = mainMgr.Get()) hub->SetWeapon(false);
        }
        if (MainMgr* hub = mainMgr.Get()) hub->UpdateCoins();
    }
    // The claim counts even when no reward row matches, so a gap in the table does not hold up the
    // cycle.
    ++days;
    day = date;
    if (engine::Settings* store = DataMgr::Store()) {
        store->SetInt("DailyDays", days);
        store->SetString("DailyDay", day);
    }
    // The delay leaves the claimed state visible for half a second, on the real clock. The
    // callback checks its handle before touching the panel.
    OwnerEngine().Timers().After(
        kHideSeconds,
        [self = engine::Ref<DailyMgr>(this)] {
            if (DailyMgr* mgr = self.Get()) mgr->HideDailyView();
        },
        engine::ClockKind::Real, engine::Ref<engine::Component>(this));
    ShowState();
}

void DailyMgr::HideDailyView() {
    if (MainMgr* hub = mainMgr.Get()) hub->Switch_View(MAIN_VIEW::MAIN);
}

void DailyMgr::DailyUpdateTest() {
    Load();
}

void DailyMgr::DailyNextTest(const std::string& dateStr) {
    // Only the last claim date changes. A text other than today's makes the next reward claimable
    // while the claim count stays.
    if (engine::Settings* store = DataMgr::Store()) store->SetString("DailyDay", dateStr);
    Load();
}

}  // namespace Classic
