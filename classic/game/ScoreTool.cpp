/*
 * Fills the label before switching the object on, so 50 appears as "+50"; without a text the
 * object still shows.
 */
#include "classic/game/ScoreTool.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace Classic {

void ScoreTool::Show(int score) {
    if (engine::Text* text = scoreText.Get())
        text->text = std::string(1, '+').append(std::to_string(score));
    Object().SetActive(true);
}

void ScoreTool::Hide() {
    Object().SetActive(false);
}

}  // namespace Classic
