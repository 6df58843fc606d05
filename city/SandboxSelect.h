#pragma once
// SandboxSelect: one entry of the box view's lists, on its button: a unit, a placeable
// building or a weapon, free, paid with destroy score, or offered for a rewarded advert. A click
// (Selected) asks for the advert or the price when needed and then hands the entry to
// NewSandboxMgr::Update_Selected; the guide advances in every case, refusals included. The
// manager refreshes every entry's button with Update_SelectState.
//
// `once` true: the price or advert applies to every use; false: only to the first in the
// match (the flag is then dropped for the rest of the match; it is never stored).

#include <string>

#include "city/NewSandboxItem.h"
#include "city/Weapons.h"
#include "engine/core/Component.h"

namespace engine {
class Text;
class UiImage;
}  // namespace engine

namespace Tarnok {

class SandboxSelect final : public engine::ComponentOf<SandboxSelect> {
public:
    bool reward = false;
    /// Held for the entry; the rules never read it.
    bool unlocked = false;
    bool once = false;
    bool purchase = false;
    int price = 0;
    bool showName = false;
    std::string icon;
    /// The entry's name; its key in the stored unlock record and its button's object name.
    std::string name = "City";
    /// The text shown under the icon; the name when empty.
    std::string label;
    /// The unit to place (an object with a NewSandboxItem).
    engine::ObjectRef prefab;
    Weapons weapon = Weapons::Hammer;
    SandboxType type = SandboxType::Paper;
    engine::ObjectRef highlight;
    engine::ObjectRef video;
    engine::ObjectRef priceObj;
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::UiImage> img;

    /// The button's click.
    void Selected();
    /// Shows the icon, the label (or the name) when showName, the advert badge when reward, the
    /// price badge when purchase, and the highlight exactly when `select` is this entry.
    void Update_SelectState(const SandboxSelect* select);
};

}  // namespace Tarnok
