#pragma once
// GameUIButton: sits on every lab screen button (and the setting toggles). A click hands the
// button's name to UIMgr: "TabletPos" through Tablet_Button, a control marked as the home control
// through Home() (back to the menu scene), any other name through Button_Clicked. The name is
// the object's name unless `buttonName` is set.

#include <string>

#include "engine/core/Component.h"

namespace Vesko {

class GameUIButton final : public engine::ComponentOf<GameUIButton> {
public:
    enum class Route { Button, Tablet, Home };

    std::string buttonName;
    /// Tablet for "TabletPos" unless set otherwise.
    Route route = Route::Button;

    const std::string& Name() const;
    void Clicked(const std::string& name);
    /// uiClick alone.
    void PlaySound();

    /// Hooks the Button (or Toggle) on the object; once.
    void OnStart() override;

private:
    bool hooked_ = false;
};

}  // namespace Vesko
