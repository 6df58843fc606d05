#pragma once
// GuideRects: the eight screen controls the free-roam guide points its mask at, named as the
// guide's steps name them. The Game scene fills it; GuideMgr reads it.

#include "engine/core/Handle.h"
#include "engine/ui/UiRect.h"

namespace Classic {

struct GuideRects {
    engine::Ref<engine::UiRect> sandbox_Btn;
    engine::Ref<engine::UiRect> paper_Btn;
    engine::Ref<engine::UiRect> allies_Btn;
    engine::Ref<engine::UiRect> select_Btn;
    engine::Ref<engine::UiRect> select1_Btn;
    engine::Ref<engine::UiRect> sandbox_Close;
    engine::Ref<engine::UiRect> shoot_Btn;
    engine::Ref<engine::UiRect> weapon_Btn;
};

}  // namespace Classic
