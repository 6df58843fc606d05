#pragma once
// MessageView: the message bar of the match. Every GAME_MESSAGE shows its text on a bar that
// grows from nothing along x over 0.2 s (real time) and, 2 s after it has grown, shrinks back over
// 0.15 s and hides. The same text while it is on display is dropped, so repeated refusals do not
// restart the bar; another text cancels a pending hide and takes the bar over. Players' refusals
// ("当前武器弹药不足", "室内空间无法放置", ...) reach the screen this way.
//
// The reward popup of the pickup stands: GAME_HOLDER with a stand pauses the match and shows the
// stand's picture; confirm asks for a rewarded advert and, once granted, the stand gives its
// reward and the popup closes; cancel closes it. Closing hides it and resumes the match. The
// advert's callback holds handles to the panel and the stand, so a grant after the scene changed
// (or the stand went) does nothing.

#include <string>

#include "city/GameHolder.h"
#include "engine/core/Handle.h"
#include "engine/core/TimerQueue.h"
#include "engine/tween/Tweens.h"
#include "shell/ViewBase.h"

namespace engine {
class Button;
class Text;
class UiImage;
}  // namespace engine

namespace Tarnok {

class MessageView final : public engine::ComponentOf<MessageView, ViewBase> {
public:
    /// The node scaled in x; hidden while no message shows.
    engine::ObjectRef messageBar;
    engine::Ref<engine::Text> message;
    engine::ObjectRef rewardPopup;
    engine::Ref<engine::UiImage> rewardIcon;
    engine::Ref<engine::Button> rewardConfirm;
    engine::Ref<engine::Button> rewardCancle;
    /// The stand the popup asks for.
    engine::Ref<GameHolder> holderItem;
    /// Seconds: the bar's growth, its hold once grown, its shrink.
    double growSeconds = 0.2;
    double holdSeconds = 2.0;
    double shrinkSeconds = 0.15;

    MessageView() { type = View::MessageView; }
    void Register() override;
    void Clear() override;
    /// Destroyed without a reset (its scene replaced straight away), the bar removes its
    /// listeners too.
    void OnDestroyed() override;
    /// Hides the bar and the popup, then shows the panel.
    void Show(std::function<void()> callback = {}) override;
    void Hide(std::function<void()> callback = {}) override;

    /// Listener of GAME_MESSAGE.
    void Show_Message(std::string msg);
    void Hide_Message();
    /// Listener of GAME_HOLDER: pauses the match and shows the popup for `holder`.
    void Show_RewardPopup(GameHolder* holder);
    void OnClick_Confirm();
    void OnClick_Cancel();
    /// Hides the popup and resumes the match.
    void CloseRewardPopup();
    bool PopupShown() const;

    /// The text on display; empty while the bar is hidden.
    std::string Shown() const;

private:
    void StopAnimations();
    engine::TimerHandle pendingHide_;
    engine::Tween barTween_;
    bool hiding_ = false;
    bool listening_ = false;
    bool wired_ = false;
};

}  // namespace Tarnok
