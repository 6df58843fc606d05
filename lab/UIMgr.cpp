/*
 * Turns the lab's button names and slider moves into calls on the managers, and switches the
 * popups, tablet pages and HUD parts that answer them. Button_Clicked is the main entry, and the
 * setting toggles are routed through it too. Rewards are first stored as an offer and granted
 * after a video, guarded by offerOpen_. Story lines are typed from OnFrame by a ticker, then held
 * for a while before GameMgr is asked for the next step.
 */
#include "lab/UIMgr.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "lab/DNAMgr.h"
#include "lab/GameMgr.h"
#include "lab/GuideMgr.h"
#include "lab/LabCalls.h"
#include "lab/MissionMgr.h"
#include "lab/MonsterMgr.h"
#include "lab/PlayerCamera.h"
#include "lab/ProjectorItem.h"
#include "lab/SoundMgr.h"
#include "lab/SuitMgr.h"
#include "shell/Constant.h"

namespace Vesko {

namespace {
// UTF-8 code points of a line, so the typing shows whole Chinese characters.
std::vector<std::string> CodePoints(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length: 0x41 is below 0x80, so 1 byte; 0xC3 >> 5 is 0x6, so 2;
        // 0xE8 >> 4 is 0xE, so 3; the rest count as 4.
        std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : 4;
        // A sequence cut off at the end of the text yields the bytes that are left.
        length = std::min(length, text.size() - i);
        out.push_back(text.substr(i, length));
        i += length;
    }
    return out;
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get()) t->text = value;
}

void SetTextShown(const engine::Ref<engine::Text>& text, bool shown) {
    if (engine::Text* t = text.Get()) t->Object().SetActive(shown);
}

ProjectorItem* Stage() {
    GameMgr* game = GameMgr::Instance();
    return game != nullptr ? game->projector.Get() : nullptr;
}
}  // namespace

void UIMgr::Wire() {
    // A second pass would add the listeners again, and one slider move or toggle would then be
    // handled twice.
    if (wired_) return;
    wired_ = true;
    const std::array<engine::Slider*, 3> sliders = {adjust.slider_1.Get(), adjust.slider_2.Get(),
                                                    adjust.slider_3.Get()};
    for (std::size_t i = 0; i < sliders.size(); ++i) {
        if (sliders[i] == nullptr) continue;
        // AdjustTest_Changed compares against this upper end of 100 for its guide step, so the two
        // must change together.
        sliders[i]->SetRange(0.0f, 100.0f);
        const int index = static_cast<int>(i) + 1;
        sliders[i]->onValueChanged.AddListener([this, index](float) { AdjustTest_Changed(index); });
    }
    if (engine::Toggle* music = setting.music.Get()) {
        // The new value is ignored here because Button_Clicked reads the toggle itself.
        music->onValueChanged.AddListener([this](bool) { Button_Clicked("Music"); });
    }
    if (engine::Toggle* effects = setting.sound.Get()) {
        effects->onValueChanged.AddListener([this](bool) { Button_Clicked("Sound"); });
    }
}

// The toggles take the stored switches without notifying. A notification would reach the listeners
// added by Wire, play a click and write the setting back.
void UIMgr::OnStart() {
    Wire();
    if (SoundMgr* sound = SoundMgr::Instance()) {
        if (engine::Toggle* music = setting.music.Get())
            music->SetIsOnWithoutNotify(sound->Music());
        if (engine::Toggle* effects = setting.sound.Get())
            effects->SetIsOnWithoutNotify(sound->Sound());
    }
}

void UIMgr::PlaySound() {
    SoundMgr::OneShot("uiClick");
}

// Nothing is granted here. The confirm action waits in rewardedParam until RewardConfirm has shown
// its video, and a new offer overwrites the one before it.
void UIMgr::Offer(const std::string& titles, std::function<void()> confirm) {
    rewardedParam.titles = titles;
    rewardedParam.cancel = [this] { CloseAll(); };
    rewardedParam.confirm = std::move(confirm);
    offerOpen_ = true;
    Show_RewardView();
}

