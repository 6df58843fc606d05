/*
 * Drives the Invade screens by switching objects on and off and by turning button names into
 * manager calls or scene loads. The Update_ methods read the manager's static state, Budget and
 * Number afresh, so they have to be called after those values change. Open_Popup keeps the panels
 * exclusive, while the message line and the result stars run on timers whose handles are kept so
 * that a newer show can cancel an older one.
 */
#include "classic/invade/InvadeCanvas.h"

#include "classic/DataMgr.h"
#include "classic/invade/InvadeGuide.h"
#include "classic/invade/InvadeMgr.h"
#include "classic/invade/InvadeUIItem.h"
#include "engine/audio/AudioPlayerComponent.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "shell/Constant.h"

namespace Classic {

namespace {

// An unset reference is skipped, so a screen may lack some of its objects.
void SetActive(const engine::ObjectRef& ref, bool on) {
    if (engine::GameObject* object = ref.Get()) object->SetActive(on);
}

}  // namespace

void InvadeCanvas::OnCreated() {
    // The first canvas stays the instance; a later one destroys itself and returns before it can
    // replace the registered one.
    if (instance && instance.Get() != this) {
        OwnerEngine().Destroy(this);
        return;
    }
    instance = engine::Ref<InvadeCanvas>(this);
}

void InvadeCanvas::OnDestroyed() {
    // A rejected duplicate must not clear the reference to the canvas still in use.
    if (instance.Get() == this) instance = {};
}

void InvadeCanvas::PlayClip(const std::optional<engine::AudioClip>& clip) {
    const int volume = DataMgr::Volume();
    engine::AudioPlayerComponent* audio = audio_Click.Get();
    // Volume is a percentage: 50 plays at 0.5, and 0 or less plays nothing.
    if (volume <= 0 || audio == nullptr || !clip) return;
    audio->Player().PlayOneShot(*clip, static_cast<float>(volume) / 100.0f);
}

void InvadeCanvas::PlaySound() {
    PlayClip(clip_Click);
}

void InvadeCanvas::Open_Popup(INVADE_POPUPS which) {
    // Panels are matched by position, so the vector's order must follow the enum; a value with no
    // matching index hides every panel.
    for (std::size_t i = 0; i < popups.size(); ++i)
        SetActive(popups[i], static_cast<int>(i) == static_cast<int>(which));
    popup = which;
    if (which == INVADE_POPUPS::RESULT) Tarnok::Constant::changeState(3);
    if (which == INVADE_POPUPS::SETTING) Tarnok::Constant::changeState(4);
}

void InvadeCanvas::ShowButtons(INVADE_TYPE side, const std::vector<int>& shown) {
    auto& list = side == INVADE_TYPE::ENEMY ? enemies : humans;
    // All buttons of the side are hidden first, so none stays visible from an earlier list;
    // ButtonOf filters out indexes beyond the list.
    for (const auto& ref : list) {
        if (InvadeUIItem* button = ref.Get()) button->Object().SetActive(false);
    }
    for (int index : shown) {
        if (InvadeUIItem* button = ButtonOf(side, index)) button->Object().SetActive(true);
    }
}

InvadeUIItem* InvadeCanvas::ButtonOf(INVADE_TYPE side, int index) const {
    const auto& list = side == INVADE_TYPE::ENEMY ? enemies : humans;
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<std::size_t>(index)].Get();
}

// Resets only what is displayed: InvadeMgr::state is left alone, so a caller leaving delete mode
// has to change it itself.
void InvadeCanvas::ResetDelete() {
    if (engine::UiImage* icon = img_Delete.Get(); icon != nullptr && !icons_Delete.empty())
        icon->picture = icons_Delete[0];
    Hide_ReadyMessage();
}

