#pragma once
// The city sandbox's panels: the key under which GameUI registers each view. No panel class
// serves LoadView (the loading screen is not a view).

#include <string_view>

namespace Tarnok {

enum class View {
    LoadView = 0,
    MainView = 1,
    SettingView = 2,
    ModeView = 3,
    PlayerView = 4,
    HUDView = 5,
    BoxView = 6,
    DeadView = 7,
    VehicleView = 8,
    MessageView = 9,
};

/// The value's name as the code spells it ("MainView"); "View(<n>)" for a value outside the table.
std::string_view ViewName(View view);

}  // namespace Tarnok
