#pragma once
// Mode_Endless: the endless variant's screen elements of the Star screens: its result buttons,
// the level label, the three buff cards with their actions and the buff pictures, and the
// result's score, coin and best-rank blocks. StarCanvas fills them.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Text;
class UiImage;
}  // namespace engine

namespace Classic {

struct Mode_Endless {
    engine::ObjectRef btn_Home;
    engine::ObjectRef btn_Result;
    engine::ObjectRef btn_Endless;
    engine::Ref<engine::Text> text_LvInfo;
    engine::Ref<engine::Text> text_BuffInfo;
    std::vector<engine::Ref<engine::Text>> text_Buffs;    // cards 1..3
    std::vector<engine::Ref<engine::UiImage>> img_Buffs;  // cards 1..3
    std::function<void()> act_Buff1;
    std::function<void()> act_Buff2;
    std::function<void()> act_Buff3;
    /// One picture per buff number 0..9 (content paths).
    std::vector<std::string> buff_Icons;
    engine::ObjectRef obj_ResultDesc;
    engine::Ref<engine::Text> text_ResultScore;
    engine::ObjectRef obj_Reward;
    engine::Ref<engine::Text> text_Reward;
    engine::ObjectRef obj_Ranking;
    engine::Ref<engine::Text> text_Ranking;
};

}  // namespace Classic
