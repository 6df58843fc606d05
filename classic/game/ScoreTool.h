#pragma once
// ScoreTool: a floating "+n" over a defeated enemy (Star uses it): Show writes "+" and the score
// and shows the object, Hide hides it.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Text;
}

namespace Classic {

class ScoreTool final : public engine::ComponentOf<ScoreTool> {
public:
    engine::Ref<engine::Text> scoreText;

    void Show(int score);
    void Hide();
};

}  // namespace Classic
