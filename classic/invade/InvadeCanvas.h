#pragma once
// InvadeCanvas: the Invade screens: the ready panel (the player's side unit buttons, the budget
// and unit-count labels, "Start", "Delete"), the fight controls ("Pause", "Resume", "Setting"),
// the settings panel, the result panel (win or fail, the stars, "Retry", "Next", "Home",
// "Levels" and the mode buttons) and the message line. Every button calls Button_Click(name)
// with its object's name. InvadeMgr and the unit buttons reach it through Instance().
//
// "Next" goes only to an unlocked level: it is hidden on the result when the next level is
// locked, and refused if pressed anyway.

#include <optional>
#include <string>
#include <vector>

#include "classic/invade/InvadeTypes.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TimerQueue.h"

namespace engine {
class AudioPlayerComponent;
class Text;
class UiImage;
}  // namespace engine

namespace Classic {

class InvadeUIItem;

class InvadeCanvas final : public engine::ComponentOf<InvadeCanvas> {
public:
    static InvadeCanvas* Instance() { return instance.Get(); }

    /// By INVADE_POPUPS (READY, SETTING, RESULT).
    std::vector<engine::ObjectRef> popups;
    engine::ObjectRef control;
    engine::ObjectRef obj_Humans;
    std::vector<engine::Ref<InvadeUIItem>> humans;
    engine::ObjectRef obj_enemies;
    std::vector<engine::Ref<InvadeUIItem>> enemies;
    engine::Ref<engine::Text> text_Budget;
    engine::Ref<engine::Text> text_Number;
    engine::Ref<engine::Text> text_Message;
    /// Content paths: 0 delete off, 1 delete on.
    std::vector<std::string> icons_Delete;
    engine::Ref<engine::UiImage> img_Delete;
    engine::ObjectRef obj_Message;
    engine::ObjectRef obj_Delete;
    engine::ObjectRef obj_Start;
    engine::ObjectRef obj_Pause;
    engine::ObjectRef obj_Win;
    engine::ObjectRef obj_Fail;
    engine::ObjectRef obj_Next;
    std::vector<engine::ObjectRef> obj_Stars;
    std::optional<engine::AudioClip> clip_Click;
    std::optional<engine::AudioClip> clip_Win;
    std::optional<engine::AudioClip> clip_Fail;
    engine::Ref<engine::AudioPlayerComponent> audio_Click;
    /// Seconds between two stars of the result.
    float time_Duration = 0.3f;

    // --- what the screens show, for the report -----------------------------------------------
    INVADE_POPUPS popup = INVADE_POPUPS::NONE;
    std::string message;
    /// Result stars shown so far.
    int starsShown = 0;

    void Button_Click(const std::string& name);
    void Open_Popup(INVADE_POPUPS which);
    void Show_Ready();
    /// Shows `msg`; it hides itself after `duration` real seconds, or stays when 0.
    void Show_ReadyMessage(const std::string& msg, double duration);
    void Hide_ReadyMessage();
    void Show_Result(bool win, int stars);
    void Update_BudgetInfo();
    void Update_Buttons();
    void Update_Humans();
    void Update_Enemies();
    /// The click, at Volume/100 when Volume > 0.
    void PlaySound();

    /// The level's buttons: the player's side list shown, only `shown` of it visible.
    void ShowButtons(INVADE_TYPE side, const std::vector<int>& shown);
    /// The side's button for template `index`, or null.
    InvadeUIItem* ButtonOf(INVADE_TYPE side, int index) const;
    /// Delete icon off and the message hidden (leaving delete mode).
    void ResetDelete();

    void OnCreated() override;
    void OnDestroyed() override;

private:
    void Load(const std::string& scene);
    void PlayClip(const std::optional<engine::AudioClip>& clip);

    engine::TimerHandle messageTimer_;
    std::vector<engine::TimerHandle> starTimers_;
    static inline engine::Ref<InvadeCanvas> instance;
};

}  // namespace Classic
