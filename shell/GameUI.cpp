/*
 * Keeps a registry of panels by view type and shows or hides them through it. Init fills the
 * registry from the listed views and subscribes to the reset message; Clear, run by that message,
 * empties both again, so panels can't be found until Init runs once more.
 */
#include "shell/GameUI.h"

#include <string>

#include "engine/base/Log.h"
#include "shell/GameMsg.h"
#include "shell/Msg.h"

namespace Tarnok {

void GameUI::Init() {
    for (const engine::Ref<ViewBase>& ref : views) {
        ViewBase* view = ref.Get();
        // The first panel listed for a type wins; later ones of that type are neither registered
        // nor initialised.
        if (view == nullptr || viewDict.contains(view->type)) continue;
        viewDict.emplace(view->type, ref);
        view->Init();
    }
    GameMsg::Register(Msg::GAME_RESET, this, &GameUI::Clear);
    registered_ = true;
}

void GameUI::Clear() {
    for (const engine::Ref<ViewBase>& ref : views) {
        ViewBase* view = ref.Get();
        if (view == nullptr) continue;
        auto found = viewDict.find(view->type);
        // The registered panel of that type is cleared, once per listing of its type.
        if (found != viewDict.end()) {
            if (ViewBase* registered = found->second.Get()) registered->Clear();
        }
    }
    viewDict.clear();
    // Safe during the reset send that called this: the bus copies its handler list before changing
    // it.
    GameMsg::Remove(Msg::GAME_RESET, this, &GameUI::Clear);
    registered_ = false;
}

ViewBase* GameUI::Find(View view) {
    GameUI* ui = Instance();
    if (ui != nullptr) {
        auto found = ui->viewDict.find(view);
        if (found != ui->viewDict.end()) {
            if (ViewBase* panel = found->second.Get()) return panel;
        }
    }
    engine::Log::Info("未找到" + std::string(ViewName(view)) + "视图!!!");
    return nullptr;
}

void GameUI::ShowView(View view, std::function<void()> callback) {
    if (ViewBase* panel = Find(view)) panel->Show(std::move(callback));
}

void GameUI::HideView(View view, std::function<void()> callback) {
    if (ViewBase* panel = Find(view)) panel->Hide(std::move(callback));
}

// The key is checked first because Remove logs a warning for a name the bus no longer holds, as
// after GameMsg::Clear.
void GameUI::OnDestroyed() {
    // See ViewBase::OnDestroyed: no handler may outlive its registry.
    if (registered_ && GameMsg::Instance().MsgDict.contains(Msg::GAME_RESET)) {
        GameMsg::Remove(Msg::GAME_RESET, this, &GameUI::Clear);
    }
    registered_ = false;
}

}  // namespace Tarnok
