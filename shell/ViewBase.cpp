#include "shell/ViewBase.h"

#include "engine/core/GameObject.h"
#include "shell/GameMsg.h"
#include "shell/Msg.h"

namespace Tarnok {

void ViewBase::Init() {
    Object().SetActive(false);
    Register();
}

void ViewBase::Register() {
    GameMsg::Register(Msg::GAME_RESET, this, &ViewBase::Clear);
    registered_ = true;
}

void ViewBase::Clear() {
    GameMsg::Remove(Msg::GAME_RESET, this, &ViewBase::Clear);
    registered_ = false;
}

void ViewBase::Show(std::function<void()> callback) {
    if (callback) callback();
}

void ViewBase::Hide(std::function<void()> callback) {
    if (callback) callback();
}

void ViewBase::OnDestroyed() {
    // The bus does not test its targets: a handler left behind would run on a freed panel at the
    // next GAME_RESET. After GameMsg::Clear there is no entry left to remove from.
    if (registered_ && GameMsg::Instance().MsgDict.contains(Msg::GAME_RESET)) {
        GameMsg::Remove(Msg::GAME_RESET, this, &ViewBase::Clear);
    }
    registered_ = false;
}

void SetShown(ViewBase& view, bool shown, const std::function<void()>& callback) {
    view.Object().SetActive(shown);
    if (callback) callback();
}

}  // namespace Tarnok