// The click sounds before the name is examined, so ignored and unknown names are heard too. Names
// are matched exactly and case-sensitively, and one that fits no branch ends in the warning at the
// bottom.
void UIMgr::Button_Clicked(const std::string& name) {
    PlaySound();
    GameMgr* game = GameMgr::Instance();
    if (name == "Begin") {
        if (game != nullptr) game->Game_Begin();
        calls::SetShown(hud.obj_Setting, true);
    } else if (name == "Home") {
        if (game != nullptr) game->Game_Menu();
    } else if (name == "Setting") {
        // The home button makes no sense in the menu itself, so it is hidden there.
        calls::SetShown(setting.home, !GameMgr::CompareState(GAMESTATE::MENU));
        Show_Popup(POPUPS::SETTING);
    } else if (name == "SettingHide" || name == "TabletHide" || name == "TipsHide") {
        CloseAll();
    } else if (name == "Music" || name == "Sound") {
        SoundMgr* sound = SoundMgr::Instance();
        const engine::Toggle* toggle = name == "Music" ? setting.music.Get() : setting.sound.Get();
        if (sound != nullptr && toggle != nullptr) {
            if (name == "Music")
                sound->SetMusic(toggle->IsOn());
            else
                sound->SetSound(toggle->IsOn());
        }
    } else if (name == "Tablet") {
        // The page is chosen before the popup opens, so the tablet does not appear on the page
        // left from last time. Show_Popup reports no shell state for TABLET, which leaves the
        // page's own state in force.
        Set_TabletView(0);
        Show_Popup(POPUPS::TABLET);
        GuideMgr::Advance(1);
    } else if (name == "MonsterList") {
        Set_TabletView(1);
        GuideMgr::Advance(2);
    } else if (name == "MonsterListHide") {
        Set_TabletView(0);
    } else if (name.size() == 8 && name.starts_with("Monster") && name[7] >= '1' &&
               name[7] <= '5') {
        // The digit becomes the id: "Monster3" gives '3' - '0' = 3. The size test in the condition
        // comes first, so name[7] exists when it is read.
        Set_MonsterInfo(name[7] - '0');
        Set_TabletView(2);
        if (name[7] == '1') GuideMgr::Advance(3);
    } else if (name == "MonsterHide") {
        Set_TabletView(1);
    } else if (name == "MonsterSuit") {
        // Set_MonsterInfo locks the button according to the state at the time the page was filled;
        // this check covers a state that has changed since.
        if (!GameMgr::CompareState(GAMESTATE::GAME)) {
            engine::Log::Warning("UIMgr: MonsterSuit outside a game's console is ignored");
            return;
        }
        CloseAll();
        if (SuitMgr* suit = SuitMgr::Instance()) suit->Monster_Suit(monsterID);
        GuideMgr::Advance(4);
    } else if (name == "Adjust") {
        Show_Popup(POPUPS::ADJUST);
        GuideMgr::Advance(13);
    } else if (name == "AdjustHide") {
        CloseAll();
        GuideMgr::Advance(15);
    } else if (name == "ClearMonster") {
        if (SuitMgr* suit = SuitMgr::Instance()) suit->Clear_Suits();
        CloseAll();
        Set_AdjustState(false);
    } else if (name == "StoryNext") {
        // Drops the pending hold as well, otherwise OnFrame would call Game_Story a second time
        // for the same line.
        StopStory();
        if (game != nullptr) game->Game_Story();
    } else if (name == "Retry") {
        if (game != nullptr) game->Game_Restart();
    } else if (name == "TipsReward") {
        Offer("是否获得任务提示?", [this] {
            if (const MissionMgr* missions = MissionMgr::Instance())
                SetText(rewarded.text_Tips, missions->GetMissionTips());
            // Show_Popup hides the offer while it shows the tips, so no CloseAll is needed here.
            Show_Popup(POPUPS::TIPS);
        });
    } else if (name == "RefreshReward") {
        Offer("是否刷新当前任务?", [this] {
            if (MissionMgr* missions = MissionMgr::Instance()) missions->RefreshMissions();
            Show_Message("已刷新当前任务列表");
            CloseAll();
        });
    } else if (name == "CombinReward") {
        Offer("是否增加3次试验合成次数?", [this] {
            // The clamp can cut the gift short: at kMaxFusions - 1 the count rises by 1, not by 3.
            if (DNAMgr* dna = DNAMgr::Instance())
                dna->combinCount = std::clamp(dna->combinCount + 3, 0, kMaxFusions);
            Show_Message("获得额外3次合成次数");
            CloseAll();
        });
    } else if (name == "RewardConfirm") {
        if (!offerOpen_) {
            engine::Log::Warning("UIMgr: RewardConfirm without an open offer is ignored");
            return;
        }
        // One grant per offer: the callback closes the offer before it runs, so a second
        // confirm (or a second grant of the same advert) finds nothing to run.
        Tarnok::Constant::openVideo([this] {
            // Checked again because the offer may have been cancelled while the video was open.
            if (!offerOpen_) return;
            offerOpen_ = false;
            if (rewardedParam.confirm) rewardedParam.confirm();
        });
    } else if (name == "RewardCancel") {
        offerOpen_ = false;
        if (rewardedParam.cancel) rewardedParam.cancel();
    } else if (name == "ReviveReward") {
        // This reward has no offer behind it. The lambda captures nothing and looks GameMgr up
        // when the video reports back, so it does not depend on this object still existing.
        Tarnok::Constant::openVideo([] {
            if (GameMgr* g = GameMgr::Instance()) g->Game_Revive();
        });
    } else {
        engine::Log::Warning("UIMgr: unknown button '" + name + "'");
    }
}

