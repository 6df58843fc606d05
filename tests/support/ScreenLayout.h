#pragma once
// Checks of a laid-out UI, for scene tests run at several screen shapes: every active graphic
// (panel, image, text) lies on the screen, and no two active controls overlap (a control inside
// another, as a drop-down's caption, is fine). Each problem comes back as one line naming the
// objects and their screen rectangles, so a failing shape says what to move.

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiRect.h"

namespace brickfall_test_support {

/// The screen shapes a layout must hold at: 16:9, a wide phone (19.5:9) and the same upright.
struct ScreenShape {
    const char* name;
    int width;
    int height;
};
inline constexpr ScreenShape kScreenShapes[] = {
    {"16x9", 1920, 1080}, {"19.5x9", 2340, 1080}, {"9x19.5", 1080, 2340}};

/// A test name for a shape: its name with the dots a gtest name may not hold as underscores.
/// Pass as the name generator of INSTANTIATE_TEST_SUITE_P over kScreenShapes.
inline std::string ShapeTestName(const ScreenShape& shape) {
    std::string name = shape.name;
    for (char& c : name)
        if (c == '.') c = '_';
    return name;
}

inline std::string Describe(const engine::GameObject& object, const engine::UiBounds& box) {
    return object.Name() + " [" + std::to_string(static_cast<int>(box.min.x)) + "," +
           std::to_string(static_cast<int>(box.min.y)) + " .. " +
           std::to_string(static_cast<int>(box.max.x)) + "," +
           std::to_string(static_cast<int>(box.max.y)) + "]";
}

/// What is wrong with the active UI of `engine` on a screen of `screen` pixels; empty if nothing.
inline std::vector<std::string> LayoutProblems(const engine::Engine& engine, glm::vec2 screen) {
    constexpr float kSlack = 0.5f;  // rounding of the layout
    std::vector<std::string> problems;
    for (const engine::Graphic* graphic : engine.FindAll<engine::Graphic>()) {
        const engine::GameObject& object = graphic->Object();
        const engine::UiBounds box = engine::UiRect::PlacementOf(object).Screen();
        if (box.min.x < -kSlack || box.min.y < -kSlack || box.max.x > screen.x + kSlack ||
            box.max.y > screen.y + kSlack) {
            problems.push_back(Describe(object, box) + " runs off the screen");
        }
    }
    const std::vector<engine::Selectable*> controls = engine.FindAll<engine::Selectable>();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const engine::GameObject& a = controls[i]->Object();
            const engine::GameObject& b = controls[j]->Object();
            if (&a == &b || a.IsChildOf(b) || b.IsChildOf(a)) continue;
            const engine::UiBounds boxA = engine::UiRect::PlacementOf(a).Screen();
            const engine::UiBounds boxB = engine::UiRect::PlacementOf(b).Screen();
            const glm::vec2 overlap = boxA.Intersect(boxB).Size();
            if (overlap.x > kSlack && overlap.y > kSlack) {
                problems.push_back(Describe(a, boxA) + " overlaps " + Describe(b, boxB));
            }
        }
    }
    return problems;
}

}  // namespace brickfall_test_support
