#pragma once
// GameUI: the view registry of one scene (the menu and each match scene has its own). It maps
// each View to the panel that serves it; menus, the match flow and the HUD show and hide panels
// through the static ShowView / HideView. Instance points at the current scene's registry.
//
// Init registers the panels of `views` in order, each type once (a later panel of a type already
// taken is ignored), and listens to GAME_RESET with Clear, which clears the registered panels and
// empties the registry. A view that is not registered logs "未找到" + name + "视图!!!" and the
// call does nothing (its callback does not run).

#include <functional>
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "shell/View.h"
#include "shell/ViewBase.h"

namespace Tarnok {

class GameUI final : public engine::ComponentOf<GameUI> {
public:
    /// The panels, as the scene lists them.
    std::vector<engine::Ref<ViewBase>> views;
    /// The registered panel of each type; filled by Init.
    std::map<View, engine::Ref<ViewBase>> viewDict;

    /// The current scene's registry, or null.
    static GameUI* Instance() { return instance.Get(); }

    void Init();
    /// Listener of GAME_RESET.
    void Clear();

    static void ShowView(View view, std::function<void()> callback = {});
    static void HideView(View view, std::function<void()> callback = {});

    void OnCreated() override { instance = this; }
    void OnDestroyed() override;

private:
    /// The registered panel of `view`, or null after logging that it is missing.
    static ViewBase* Find(View view);

    static inline engine::Ref<GameUI> instance;
    bool registered_ = false;
};

}  // namespace Tarnok