// Unlike Button_Clicked, this refuses an unknown name before the click sound.
void UIMgr::Tablet_Button(const std::string& name) {
    if (name != "TabletPos") {
        engine::Log::Warning("UIMgr: unknown tablet button '" + name + "'");
        return;
    }
    PlaySound();
    calls::SetShown(hud.obj_Tableted, false);
    GameMgr* game = GameMgr::Instance();
    if (PlayerCamera* console = game != nullptr ? game->playerCamera.Get() : nullptr)
        console->Movement({});
    GuideMgr::Advance(10);
}

// Runs on slider changes with an index from 1 to 3. The stage is told only whether its test should
// run: a value above 0 starts it and 0 stops it.
void UIMgr::AdjustTest_Changed(int index) {
    ProjectorItem* stage = Stage();
    if (stage == nullptr) return;
    // A slider that is not there reads as 0 and so stops its test.
    auto value = [](const engine::Ref<engine::Slider>& slider) {
        const engine::Slider* s = slider.Get();
        return s != nullptr ? s->Value() : 0.0f;
    };
    switch (index) {
        case 1:
            stage->Force_Test(value(adjust.slider_1) > 0.0f);
            break;
        case 2:
            stage->Rotation_Test(value(adjust.slider_2) > 0.0f);
            break;
        case 3:
            stage->Gas_Test(value(adjust.slider_3) > 0.0f);
            if (value(adjust.slider_3) >= 100.0f) GuideMgr::Advance(14);
            break;
        default:
            engine::Log::Warning("UIMgr: no test slider " + std::to_string(index));
            break;
    }
}

void UIMgr::Show_Popup(POPUPS popup) {
    const int shown = static_cast<int>(popup);
    // A value equal to kPopupCount is accepted: it matches no index in the loop below, so all
    // popups are hidden. Values beyond either end are logged and become NONE.
    if (shown < 0 || shown > kPopupCount) {
        engine::Log::Warning("UIMgr: no popup " + std::to_string(shown));
        popup = POPUPS::NONE;
    }
    // Showing and hiding in one pass keeps at most one popup visible.
    for (int i = 0; i < kPopupCount; ++i)
        calls::SetShown(popups[static_cast<std::size_t>(i)], i == static_cast<int>(popup));
    current_ = popup;
    switch (popup) {
        case POPUPS::SETTING:
            Tarnok::Constant::changeState(4);
            break;
        case POPUPS::ADJUST:
            Tarnok::Constant::changeState(8);
            break;
        case POPUPS::RESULT:
            Tarnok::Constant::changeState(3);
            break;
        case POPUPS::REWARDED:
            Tarnok::Constant::changeState(9);
            break;
        default:
            break;
    }
}

