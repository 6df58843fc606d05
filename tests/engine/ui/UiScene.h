#pragma once
// A small UI world for the toolkit tests: an engine, its UI on a screen of a chosen size, one
// overlay canvas and helpers that make rectangles and widgets under it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <glm/vec2.hpp>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/FrameStepper.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTestDriver.h"

namespace engine::test {

/// The component T on `object`; fails the test (and stops) when there is none.
template <class T>
T& Part(const GameObject* object) {
    T* found = object != nullptr ? object->Get<T>() : nullptr;
    if (found == nullptr) {
        ADD_FAILURE() << "missing component";
        std::abort();
    }
    return *found;
}

class UiScene {
public:
    explicit UiScene(glm::vec2 screen = {1920.0f, 1080.0f}) {
        ui.GetInput().SetScreenSize(screen);
        canvas = engine.CreateObject("Canvas");
        canvasComponent = canvas->Add<Canvas>();
    }

    /// A rectangle of `size` whose centre sits `centre` canvas units from the canvas's
    /// bottom-left corner (anchor and pivot in the middle of the canvas otherwise).
    GameObject* Box(const std::string& name, glm::vec2 centre, glm::vec2 size,
                    GameObject* parent = nullptr, bool withImage = true) {
        GameObject* object = engine.CreateObject(name, parent != nullptr ? parent : canvas);
        UiRect* rect = object->Add<UiRect>();
        rect->SetAnchor({0.0f, 0.0f});
        rect->position = centre;
        rect->size = size;
        if (withImage) object->Add<UiImage>();
        return object;
    }

    /// The screen point of a canvas point (bottom-left origin) for this canvas.
    glm::vec2 Screen(glm::vec2 canvasPoint) const {
        return canvasPoint * canvasComponent->ScaleFactor();
    }

    Engine engine{{.jobMode = JobMode::Inline}};
    FrameStepper frames{engine};
    UiSystem& ui = UiSystem::Of(engine);
    UiTestDriver driver{engine};
    GameObject* canvas = nullptr;
    Canvas* canvasComponent = nullptr;
};

}  // namespace engine::test
