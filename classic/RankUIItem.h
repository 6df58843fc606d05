#pragma once
// RankUIItem: one row of the ranking panel: a tinted background, the place, the name and the
// score. RankMgr fills it from a RankingInfo.

#include "classic/RankingInfo.h"
#include "engine/base/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Text;
class UiImage;
}  // namespace engine

namespace Classic {

class RankUIItem final : public engine::ComponentOf<RankUIItem> {
public:
    engine::Ref<engine::UiImage> img_Mask;
    engine::Ref<engine::Text> text_Rank;
    engine::Ref<engine::Text> text_Name;
    engine::Ref<engine::Text> text_Score;

    void Set(const RankingInfo& info, engine::Color color);
};

}  // namespace Classic
