#pragma once
// Mode_Rank: the ranked variant's screen elements of the Star screens: the timer block, the
// ranking animation (clips "RankingNo1", "RankingNo2", "RankingNo3", "RankingNo5"), the
// player's own row and the five rows of the result. StarCanvas fills them.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class ClipPlayerComponent;
class Text;
}  // namespace engine

namespace Classic {

class RankUIItem;

struct Mode_Rank {
    engine::ObjectRef obj_Timer;
    engine::Ref<engine::Text> text_Timer;
    engine::Ref<engine::ClipPlayerComponent> com_Animation;
    engine::Ref<RankUIItem> item;
    std::vector<engine::Ref<RankUIItem>> items;
    /// The clip last played ("" before the first result).
    std::string playedClip;
};

}  // namespace Classic
