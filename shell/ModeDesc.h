#pragma once
// ModeDesc: what the mode panel shows for one sandbox mode (filled in by the menu scene).

#include <string>

namespace Tarnok {

struct ModeDesc {
    std::string name;
    /// Picture path under content/ (e.g. "UI/mode_city.png").
    std::string icon;
    /// Not shown by the code.
    std::string desc;
};

}  // namespace Tarnok
