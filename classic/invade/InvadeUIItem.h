#pragma once
// InvadeUIItem: one unit button of the Invade ready screen. `index` is its template number (and
// its place in its side's button list); `price` is what placing one charges, equal to the unit's
// own price, which deleting refunds (the data test checks both). Its button calls Selected().

#include "classic/invade/InvadeTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Text;
}

namespace Classic {

class InvadeUIItem final : public engine::ComponentOf<InvadeUIItem> {
public:
    INVADE_TYPE side = INVADE_TYPE::HUMAN;
    int index = 0;
    int price = 10;
    engine::Ref<engine::Text> text_Price;
    engine::ObjectRef obj_Selected;

    /// Click sound; leaves delete mode; makes this the chosen unit; during the guide, tip 1.
    void Selected();
    /// Shows the selection mark when this is the chosen unit.
    void Refresh();
};

}  // namespace Classic
