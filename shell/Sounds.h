/*
 * Ties each sound name to a resource path in one compile-time table. SoundMgr::Init walks kAll and
 * stores every clip it can load under its row's name, and playing a sound looks up that same text.
 * Names are compared exactly, so "click" would not find "Click".
 */
#pragma once
// The city sandbox's sound names and where their clips live in the resources. The name is both
// what callers pass to SoundMgr and the key of its clip table.

#include <array>
#include <string_view>

namespace Tarnok {

struct Sounds {
    static constexpr std::string_view Bgm = "Bgm";
    static constexpr std::string_view Click = "Click";
    static constexpr std::string_view Step = "Step";
    static constexpr std::string_view SwitchWeapon = "SwitchWeapon";
    static constexpr std::string_view WeaponHammer = "WeaponHammer";
    static constexpr std::string_view WeaponAk = "WeaponAk";
    static constexpr std::string_view WeaponStinger = "WeaponStinger";
    static constexpr std::string_view WeaponLaser = "WeaponLaser";
    static constexpr std::string_view WeaponBlock = "WeaponBlock";
    static constexpr std::string_view ItemAttack = "ItemAttack";
    static constexpr std::string_view Explosion = "Explosion";
    static constexpr std::string_view PlaceItem = "PlaceItem";
    static constexpr std::string_view AllyAttack = "AllyAttack";
    static constexpr std::string_view EnemyAttack = "EnemyAttack";
    static constexpr std::string_view BruteAttack = "BruteAttack";
    static constexpr std::string_view PaperAttack = "PaperAttack";

    // Both views refer to string literals, which last for the whole run, so an entry owns nothing.
    struct Entry {
        std::string_view name;
        std::string_view resourcePath;
    };
    // A new sound needs a row and a larger array size: too many rows fail to compile, too few
    // leave empty entries that Init also tries to load. The number in a path is not the row's
    // position: WeaponLaser is eighth but has 13.
    static constexpr std::array<Entry, 16> kAll = {{
        {Bgm, "Sounds/1背景音乐"},
        {Click, "Sounds/2点击音效"},
        {Step, "Sounds/3角色脚步声"},
        {SwitchWeapon, "Sounds/4切换武器"},
        {WeaponHammer, "Sounds/5锤子攻击"},
        {WeaponAk, "Sounds/6步枪射击"},
        {WeaponStinger, "Sounds/7火箭筒发射"},
        {WeaponLaser, "Sounds/13激光射击"},
        {WeaponBlock, "Sounds/14方块放置"},
        {ItemAttack, "Sounds/8统一攻击"},
        {Explosion, "Sounds/9爆炸"},
        {PlaceItem, "Sounds/10放置单位"},
        {AllyAttack, "Sounds/15友军攻击"},
        {EnemyAttack, "Sounds/16敌人攻击"},
        {BruteAttack, "Sounds/17巨人攻击"},
        {PaperAttack, "Sounds/18纸人攻击"},
    }};
};

}  // namespace Tarnok
