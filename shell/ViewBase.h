#pragma once
// ViewBase: the base of every panel of the shell and of the match HUD. GameUI registers a panel
// under its `type` and calls Init once; the panel then listens to GAME_RESET with its own Clear.
// Panels start hidden and are shown and hidden only through GameUI::ShowView / HideView.
//
// Overrides of Register and Clear end with the base operation (ModeView::Register begins with
// it), so GAME_RESET clears every panel. A panel destroyed with its scene drops a listener it
// still holds, so the bus never calls into a freed panel.

#include <functional>

#include "engine/core/Component.h"
#include "shell/View.h"

namespace Tarnok {

class ViewBase : public engine::ComponentOf<ViewBase> {
public:
    View type = View::MainView;

    /// Deactivates the panel's object, then Register().
    virtual void Init();
    /// Registers Clear on GAME_RESET.
    virtual void Register();
    /// Removes that listener.
    virtual void Clear();
    /// Runs `callback` if given; panels activate their object first.
    virtual void Show(std::function<void()> callback = {});
    /// Runs `callback` if given; panels deactivate their object first.
    virtual void Hide(std::function<void()> callback = {});

    /// True while Clear is registered on GAME_RESET.
    bool Registered() const { return registered_; }

    void OnDestroyed() override;

private:
    bool registered_ = false;
};

/// Activates (or deactivates) the panel's object and then runs the callback: what every panel's
/// Show and Hide end with.
void SetShown(ViewBase& view, bool shown, const std::function<void()>& callback);

}  // namespace Tarnok
