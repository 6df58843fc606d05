/*
 * Builds one stand for each row of the match tables: a GameHolder on the root with the reward
 * data, and box meshes under it for the pedestal and the badge. Weapon rows find their model
 * through the player's item tables, while other rows show a coloured token and take their prefab
 * from the map passed in. A model or prefab that isn't found is left out and the stand is still
 * built.
 */
#include "city/scenes/CityStands.h"

#include <memory>

#include "city/CityTables.h"
#include "city/GameHolder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Colliders.h"
#include "engine/render/BoxMesh.h"
#include "engine/render/MeshView.h"
#include "engine/resources/PackagedFiles.h"
#include "game/figure/FigureModels.h"

namespace Tarnok {

namespace {

using engine::GameObject;

// Each call makes a new mesh with a new id, so two stands of the same colour don't share one.
std::shared_ptr<const engine::MeshData> Boxes(std::vector<engine::Box> boxes) {
    return std::make_shared<const engine::MeshData>(
        engine::MakeBoxMesh(boxes, engine::NewMeshId()));
}

// Stone pedestal with a coloured band: blue for weapons, green for units, amber for cars.
std::shared_ptr<const engine::MeshData> Pedestal(engine::Color band) {
    const engine::Color stone{0.78f, 0.76f, 0.72f, 1.0f};
    const engine::Color dark{0.42f, 0.42f, 0.46f, 1.0f};
    // Each box is its lowest corner, its highest corner and a colour. The band reaches 0.72
    // against the stone's 0.7, so it stands out by 0.02 instead of sharing the stone's faces.
    return Boxes({{{-0.9f, 0.0f, -0.9f}, {0.9f, 0.2f, 0.9f}, dark},
                  {{-0.7f, 0.2f, -0.7f}, {0.7f, 0.9f, 0.7f}, stone},
                  {{-0.72f, 0.55f, -0.72f}, {0.72f, 0.7f, 0.72f}, band},
                  {{-0.8f, 0.9f, -0.8f}, {0.8f, 1.0f, 0.8f}, dark}});
}

// A token for a unit or a car: a small figure of boxes in the stand's colour.
std::shared_ptr<const engine::MeshData> Token(engine::Color body, bool car) {
    // The two dark boxes reach x 0.5 where the body ends at 0.45, so the wheels show on both
    // sides.
    if (car)
        return Boxes({{{-0.45f, 0.1f, -0.8f}, {0.45f, 0.5f, 0.8f}, body},
                      {{-0.38f, 0.5f, -0.4f}, {0.38f, 0.8f, 0.4f}, {0.6f, 0.8f, 0.95f, 1}},
                      {{-0.5f, 0.0f, -0.6f}, {0.5f, 0.22f, -0.3f}, {0.1f, 0.1f, 0.12f, 1}},
                      {{-0.5f, 0.0f, 0.3f}, {0.5f, 0.22f, 0.6f}, {0.1f, 0.1f, 0.12f, 1}}});
    const engine::Color skin{0.96f, 0.78f, 0.62f, 1.0f};
    return Boxes({{{-0.18f, 0.0f, -0.1f}, {-0.04f, 0.45f, 0.1f}, {0.2f, 0.22f, 0.3f, 1}},
                  {{0.04f, 0.0f, -0.1f}, {0.18f, 0.45f, 0.1f}, {0.2f, 0.22f, 0.3f, 1}},
                  {{-0.24f, 0.45f, -0.14f}, {0.24f, 0.95f, 0.14f}, body},
                  {{-0.16f, 0.95f, -0.16f}, {0.16f, 1.25f, 0.16f}, skin}});
}

}  // namespace

std::vector<GameHolder*> BuildCityStands(
    engine::Engine& e, const MatchTables& tables,
    const std::map<std::string, engine::ObjectRef, std::less<>>& units) {
    std::vector<GameHolder*> built;
    const engine::PackagedFiles* files = e.Service<engine::PackagedFiles>();
    // Without the packaged files service weaponModels stays empty, and weapon stands then show no
    // mesh.
    game::FigureModels models = files != nullptr ? game::FigureModels(files->Root())
                                                 : game::FigureModels::FromPackagedFiles();
    std::map<std::string, std::string> weaponModels;
    if (files != nullptr) {
        const PlayerTables items = LoadPlayerTables(*files, "tables/city");
        for (const HeldItemRow& row : items.items)
            weaponModels[row.name] = row.model;
    }
    GameObject* group = e.CreateObject("Stands");
    for (const StandRow& row : tables.stands) {
        GameObject* root = e.CreateObject("Stand_" + row.name, group);
        root->SetPosition({row.position[0], row.position[1], row.position[2]});
        GameHolder* holder = root->Add<GameHolder>();
        holder->reward = row.reward;
        holder->icon = row.icon;
        holder->offset = {row.offset[0], row.offset[1], row.offset[2]};
        // Blue holds for weapons; the other branch replaces it before the pedestal is made.
        engine::Color band{0.25f, 0.55f, 0.95f, 1.0f};
        GameObject* show = e.CreateObject("Show", root);
        show->SetLocalPosition({0.0f, 1.35f, 0.0f});
        if (row.type == "Weapon") {
            holder->type = HolderType::Weapon;
            holder->weaponID = *ParseWeapons(row.weapon);
            const auto it = weaponModels.find(row.weapon);
            // The holder's type and weapon are already set, so a missing model costs only the
            // picture above the pedestal.
            if (it != weaponModels.end())
                if (auto mesh = models.Mesh(it->second, {0.5f, 0.5f, 0.5f}, 0.125f))
                    show->Add<engine::MeshView>(mesh);
            show->SetLocalScale(glm::vec3(2.0f));
        } else {
            // Any type other than "Weapon" and "Vehicle" lands here as a sandbox unit.
            const bool car = row.type == "Vehicle";
            holder->type = car ? HolderType::Vehicle : HolderType::Sandbox;
            band = car ? engine::Color{0.98f, 0.7f, 0.2f, 1.0f}
                       : engine::Color{0.3f, 0.8f, 0.4f, 1.0f};
            // Goes by the start of the unit's name: "Enemy" gives red, anything else blue. A car's
            // token doesn't use it.
            const engine::Color body = row.unit.starts_with("Enemy")
                                           ? engine::Color{0.85f, 0.25f, 0.2f, 1}
                                           : engine::Color{0.25f, 0.5f, 0.9f, 1};
            show->Add<engine::MeshView>(
                Token(car ? engine::Color{0.9f, 0.2f, 0.2f, 1} : body, car));
            // Tokens have their base at y 0, so 1.0 sets them on the pedestal's top. Weapons stay
            // at 1.35.
            show->SetLocalPosition({0.0f, 1.0f, 0.0f});
            if (const auto it = units.find(row.unit); it != units.end())
                holder->prefab = it->second;
        }
        GameObject* pedestal = e.CreateObject("Pedestal", root);
        pedestal->Add<engine::MeshView>(Pedestal(band));
        GameObject* badge = e.CreateObject("Badge", root);
        // Clears the tokens: the unit figure ends at 1.0 + 1.25 = 2.25, and the badge's lower edge
        // is at 2.9 - 0.22 = 2.68.
        badge->SetLocalPosition({0.0f, 2.9f, 0.0f});
        // A play sign: the advert's badge.
        badge->Add<engine::MeshView>(
            Boxes({{{-0.3f, -0.22f, -0.05f}, {0.3f, 0.22f, 0.05f}, {1.0f, 0.55f, 0.1f, 1.0f}},
                   {{-0.08f, -0.12f, 0.05f}, {0.12f, 0.12f, 0.09f}, {1.0f, 1.0f, 1.0f, 1.0f}}}));
        holder->showObj = engine::ObjectRef(show);
        holder->viodeObj = engine::ObjectRef(badge);
        auto* trigger = root->Add<engine::BoxCollider>();
        // Reaches from the ground to 2.4 and 1.2 to each side. The pedestal ends at 0.9, so the
        // player enters the trigger 0.3 before touching the stone.
        trigger->SetCenterAndSize({0.0f, 1.2f, 0.0f}, {2.4f, 2.4f, 2.4f});
        trigger->SetTrigger(true);
        built.push_back(holder);
    }
    // In row order; the holders belong to their stand objects, so the caller must not delete them.
    return built;
}

}  // namespace Tarnok
