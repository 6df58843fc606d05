#pragma once
// UIMgr: the lab's screens. The popups (settings, tablet, adjust, tips, result, rewarded offer),
// the HUD (settings and offer buttons, the back-to-console button, the message line, the story
// box, the fusions-left text), the button handler that switches on button names, the test
// sliders, the story's typewriter and the rewarded offers. GameUIButton hands clicks here; the
// game flow calls the Show_* views; DNAMgr and the stage call Show_Message and Set_AdjustState.
//
// One per scene (Instance()); a second copy destroys itself when created. The scene fills the
// item groups; Wire() (run at start, and harmless to run again) hooks the sliders and toggles.
// The story types one character every 0.16 s of real time on a Ticker, so a line of n
// characters is whole after (n - 1) x 0.16 s within one frame at any frame rate.

#include <array>
#include <functional>
#include <string>

#include "engine/anim/ClipPlayerComponent.h"
#include "engine/core/Component.h"
#include "engine/core/Ticker.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "lab/POPUPS.h"
#include "lab/SceneInstance.h"

namespace Vesko {

class Transition;

struct HUD_Items {
    engine::ObjectRef obj_Setting;
    engine::ObjectRef obj_Rewards;
    /// The back-to-console button ("TabletPos").
    engine::ObjectRef obj_Tableted;
    engine::Ref<engine::ClipPlayerComponent> ani_Message;
    engine::Ref<engine::Text> text_Message;
    engine::Ref<engine::Text> text_Story;
    /// The box around the story text (the text's own object when empty).
    engine::ObjectRef obj_Story;
    engine::Ref<engine::Text> text_Combin;
};

struct Setting_Items {
    engine::Ref<engine::Toggle> music;
    engine::Ref<engine::Toggle> sound;
    engine::ObjectRef home;
};

struct Tablet_Items {
    /// 0: missions, 1: the five base monsters, 2: one monster.
    std::array<engine::ObjectRef, 3> views;
    engine::Ref<engine::Text> text_Desc;
    /// The stage button's label, itself a button.
    engine::Ref<engine::Button> suit_Text;
    engine::Ref<engine::Button> suit_Button;
};

struct Adjust_Items {
    /// Force, rotation, gas; 0..100.
    engine::Ref<engine::Slider> slider_1;
    engine::Ref<engine::Slider> slider_2;
    engine::Ref<engine::Slider> slider_3;
    /// The clear button's label, itself a button.
    engine::Ref<engine::Button> clear_Text;
    engine::Ref<engine::Button> clear_Button;
};

struct Result_Items {
    engine::ObjectRef obj_Succeed;
    engine::ObjectRef obj_Failed;
};

struct Rewarded_Items {
    engine::Ref<engine::Text> text_Titles;
    engine::Ref<engine::Text> text_Tips;
};

struct Rewarded_Parame {
    std::string titles;
    std::function<void()> cancel;
    std::function<void()> confirm;
};

class UIMgr final : public engine::ComponentOf<UIMgr>, public SceneInstance<UIMgr> {
public:
    static constexpr double kTypeSeconds = 0.16;
    static constexpr double kHoldSeconds = 1.0;
    static constexpr int kMaxFusions = 10;

    std::array<engine::ObjectRef, kPopupCount> popups;
    engine::Ref<Transition> transition;
    HUD_Items hud;
    Setting_Items setting;
    Tablet_Items tablet;
    Adjust_Items adjust;
    Result_Items result;
    Rewarded_Items rewarded;
    int monsterID = 1;
    Rewarded_Parame rewardedParam;

    /// Plays uiClick, then acts on the name (an unknown name is logged and ignored).
    void Button_Clicked(const std::string& name);
    /// Only "TabletPos": hides the back button, moves the console camera home, the guide advances.
    void Tablet_Button(const std::string& name);
    /// 1 force, 2 rotation, 3 gas: a value above 0 starts the test, 0 stops it.
    void AdjustTest_Changed(int index);
    void Show_Popup(POPUPS popup);
    void Show_MenuView();
    void Show_BeginView();
    void Show_GameView();
    void Show_ResultView(bool succeed);
    void Show_RewardView();
    void Show_Message(const std::string& msg);
    void Show_Storyline(const std::string& msg);
    void Hide_Storyline();
    void Set_CombinCountState(bool state);
    void Set_AdjustState(bool state);
    void Set_TabletView(int index);
    void Set_MonsterInfo(int id);
    void PlaySound();
    /// Back to the menu scene ("ChooseScene").
    void Home();

    /// The popup shown, NONE when none.
    POPUPS CurrentPopup() const;
    /// The last message shown on the message line.
    const std::string& LastMessage() const { return lastMessage_; }
    /// Stops the typing and the hold of the story.
    void StopStory();

    /// Hooks the sliders and the setting toggles (once each); shows the stored switches.
    void Wire();
    void OnCreated() override { Claim(*this); }
    void OnStart() override { Wire(); }
    void OnFrame() override;

private:
    void Offer(const std::string& titles, std::function<void()> confirm);
    void CloseAll() { Show_Popup(POPUPS::NONE); }
    void SetStoryBox(bool shown);
    engine::Routine HoldRoutine();

    std::string lastMessage_;
    // Typing: the line as code points, how many are shown, and the ticker that adds them.
    std::vector<std::string> typing_;
    std::size_t typed_ = 0;
    engine::Ticker typeTicker_{kTypeSeconds, engine::ClockKind::Real};
    double holdUntil_ = -1.0;  // real time at which the typed line hands over, or < 0
    engine::RoutineHandle delay_;
    bool wired_ = false;
};

}  // namespace Vesko
