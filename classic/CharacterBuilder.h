#pragma once
// BuildCharacter: puts the classic player into a classic scene in one call, for the scenes
// "Game", "Run", "Star" and "Battle". It makes the body ("Player": capsule controller, Character,
// Character_Movement, Character_Animation, GravyTool, Gravy_Movement, Camera_Rotation) on the
// figure kit (the human figure with the character controller of the clip library, the paper
// figure, the armour shell, the death body), the look pivot with the camera and the three aim
// points, the weapons at their places, and the templates of the projectiles and effects they fire
// (bullet, enemy bullet, ship bullet, rocket, fire projectile, fire patch, explosion, blood).
//
// Weapon places: the hub's weapons table gives the guns. In Star places 1..13 hold guns 0..12;
// elsewhere places 1..6 hold guns 0..5 and, with `sandboxTools` (the free-roam scene), place 7 the
// syringe, 8 the water gun and 9 the flamethrower. Guns flagged "rocket" in the table fire rockets;
// gun 5 carries a magazine. The scene wires the look pad, the movement stick and the jump button
// (BuildCharacter leaves Camera_Rotation::joy and Character_Movement::joy empty). It names the
// classic layers and makes projectiles pass through each other in the scene's physics.

#include <glm/vec3.hpp>
#include <vector>

#include "classic/ClassicTables.h"
#include "classic/ClassicTypes.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace game {
class FigureModels;
}

namespace Classic {

class Camera_Rotation;
class Character;

struct CharacterBuildOptions {
    GAMEMODE mode = GAMEMODE::Sandbox;
    glm::vec3 position{0.0f};
    float yawDegrees = 0.0f;
    /// Places 7..9 (syringe, water gun, flamethrower); the free-roam scene sets it.
    bool sandboxTools = false;
};

struct CharacterParts {
    Character* character = nullptr;
    Camera_Rotation* look = nullptr;
    engine::GameObject* camera = nullptr;
    /// The templates the weapons fire, for other shooters of the scene (ships, units).
    engine::GameObject* bullet = nullptr;
    engine::GameObject* enemyBullet = nullptr;
    engine::GameObject* shipBullet = nullptr;
    engine::GameObject* rocket = nullptr;
    engine::GameObject* explosion = nullptr;
    engine::GameObject* blood = nullptr;
    engine::GameObject* firePatch = nullptr;
};

/// `weapons` is the hub's weapons table (LoadClassicTables). Nothing is made, with an error
/// line, when it does not hold the 13 guns.
CharacterParts BuildCharacter(engine::Engine& e, game::FigureModels& models,
                              const std::vector<WeaponRow>& weapons,
                              const CharacterBuildOptions& options);

}  // namespace Classic
