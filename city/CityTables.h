#pragma once
// The city player's tables under content/tables/city/, read through the engine's table reader
// into plain rows: the player's numbers (player.json), the held items (items.json), the
// projectiles, thrown bodies, blocks and effects (projectiles.json) and the HUD controls
// (hud_controls.json). LoadPlayerTables reads all four and checks what the schema cannot (enum
// names, references between the tables, the items a rig needs); the first problem is the
// error, one line naming file, entry and field, and no rows are returned.

#include <string>
#include <vector>

#include "engine/tables/TableSchema.h"

namespace engine {
class PackagedFiles;
}

namespace Tarnok {

struct PlayerRow {
    std::string name;
    int health = 100;
    float energy = 10.0f;
    float moveSpeed = 16.0f;
    float jumpSpeed = 8.0f;
    float jetSpeed = 4.0f;
    float gravity = 10.0f;
    float rotateSpeed = 1.0f;
    float capsuleRadius = 0.4f;
    float capsuleHeight = 1.8f;
    float eyeHeight = 1.6f;
};

struct HeldItemRow {
    std::string name;  ///< a `Weapons` name: which item this is
    std::string type;  ///< Gravity, Weapon, Prop
    std::string atk = "None";
    int ammoBase = 0;
    bool cheat = false;
    float atkRange = 100.0f;
    float atkDamage = 50.0f;
    float atkTimer = 0.3f;
    float placeRange = 50.0f;
    /// Name of a projectiles.json entry: the bullet, thrown body or block the item makes.
    std::string projectile;
    std::string model;  ///< .vox under content/
    std::string icon;   ///< picture under content/
    /// Where the model sits in front of the camera (right, up, forward).
    std::vector<float> hold{0.35f, -0.3f, 0.6f};
    /// The muzzle or release point, in the item's own axes.
    std::vector<float> muzzle{0.0f, 0.05f, 0.45f};
};

struct ProjectileRow {
    std::string name;
    /// Bullet, ThrowHammer, ThrowBomb, ThrowExplosive, Block_TNT, Explosion, Portal, Marker.
    std::string kind;
    std::string bulletType = "Normal";
    float speed = 10.0f;
    float damage = 20.0f;
    float range = 10.0f;
    float destructionRadius = 1.0f;  ///< world units
    std::string destructionType = "Sphere";
    bool useRelativeVelocity = false;
    bool useObjScale = true;
    float minCollisionRelative = 1.0f;
    float radius = 0.1f;  ///< collider radius (half extent for boxes)
    float mass = 1.0f;
    float force = 20.0f;
    float life = 5.0f;
    float duration = 3.0f;  ///< effects: seconds until back to the pool
    bool sound = false;     ///< effects: plays the explosion sound
    std::string effect;     ///< an Explosion entry played on impact / blast
    std::string model;
    std::vector<float> color{1.0f, 0.8f, 0.3f, 1.0f};  ///< effects: burst start colour
    int particles = 24;
};

struct HudControlRow {
    std::string name;  ///< the operation, also the object's name
    /// joystick, look, fire, jet, button, image.
    std::string kind;
    std::vector<float> anchor{0.5f, 0.5f};
    std::vector<float> position{0.0f, 0.0f};
    std::vector<float> size{120.0f, 120.0f};
    std::string label;
    std::string icon;
    std::vector<float> color{0.1f, 0.12f, 0.16f, 0.55f};
    bool hidden = false;  ///< starts hidden (the detonator until a TNT block is placed)
};

struct PlayerTables {
    PlayerRow player;
    std::vector<HeldItemRow> items;
    std::vector<ProjectileRow> projectiles;
    std::vector<HudControlRow> hud;
    std::string error;
    explicit operator bool() const { return error.empty(); }

    const ProjectileRow* Projectile(const std::string& name) const;
};

engine::TableSchema<PlayerRow> PlayerSchema();
engine::TableSchema<HeldItemRow> HeldItemSchema();
engine::TableSchema<ProjectileRow> ProjectileSchema();
engine::TableSchema<HudControlRow> HudControlSchema();

/// Reads the four tables from `folder` (relative to content/, e.g. "tables/city").
PlayerTables LoadPlayerTables(const engine::PackagedFiles& files, const std::string& folder);

/// The HUD operations a "button" control may name.
bool IsHudButtonOperation(const std::string& name);

}  // namespace Tarnok
