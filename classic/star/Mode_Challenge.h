#pragma once
// Mode_Challenge: the challenge variant's screen elements of the Star screens: its result
// button and remaining-health label, and the weapon-progress block (the next weapon's
// silhouette and picture, the bar, the new-weapon mark). StarCanvas fills and animates them.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Text;
class UiImage;
}  // namespace engine

namespace Classic {

struct Mode_Challenge {
    engine::ObjectRef btn_Challenge;
    engine::ObjectRef obj_ResultDesc;
    engine::Ref<engine::Text> text_ResultScore;
    engine::ObjectRef weapon_New;
    engine::ObjectRef weapon_Reward;
    engine::Ref<engine::UiImage> weapon_Lock;
    engine::Ref<engine::UiImage> weapon_Fill;
    engine::Ref<engine::UiImage> weapon_Icon;
};

}  // namespace Classic
