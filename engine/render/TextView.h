#pragma once
// A text in the world that faces the camera (names over heads, damage numbers, signs), centred
// `offset` from its object in world axes. Rich-text colour tags and Chinese glyphs as on screen.

#include <glm/vec3.hpp>
#include <string>

#include "engine/base/Color.h"
#include "engine/render/Handle.h"
#include "engine/render/SceneView.h"

namespace engine {

class TextView final : public ComponentOf<TextView, SceneView> {
public:
    std::string text;
    float height = 0.5f;  ///< em size, world units
    Color color{1, 1, 1, 1};
    glm::vec3 offset{0.0f};
    bool richText = true;
    FontHandle font{};  ///< null: the default font

    void AppendTo(RenderFrame& frame, RenderService& service) override;
};

}  // namespace engine
