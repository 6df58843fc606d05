#pragma once
// SandboxUIParent: one tab of the sandbox panel, of one ITEM_TYPE, with its entries and its
// chosen one. Opening it (its object shown) clears a choice of another kind than the one the
// gravity gun places, refreshes the entries and hands the character the tab's tool: the syringe
// for SYRINGES, nothing for OTHERS, the gravity gun for the unit tabs.

#include <vector>

#include "classic/ClassicTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Classic {

class SandboxUIItem;

class SandboxUIParent final : public engine::ComponentOf<SandboxUIParent> {
public:
    ITEM_TYPE type = ITEM_TYPE::PAPER;
    std::vector<engine::Ref<SandboxUIItem>> items;
    engine::Ref<SandboxUIItem> selection;

    void Update_Items();
    void ClearSelection();
    void OnEnabled() override;
};

}  // namespace Classic
