#pragma once
// Panel: a screen's background rectangle that is shown and hidden as a whole (the views of
// the menus). It draws like a UiImage (semi-dark by default) and blocks pointers over its area;
// Show / Hide activate and deactivate its object.

#include "engine/core/GameObject.h"
#include "engine/ui/UiImage.h"

namespace engine {

class Panel final : public ComponentOf<Panel, UiImage> {
public:
    Panel() { color = {0.08f, 0.10f, 0.14f, 0.85f}; }

    void Show() { Object().SetActive(true); }
    void Hide() { Object().SetActive(false); }
    bool IsShown() const { return Object().ActiveInHierarchy(); }
};

}  // namespace engine
