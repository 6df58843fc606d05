#pragma once
// BoxView: the selection box of the match, opened by the player panel's box button (which
// pauses the match behind it) and closed by its close button (which resumes). Six category
// toggles (papers, enemies, allies, vehicles, buildings, weapons) switch which entry list is
// shown; each plays the click when it turns on. Showing the box sends host notice 5 and puts the
// gravity tool in the player's hand.
//
// Object names a script presses: "boxBtn" (on the player panel), "BoxCloseBtn", "togglePapers",
// "toggleEnemys", "toggleAllies", "toggleVehicles", "toggleBuildings", "toggleWeapons", and each
// entry by its name.

#include <array>

#include "engine/core/Handle.h"
#include "shell/ViewBase.h"

namespace engine {
class Button;
class Toggle;
}  // namespace engine

namespace Tarnok {

class BoxView final : public engine::ComponentOf<BoxView, ViewBase> {
public:
    static constexpr int kCategories = 6;

    engine::Ref<engine::Button> closeBtn;
    engine::Ref<engine::Toggle> togglePapers;
    engine::Ref<engine::Toggle> toggleEnemys;
    engine::Ref<engine::Toggle> toggleAllies;
    engine::Ref<engine::Toggle> toggleVehicles;
    engine::Ref<engine::Toggle> toggleBuildings;
    engine::Ref<engine::Toggle> toggleWeapons;
    /// The entry list each toggle shows, in the toggles' order.
    std::array<engine::ObjectRef, kCategories> lists;

    BoxView() { type = View::BoxView; }
    void Register() override;
    void Show(std::function<void()> callback = {}) override;
    void Hide(std::function<void()> callback = {}) override;
    void OnClick_Close();
    /// Shows the list of category `index` (the toggles' order); hides the others.
    void ShowCategory(int index);
    int ShownCategory() const { return shown_; }

private:
    engine::Toggle* ToggleAt(int index) const;
    bool wired_ = false;
    int shown_ = 0;
};

}  // namespace Tarnok
