#pragma once
// ActiveChecked: runs `enabledEvent` when the object it sits on becomes active (and enabled) and
// `disabledEvent` when it stops being so, destruction included. The Burst boss puts one on each
// of its voxel parts and counts the parts still standing through them.

#include <functional>

#include "engine/core/Component.h"

namespace Tarnok {

class ActiveChecked final : public engine::ComponentOf<ActiveChecked> {
public:
    std::function<void()> enabledEvent;
    std::function<void()> disabledEvent;

    /// The object it sits on is active in the hierarchy.
    bool IsActive() const;

    void OnEnabled() override {
        if (enabledEvent) enabledEvent();
    }
    void OnDisabled() override {
        if (disabledEvent) disabledEvent();
    }
};

}  // namespace Tarnok
