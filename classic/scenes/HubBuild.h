#pragma once
// The hub builder's parts, shared by its files: the context every view builder takes and one
// builder per view or popup. Only the hub builder includes it.

#include <string>

#include "classic/ClassicTables.h"
#include "engine/base/Color.h"
#include "glm/vec2.hpp"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace Classic {

class MainMgr;

namespace hub {

/// Pictures of the hub under content/.
struct Art {
    static std::string WeaponIcon(int i) {
        return "UI/classic/weapon_" + std::to_string(i) + ".png";
    }
    static std::string WeaponSilhouette(int i) {
        return "UI/classic/weapon_" + std::to_string(i) + "_shadow.png";
    }
    static constexpr const char* kCoin = "UI/classic/coin.png";
    static constexpr const char* kChestClosed = "UI/classic/chest_closed.png";
    static constexpr const char* kChestOpen = "UI/classic/chest_open.png";
    static constexpr const char* kLock = "UI/classic/lock.png";
    static constexpr const char* kStarEmpty = "UI/classic/star_empty.png";
    static constexpr const char* kStarLit = "UI/classic/star_lit.png";
    static constexpr const char* kCard = "UI/classic/card.png";
    static constexpr const char* kCardClaimed = "UI/classic/card_claimed.png";
    static constexpr const char* kButton = "UI/classic/button.png";
    static constexpr const char* kButtonLocked = "UI/classic/button_locked.png";
    static constexpr const char* kShip = "UI/classic/ship.png";
    static constexpr const char* kTurret = "UI/classic/turret.png";
    static constexpr const char* kFlagZh = "UI/classic/flag_zh.png";
    static constexpr const char* kFlagEn = "UI/classic/flag_en.png";
};

struct Context {
    engine::Engine& e;
    MainMgr& hub;
    const ClassicTables& tables;
    engine::GameObject* root;
};

/// A full-screen view panel named "Hub_" + name, with its title.
engine::GameObject* MakeView(Context& c, const std::string& name, const std::string& titleKey);
/// The close button of a view, bottom left.
void CloseButton(Context& c, engine::GameObject* view, const std::string& name);
/// A hub button: its click is Button_Click(name).
engine::GameObject* HubButton(Context& c, const std::string& name, engine::GameObject* parent,
                              glm::vec2 position, glm::vec2 size, const std::string& key,
                              engine::Color color);

void BuildMainView(Context& c);
void BuildEntryView(Context& c, const std::string& view, const std::string& titleKey,
                    const std::string& closeName);
void BuildStarView(Context& c);
void BuildWeaponView(Context& c);
void BuildBattleView(Context& c);
void BuildInvadeView(Context& c);
void BuildSettingView(Context& c);
void BuildDailyView(Context& c);
void BuildCoinBar(Context& c);
void BuildRanking(Context& c);
void BuildMessages(Context& c);

}  // namespace hub
}  // namespace Classic