// A bad index leaves the current page alone. Pages 0, 1 and 2 report shell states 5, 6 and 7.
void UIMgr::Set_TabletView(int index) {
    if (index < 0 || index > 2) {
        engine::Log::Warning("UIMgr: no tablet page " + std::to_string(index));
        return;
    }
    for (int i = 0; i < 3; ++i)
        calls::SetShown(tablet.views[static_cast<std::size_t>(i)], i == index);
    tabletPage_ = index;
    Tarnok::Constant::changeState(5 + index);
}

// Without a box object the text's own object is switched instead, so the line can still be shown
// and hidden.
void UIMgr::SetStoryBox(bool shown) {
    if (hud.obj_Story.Get() != nullptr)
        calls::SetShown(hud.obj_Story, shown);
    else
        SetTextShown(hud.text_Story, shown);
}

void UIMgr::Show_MenuView() {
    SetStoryBox(false);
    CloseAll();
    SetTextShown(hud.text_Combin, false);
    calls::SetShown(hud.obj_Rewards, false);
    calls::SetShown(hud.obj_Setting, false);
    Tarnok::Constant::changeState(1);
}

// Unlike the menu and game views, this one neither closes popups nor reports a shell state.
void UIMgr::Show_BeginView() {
    SetStoryBox(false);
    SetTextShown(hud.text_Combin, false);
    calls::SetShown(hud.obj_Rewards, false);
    calls::SetShown(hud.obj_Setting, false);
}

void UIMgr::Show_GameView() {
    SetStoryBox(false);
    Set_AdjustState(false);
    CloseAll();
    SetTextShown(hud.text_Combin, false);
    calls::SetShown(hud.obj_Rewards, true);
    calls::SetShown(hud.obj_Setting, true);
    Tarnok::Constant::changeState(2);
}

void UIMgr::Show_ResultView(bool succeed) {
    // Both halves are set before the popup opens, so the previous result is not seen.
    calls::SetShown(result.obj_Succeed, succeed);
    calls::SetShown(result.obj_Failed, !succeed);
    SetTextShown(hud.text_Combin, false);
    Show_Popup(POPUPS::RESULT);
}

void UIMgr::Show_RewardView() {
    SetText(rewarded.text_Titles, rewardedParam.titles);
    Show_Popup(POPUPS::REWARDED);
}

void UIMgr::Show_Message(const std::string& msg) {
    lastMessage_ = msg;
    SetText(hud.text_Message, msg);
    if (engine::ClipPlayerComponent* clip = hud.ani_Message.Get()) {
        // The object is activated before its clip is started, since it may have been inactive
        // until now.
        clip->Object().SetActive(true);
        clip->Play(0);
    }
}

// Ends typing and the hold; -1 means no hold, as OnFrame acts on values from 0 up. The text on
// screen and game->StoryLine stay as they are.
void UIMgr::StopStory() {
    typing_.clear();
    typed_ = 0;
    typeTicker_.Stop();
    holdUntil_ = -1.0;
}

void UIMgr::Show_Storyline(const std::string& msg) {
    GameMgr* game = GameMgr::Instance();
    const double now = OwnerEngine().Time().RealTime();
    // A set StoryLine flag means a line has been started by typing, so this call prints its text
    // whole and goes straight to the hold. Clearing the flag makes the next call type again.
    if (game != nullptr && game->StoryLine) {
        game->StoryLine = false;
        StopStory();
        SetText(hud.text_Story, msg);
        holdUntil_ = now + kHoldSeconds;
        return;
    }
    // Emptied before the box appears, so the previous line does not flash up.
    SetText(hud.text_Story, "");
    SetStoryBox(true);
    StopStory();
    if (game != nullptr) game->StoryLine = true;
    typing_ = CodePoints(msg);
    // An empty line still gets a hold, because the end of the hold is what moves the story on.
    if (typing_.empty()) {
        holdUntil_ = now + kHoldSeconds;
        return;
    }
    // The first character at once, then one per tick of 0.16 s.
    typed_ = 1;
    SetText(hud.text_Story, typing_[0]);
    // A single character is complete already. OnFrame sets the hold only after adding a character,
    // so starting the ticker here would leave the story waiting for good.
    if (typed_ == typing_.size()) {
        holdUntil_ = now + kHoldSeconds;
        return;
    }
    typeTicker_.Start(OwnerEngine().Time());
}

