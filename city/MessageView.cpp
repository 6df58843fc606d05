#include "city/MessageView.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "shell/GameMsg.h"
#include "shell/Msg.h"

namespace Tarnok {

void MessageView::Register() {
    if (!listening_) {
        GameMsg::Register(Msg::GAME_MESSAGE, this, &MessageView::Show_Message);
        listening_ = true;
    }
    ViewBase::Register();
}

void MessageView::Clear() {
    if (listening_ && GameMsg::Instance().MsgDict.contains(Msg::GAME_MESSAGE))
        GameMsg::Remove(Msg::GAME_MESSAGE, this, &MessageView::Show_Message);
    listening_ = false;
    StopAnimations();
    ViewBase::Clear();
}

void MessageView::Show(std::function<void()> callback) {
    StopAnimations();
    if (engine::GameObject* bar = messageBar.Get()) bar->SetActive(false);
    if (engine::Text* text = message.Get()) text->text.clear();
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
    if (msg == text->text) return;
    StopAnimations();
    text->text = msg;
    glm::vec3 scale = bar->LocalScale();
    scale.x = 0.0f;
    bar->SetLocalScale(scale);
    bar->SetActive(true);
    barTween_ = engine::Tweens::Of(OwnerEngine())
                    .ScaleX(*bar, 1.0f, growSeconds)
                    .SetClock(engine::ClockKind::Real)
                    .OnComplete([this, msg] {
                        if (engine::Text* t = message.Get()) t->text = msg;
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

}  // namespace Tarnok
