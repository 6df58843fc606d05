/*
 * Copies one leaderboard entry into the widgets of its row, turning the numbers into text; a
 * widget that is not set is skipped.
 */
#include "classic/RankUIItem.h"

#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace Classic {

void RankUIItem::Set(const RankingInfo& info, engine::Color color) {
    if (engine::UiImage* mask = img_Mask.Get()) mask->color = color;
    if (engine::Text* text = text_Rank.Get()) text->text = std::to_string(info.ranking);
    if (engine::Text* text = text_Name.Get()) text->text = info.name;
    if (engine::Text* text = text_Score.Get()) text->text = std::to_string(info.score);
}

}  // namespace Classic
