#pragma once
// DailyItem: one card of the seven-day reward panel: a background in its normal or claimed
// look, a coin and a weapon marker (with the weapon's icon) and the reward's text. DailyMgr sets
// each card's reward and state.

#include <string>

#include "engine/base/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Text;
class UiImage;
}  // namespace engine

namespace Classic {

class DailyItem final : public engine::ComponentOf<DailyItem> {
public:
    engine::Ref<engine::UiImage> img_Com;
    /// The two looks of the background: content paths of the card pictures.
    std::string img_Normal;
    std::string img_Disabled;
    engine::ObjectRef obj_Coin;
    engine::ObjectRef obj_Weapon;
    engine::Ref<engine::Text> text_Desc;

    /// type 0 coins, 1 weapon, 2 both; `desc` is the "My/lang" key of the text; a non-empty
    /// `icon` becomes the weapon marker's picture.
    void SetReward(int type, const std::string& desc, const std::string& icon);
    void UpdateState(bool disabled);
    bool Claimed() const { return claimed_; }

private:
    bool claimed_ = false;
};

}  // namespace Classic
