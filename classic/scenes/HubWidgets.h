#pragma once
// Widgets of the classic screens, each one call: localised labels and buttons (their label
// follows the language through a LocalizationText), pictures, panels and bars. The hub, the
// Loading scene and the modes' screens build with them. Positions are canvas units from the
// parent's centre.

#include <functional>
#include <string>

#include "engine/base/Color.h"
#include "glm/vec2.hpp"

namespace engine {
class Button;
class Engine;
class GameObject;
class Text;
class UiImage;
}  // namespace engine

namespace Classic::widgets {

inline constexpr engine::Color kBackdrop{0.07f, 0.09f, 0.20f, 1.0f};
inline constexpr engine::Color kPanel{0.12f, 0.16f, 0.34f, 0.96f};
inline constexpr engine::Color kCard{0.18f, 0.23f, 0.44f, 1.0f};
inline constexpr engine::Color kTitle{1.0f, 0.84f, 0.30f, 1.0f};
inline constexpr engine::Color kBlue{0.20f, 0.55f, 0.95f, 1.0f};
inline constexpr engine::Color kGreen{0.30f, 0.72f, 0.35f, 1.0f};
inline constexpr engine::Color kOrange{0.98f, 0.58f, 0.15f, 1.0f};
inline constexpr engine::Color kGrey{0.34f, 0.37f, 0.48f, 1.0f};
inline constexpr engine::Color kRed{0.86f, 0.30f, 0.28f, 1.0f};

/// The table's Chinese text of `key` (the authored text of a label), the key itself without one.
std::string Authored(const std::string& key);

/// A label whose text follows `key`.
engine::Text* Label(engine::Engine& e, const std::string& name, engine::GameObject* parent,
                    glm::vec2 position, glm::vec2 size, const std::string& key, float fontSize,
                    engine::Color color = {1, 1, 1, 1});
/// A label of plain text (numbers, names).
engine::Text* Plain(engine::Engine& e, const std::string& name, engine::GameObject* parent,
                    glm::vec2 position, glm::vec2 size, const std::string& text, float fontSize,
                    engine::Color color = {1, 1, 1, 1});
/// A button whose label follows `key`; `click` runs on every press.
engine::Button* Button(engine::Engine& e, const std::string& name, engine::GameObject* parent,
                       glm::vec2 position, glm::vec2 size, const std::string& key,
                       engine::Color color, std::function<void()> click);
/// Puts a LocalizationText of `key` on the label child of a button or toggle.
void Localise(engine::GameObject& control, const std::string& key);
/// Moves (and sizes, when `size` is not zero) the label child of the button `button`, and sets
/// its font size when `fontSize` > 0.
void PlaceLabel(engine::GameObject& button, glm::vec2 position, glm::vec2 size, float fontSize = 0);
/// A picture (content path) that takes no touches.
engine::UiImage* Picture(engine::Engine& e, const std::string& name, engine::GameObject* parent,
                         glm::vec2 position, glm::vec2 size, const std::string& picture,
                         engine::Color color = {1, 1, 1, 1});
/// A coloured panel.
engine::GameObject* Panel(engine::Engine& e, const std::string& name, engine::GameObject* parent,
                          glm::vec2 position, glm::vec2 size, engine::Color color);
/// A horizontal bar on a track; returns the fill image.
engine::UiImage* Bar(engine::Engine& e, const std::string& name, engine::GameObject* parent,
                     glm::vec2 position, glm::vec2 size, engine::Color color);

}  // namespace Classic::widgets
