/*
 * Shows short messages on an animated bar, and a reward popup that pauses the match. Register
 * hooks the two game messages and the buttons; Clear and OnDestroyed unhook the messages and stop
 * the bar. Show_Message grows the bar, a timer then calls Hide_Message, and that shrinks it;
 * StopAnimations resets the timer, tween and flag that track this cycle. Show_RewardPopup pauses
 * and remembers the stand, and both buttons lead to CloseRewardPopup, which resumes.
 */
#include "city/MessageView.h"

#include "city/GameMgr.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "shell/Constant.h"
#include "shell/GameMsg.h"
#include "shell/Msg.h"
#include "shell/SoundMgr.h"
#include "shell/Sounds.h"

namespace Tarnok {

void MessageView::Register() {
    if (!listening_) {
        GameMsg::Register(Msg::GAME_MESSAGE, this, &MessageView::Show_Message);
        GameMsg::Register(Msg::GAME_HOLDER, this, &MessageView::Show_RewardPopup);
        listening_ = true;
    }
    // Kept apart from listening_, which Clear resets: after a reset the messages are hooked again,
    // but the buttons still have their listeners and must not get a second set.
    if (!wired_) {
        wired_ = true;
        if (engine::Button* b = rewardConfirm.Get())
            b->onClick.AddListener([this] { OnClick_Confirm(); });
        if (engine::Button* b = rewardCancle.Get())
            b->onClick.AddListener([this] { OnClick_Cancel(); });
    }
    ViewBase::Register();
}

void MessageView::Clear() {
    if (listening_ && GameMsg::Instance().MsgDict.contains(Msg::GAME_MESSAGE))
        GameMsg::Remove(Msg::GAME_MESSAGE, this, &MessageView::Show_Message);
    if (listening_ && GameMsg::Instance().MsgDict.contains(Msg::GAME_HOLDER))
        GameMsg::Remove(Msg::GAME_HOLDER, this, &MessageView::Show_RewardPopup);
    listening_ = false;
    StopAnimations();
    ViewBase::Clear();
}

void MessageView::OnDestroyed() {
    if (listening_ && GameMsg::Instance().MsgDict.contains(Msg::GAME_MESSAGE))
        GameMsg::Remove(Msg::GAME_MESSAGE, this, &MessageView::Show_Message);
    if (listening_ && GameMsg::Instance().MsgDict.contains(Msg::GAME_HOLDER))
        GameMsg::Remove(Msg::GAME_HOLDER, this, &MessageView::Show_RewardPopup);
    // Clear leaves this false too, so a panel that was reset before its destruction removes
    // nothing twice.
    listening_ = false;
    StopAnimations();  // the pending hide would run on the freed bar
    ViewBase::OnDestroyed();
}

void MessageView::Show(std::function<void()> callback) {
    StopAnimations();
    if (engine::GameObject* bar = messageBar.Get()) bar->SetActive(false);
    // A leftover text would make Show_Message drop the next message if it were the same.
    if (engine::Text* text = message.Get()) text->text.clear();
    if (engine::GameObject* popup = rewardPopup.Get()) popup->SetActive(false);
    SetShown(*this, true, callback);
}

void MessageView::Hide(std::function<void()> callback) {
    StopAnimations();
    SetShown(*this, false, callback);
}

void MessageView::StopAnimations() {
    OwnerEngine().Timers().Cancel(pendingHide_);
    pendingHide_ = {};
    barTween_.Kill();
    // Reset here as well as at the end of the shrink: a shrink cut short would otherwise leave it
    // set, and Hide_Message would return at once from then on.
    hiding_ = false;
}

std::string MessageView::Shown() const {
    const engine::GameObject* bar = messageBar.Get();
    const engine::Text* text = message.Get();
    if (bar == nullptr || text == nullptr || !bar->ActiveInHierarchy()) return {};
    return text->text;
}

void MessageView::Show_Message(std::string msg) {
    engine::Text* text = message.Get();
    engine::GameObject* bar = messageBar.Get();
    if (text == nullptr || bar == nullptr) return;
    // Compares with the text held, which Hide_Message empties as the shrink begins: a repeat is
    // dropped while the bar grows or holds, and accepted again once it shrinks. An empty message
    // is dropped when no text is held.
    if (msg == text->text) return;
    StopAnimations();
    text->text = msg;
    glm::vec3 scale = bar->LocalScale();
    // A new text starts the growth from 0 even if the bar was already wide; y and z keep their
    // values.
    scale.x = 0.0f;
    bar->SetLocalScale(scale);
    bar->SetActive(true);
    barTween_ = engine::Tweens::Of(OwnerEngine())
                    .ScaleX(*bar, 1.0f, growSeconds)
                    .SetClock(engine::ClockKind::Real)
                    .OnComplete([this, msg] {
                        if (engine::Text* t = message.Get()) t->text = msg;
                        // The hold counts from the end of the growth: at the defaults the shrink
                        // starts 0.2 + 2.0 = 2.2 s after the message.
                        pendingHide_ = OwnerEngine().Timers().After(
                            holdSeconds, [this] { Hide_Message(); }, engine::ClockKind::Real,
                            engine::Ref<engine::Component>(this));
                    });
}

void MessageView::Hide_Message() {
    if (hiding_) return;
    engine::GameObject* bar = messageBar.Get();
    if (bar == nullptr) return;
    hiding_ = true;
    pendingHide_ = {};
    if (engine::Text* text = message.Get()) text->text.clear();
    barTween_ = engine::Tweens::Of(OwnerEngine())
                    .ScaleX(*bar, 0.0f, shrinkSeconds)
                    .SetClock(engine::ClockKind::Real)
                    .OnComplete([this] {
                        hiding_ = false;
                        if (engine::GameObject* b = messageBar.Get()) b->SetActive(false);
                    });
}

void MessageView::Show_RewardPopup(GameHolder* holder) {
    engine::GameObject* popup = rewardPopup.Get();
    if (holder == nullptr || popup == nullptr) {
        engine::Log::Warning("MessageView: a reward popup without a stand or a popup");
        return;
    }
    // Comes after the null checks: without a popup there would be nothing to close, and so nothing
    // here to resume the match.
    GameMgr::Game_Paused();
    holderItem = holder;
    if (engine::UiImage* image = rewardIcon.Get()) image->picture = holder->icon;
    popup->SetActive(true);
}

bool MessageView::PopupShown() const {
    const engine::GameObject* popup = rewardPopup.Get();
    return popup != nullptr && popup->ActiveInHierarchy();
}

void MessageView::OnClick_Confirm() {
    SoundMgr::Instance().PlayOneShot(Sounds::Click);
    const engine::Ref<MessageView> self(this);
    // Copied now, because holderItem is cleared when the popup closes and replaced when another
    // stand opens it.
    const engine::Ref<GameHolder> holder = holderItem;
    Constant::openVideo([self, holder] {
        MessageView* view = self.Get();
        // The popup may have been cancelled while the advert ran, and then no reward is given.
        // After two confirm clicks, the second grant likewise finds the popup closed by the first.
        if (view == nullptr || !view->PopupShown()) return;
        if (GameHolder* stand = holder.Get()) stand->GetHolderReward();
        view->CloseRewardPopup();
    });
}

void MessageView::OnClick_Cancel() {
    SoundMgr::Instance().PlayOneShot(Sounds::Click);
    CloseRewardPopup();
}

void MessageView::CloseRewardPopup() {
    // Keeps the resume tied to a popup on display, so closing it twice resumes the match once.
    // PopupShown looks at the whole hierarchy, so a popup under an inactive parent counts as
    // closed.
    if (!PopupShown()) return;
    if (engine::GameObject* popup = rewardPopup.Get()) popup->SetActive(false);
    holderItem = nullptr;
    GameMgr::Game_Resume();
}

}  // namespace Tarnok