void InvadeCanvas::Show_Ready() {
    ResetDelete();
    const InvadeMgr* mgr = InvadeMgr::Instance();
    // Without a manager the human side is shown.
    const bool monsters = mgr != nullptr && mgr->sandbox_Type == INVADE_TYPE::ENEMY;
    SetActive(obj_Humans, !monsters);
    SetActive(obj_enemies, monsters);
    if (monsters)
        Update_Enemies();
    else
        Update_Humans();
    Update_Buttons();
    Update_BudgetInfo();
    Open_Popup(INVADE_POPUPS::READY);
}

void InvadeCanvas::Show_ReadyMessage(const std::string& msg, double duration) {
    message = msg;
    if (engine::Text* text = text_Message.Get()) text->text = msg;
    SetActive(obj_Message, true);
    // The previous message's timer would otherwise hide this newer text when it ran out.
    OwnerEngine().Timers().Cancel(messageTimer_);
    messageTimer_ = {};
    if (duration > 0.0) {
        messageTimer_ = OwnerEngine().Timers().After(
            duration, [this] { Hide_ReadyMessage(); }, engine::ClockKind::Real,
            engine::Ref<engine::Component>(this));
    }
}

void InvadeCanvas::Hide_ReadyMessage() {
    OwnerEngine().Timers().Cancel(messageTimer_);
    messageTimer_ = {};
    message.clear();
    SetActive(obj_Message, false);
}

void InvadeCanvas::Update_BudgetInfo() {
    if (engine::Text* text = text_Budget.Get())
        text->text =
            std::to_string(InvadeMgr::Budget) + " / " + std::to_string(InvadeMgr::Budget_Max);
    if (engine::Text* text = text_Number.Get())
        text->text =
            std::to_string(InvadeMgr::Number) + " / " + std::to_string(InvadeMgr::Number_Max);
}

void InvadeCanvas::Update_Buttons() {
    const INVADE_STATE s = InvadeMgr::state;
    // The three conditions do not overlap, so at most one of these objects is switched on, and
    // none in a state not named here.
    SetActive(obj_Delete, s == INVADE_STATE::READY || s == INVADE_STATE::DELETE);
    SetActive(obj_Pause, s == INVADE_STATE::START);
    SetActive(obj_Start, s == INVADE_STATE::PAUSE);
}

void InvadeCanvas::Update_Humans() {
    for (const auto& ref : humans) {
        if (InvadeUIItem* button = ref.Get()) button->Refresh();
    }
}

void InvadeCanvas::Update_Enemies() {
    for (const auto& ref : enemies) {
        if (InvadeUIItem* button = ref.Get()) button->Refresh();
    }
}

void InvadeCanvas::Show_Result(bool win, int stars) {
    SetActive(obj_Win, win);
    SetActive(obj_Fail, !win);
    PlayClip(win ? clip_Win : clip_Fail);
    const int level = InvadeMgr::Instance() != nullptr ? InvadeMgr::Instance()->level : 0;
    // Levels count from 0. On level 2 with 3 unlocked, 3 < 3 fails and the button is hidden; with
    // 4 unlocked it shows. On the last level it is shown regardless, because "Next" then leads to
    // the level chooser.
    SetActive(obj_Next,
              level + 1 < InvadeMgr::kLevels ? level + 1 < DataMgr::InvadeLevelUnlocks() : true);
    // Stars still pending from an earlier result are cancelled before the marks are cleared, or
    // they could light up on this one.
    for (engine::TimerHandle handle : starTimers_)
        OwnerEngine().Timers().Cancel(handle);
    starTimers_.clear();
    starsShown = 0;
    for (const auto& star : obj_Stars)
        SetActive(star, false);
    if (win) {
        for (int i = 0; i < stars && i < static_cast<int>(obj_Stars.size()); ++i) {
            // With time_Duration at 0.3 the stars appear at 0.1, 0.4 and 0.7 seconds. The loop
            // also stops at the number of star objects, which keeps the index in the callback
            // within range.
            const double at = 0.1 + static_cast<double>(i) * time_Duration;
            starTimers_.push_back(OwnerEngine().Timers().After(
                at,
                [this, i] {
                    SetActive(obj_Stars[static_cast<std::size_t>(i)], true);
                    starsShown = i + 1;
                },
                engine::ClockKind::Real, engine::Ref<engine::Component>(this)));
        }
    }
    Open_Popup(INVADE_POPUPS::RESULT);
}