void UIMgr::Hide_Storyline() {
    SetText(hud.text_Story, "");
    SetStoryBox(false);
}

void UIMgr::OnFrame() {
    const engine::Clocks& time = OwnerEngine().Time();
    if (typeTicker_.IsRunning()) {
        // A slow frame can owe several characters: 0.5 s after the start, three ticks of 0.16 s
        // are due and three are added at once.
        const int due = typeTicker_.Due(time);
        if (due > 0 && typed_ < typing_.size()) {
            engine::Text* story = hud.text_Story.Get();
            for (int i = 0; i < due && typed_ < typing_.size(); ++i, ++typed_)
                if (story != nullptr) story->text += typing_[typed_];
            // The first character needed no tick, so the last one belongs to tick typed_ - 1: a
            // line of five ends on tick 4, 0.64 s after the start.
            if (typed_ == typing_.size()) {
                // Measured from the tick that showed the last character, not from this frame.
                holdUntil_ =
                    typeTicker_.TickTime(static_cast<std::int64_t>(typed_) - 1) + kHoldSeconds;
                typeTicker_.Stop();
            }
        }
    }
    // The small tolerance lets a frame that falls short of the deadline by rounding alone still
    // count.
    if (holdUntil_ >= 0.0 && time.RealTime() + 1e-6 >= holdUntil_) {
        // Cleared before the call, so a new hold set during Game_Story is not wiped afterwards.
        holdUntil_ = -1.0;
        if (GameMgr* game = GameMgr::Instance()) game->Game_Story();
    }
}

void UIMgr::Set_CombinCountState(bool state) {
    // The count is written only when the text is being shown, so a fusion count changed later
    // needs another call with true. Without a DNAMgr it reads 0.
    if (state) {
        const DNAMgr* dna = DNAMgr::Instance();
        SetText(hud.text_Combin,
                "剩余试验次数：" + std::to_string(dna != nullptr ? dna->combinCount : 0));
    }
    SetTextShown(hud.text_Combin, state);
}

void UIMgr::Set_AdjustState(bool state) {
    for (const auto* ref : {&adjust.slider_1, &adjust.slider_2, &adjust.slider_3}) {
        if (engine::Slider* slider = ref->Get()) {
            // The value returns to 0 on unlocking as well as on locking, so tests begin from zero
            // either way.
            slider->SetValue(0.0f);
            slider->interactable = state;
        }
    }
    if (engine::Button* clear = adjust.clear_Button.Get()) clear->interactable = state;
    // The label runs opposite to the button: while locked it is enabled but not interactable, and
    // once unlocked it is disabled.
    if (engine::Button* label = adjust.clear_Text.Get()) {
        label->SetEnabled(!state);
        label->interactable = state;
    }
}

void UIMgr::Set_MonsterInfo(int id) {
    // Kept for the later "MonsterSuit" click, which passes this id to SuitMgr.
    monsterID = id;
    const MonsterMgr* monsters = MonsterMgr::Instance();
    SetText(tablet.text_Desc, monsters != nullptr ? monsters->Get_MonsterDesc(id) : "");
    const bool inGame = GameMgr::CompareState(GAMESTATE::GAME);
    if (engine::Button* button = tablet.suit_Button.Get()) button->interactable = inGame;
    if (engine::Button* label = tablet.suit_Text.Get()) {
        label->interactable = inGame;
        label->SetEnabled(!inGame);
    }
}

void UIMgr::Home() {
    OwnerEngine().Scenes().Load("ChooseScene");
}

POPUPS UIMgr::CurrentPopup() const {
    return current_;
}

}  // namespace Vesko
