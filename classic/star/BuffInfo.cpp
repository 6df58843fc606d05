#include "classic/star/BuffInfo.h"

namespace Classic {

namespace {

constexpr const char* kCards[BuffInfo::kCount] = {
    "随机武器",
    "角色生命上限\n提升20",
    "角色生命\n恢复50",
    "武器伤害\n提升10%",
    "武器射速\n提升10%",
    "喷气背包能量\n恢复50%",
    "角色移动速度\n提升10%",
    "召唤队友x10",
    "队友血量上限\n提升10%",
    "队友伤害\n提升10%",
};

// Buff 7 has two toasts (summoned, or the health instead); StarMgr picks the second itself.
constexpr const char* kToasts[BuffInfo::kCount] = {
    "",
    "角色生命上限提升20",
    "角色生命恢复50",
    "武器伤害提升10%",
    "武器射速提升10%",
    "喷气背包能量恢复50%",
    "移动速度提升10%",
    "已成功召唤友军",
    "队友血量提升10%",
    "队友伤害提升10%",
};

}  // namespace

const char* BuffInfo::CardText(int index) {
    return index >= 0 && index < kCount ? kCards[index] : "";
}

const char* BuffInfo::Toast(int index) {
    return index >= 0 && index < kCount ? kToasts[index] : "";
}

}  // namespace Classic