void InvadeCanvas::Load(const std::string& scene) {
    // The wanted scene is stored before the switch, because the scene loaded here is "Loading" and
    // not the wanted one.
    DataMgr::NextScene = scene;
    OwnerEngine().Scenes().Load("Loading");
}

void InvadeCanvas::Button_Click(const std::string& name) {
    PlaySound();
    InvadeMgr* mgr = InvadeMgr::Instance();
    if (name == "Start") {
        if (mgr != nullptr) mgr->TryStart();
    } else if (name == "Pause") {
        if (mgr != nullptr) mgr->Game_Paused();
    } else if (name == "Resume") {
        if (mgr != nullptr) mgr->Game_Resume();
    } else if (name == "Delete") {
        // This button toggles between READY and DELETE; in other states it changes neither the
        // state nor the icon.
        if (InvadeMgr::state == INVADE_STATE::DELETE) {
            InvadeMgr::state = INVADE_STATE::READY;
            ResetDelete();
        } else if (InvadeMgr::state == INVADE_STATE::READY) {
            InvadeMgr::state = INVADE_STATE::DELETE;
            if (engine::UiImage* icon = img_Delete.Get();
                icon != nullptr && icons_Delete.size() > 1)
                icon->picture = icons_Delete[1];
            // Duration 0 sets no timer, so the notice stays until ResetDelete hides it or another
            // message replaces it.
            Show_ReadyMessage("删除模式", 0.0);
        }
        Update_Buttons();
    } else if (name == "Setting") {
        DataMgr::paused = true;
        Open_Popup(INVADE_POPUPS::SETTING);
    } else if (name == "SettingClose") {
        DataMgr::paused = false;
        // A fight, running or paused, has no panel to return to; other states go back to the ready
        // panel. DataMgr::paused is separate from INVADE_STATE::PAUSE, so closing the settings
        // does not resume a match that was paused before they opened.
        const INVADE_STATE s = InvadeMgr::state;
        Open_Popup(s == INVADE_STATE::START || s == INVADE_STATE::PAUSE ? INVADE_POPUPS::NONE
                                                                        : INVADE_POPUPS::READY);
    } else if (name == "Retry") {
        Load("Invade");
    } else if (name == "Next") {
        const int level = mgr != nullptr ? mgr->level : DataMgr::InvadeLevelIndex;
        if (level + 1 >= InvadeMgr::kLevels) {
            Load("ChooseScene");
        } else if (level + 1 < DataMgr::InvadeLevelUnlocks()) {
            DataMgr::InvadeLevelIndex = level + 1;
            Load("Invade");
        } else {
            // The log names the next level counted from 1, hence + 2: from index 3 it reports
            // level 5.
            engine::Log::Warning("InvadeCanvas: level " + std::to_string(level + 2) +
                                 " is locked; Next does nothing");
        }
    } else if (name == "Home") {
        Load("ChooseScene");
    } else if (name == "Levels") {
        DataMgr::MainView = MAIN_VIEW::INVADE;
        Load("ChooseScene");
    } else if (name == "ModeStar") {
        DataMgr::MainView = MAIN_VIEW::STAR;
        Load("ChooseScene");
    } else if (name == "ModeSandbox") {
        DataMgr::MainView = MAIN_VIEW::MAP;
        Load("ChooseScene");
    } else if (name == "ModeBattle") {
        Load("Battle");
    } else if (name == "ModeRun") {
        DataMgr::RunMapIndex = 0;
        Load("Run");
    } else {
        engine::Log::Warning("InvadeCanvas: no button '" + name + "'");
    }
}

}  // namespace Classic
