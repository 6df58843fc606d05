/*
 * Turns a View into its name by using the enumerator's number as an index into a fixed table, so
 * the table's order must follow the enum's.
 */
#include "shell/View.h"

#include <array>

namespace Tarnok {

std::string_view ViewName(View view) {
    static constexpr std::array<std::string_view, 10> kNames = {
        "LoadView", "MainView", "SettingView", "ModeView",    "PlayerView",
        "HUDView",  "BoxView",  "DeadView",    "VehicleView", "MessageView"};
    const int index = static_cast<int>(view);
    if (index < 0 || index >= static_cast<int>(kNames.size())) return "View(?)";
    return kNames[static_cast<std::size_t>(index)];
}

}  // namespace Tarnok
