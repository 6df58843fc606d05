#pragma once
// The Star scene builder's parts, shared by its files: the context each step takes and one
// builder per step (arena, templates, player, screens). Only the Star builder includes it.

#include <string>
#include <vector>

#include "classic/ClassicTables.h"
#include "classic/star/StarTables.h"
#include "engine/core/Handle.h"
#include "glm/vec3.hpp"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace game {
class FigureModels;
}

namespace Classic {

class Camera_Rotation;
class StarCanvas;
class StarMgr;

namespace star {

/// Pictures of the Star screens under content/.
struct Art {
    static std::string WeaponIcon(int i) {
        return "UI/classic/weapon_" + std::to_string(i) + ".png";
    }
    static std::string WeaponSilhouette(int i) {
        return "UI/classic/weapon_" + std::to_string(i) + "_shadow.png";
    }
    static std::string BuffIcon(int i) {
        return "UI/classic/star_buff_" + std::to_string(i) + ".png";
    }
};

struct Context {
    engine::Engine& e;
    const StarTables& tables;
    /// The hub's weapons table: the character's guns.
    const std::vector<WeaponRow>& weapons;
    game::FigureModels& models;
    StarMgr* mgr = nullptr;
    StarCanvas* canvas = nullptr;
    engine::GameObject* player = nullptr;
    /// The player's look rig, which the look pad drives.
    Camera_Rotation* look = nullptr;
};

/// Ground, shelters with roofs, the navigation mesh, the spawn and fallback points, light.
void BuildArena(Context& c);
/// The enemy, boss and ally templates and their bullet.
void BuildTemplates(Context& c);
/// The player character, its camera and its StarPlayer.
void BuildPlayer(Context& c);
/// The canvas: HUD and controls (the stick, look pad, fire and jump buttons wired to the
/// player), the five popups, the toast and dialog.
void BuildScreens(Context& c);

}  // namespace star
}  // namespace Classic
