#pragma once
// A small city for the player's tests: flat ground tagged "ground" (layer 9) with a navigation
// mesh, optionally one destructible voxel building (layer 12) with a destroy score stand-in, a
// canvas, and the player rig built from the committed tables. The engine holds jobs to the next
// frame; sound, settings and files are the in-memory and recording kinds. The fixture records
// what the player's notices said.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "city/GravityMoveState.h"
#include "city/NewWeapon.h"
#include "city/Player.h"
#include "city/PlayerController.h"
#include "city/PlayerRig.h"
#include "engine/audio/EngineAudio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameStepper.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/nav/NavService.h"
#include "engine/physics/Colliders.h"
#include "engine/render/MeshView.h"
#include "engine/resources/PackagedFiles.h"
#include "engine/resources/Resources.h"
#include "engine/storage/MemorySettings.h"
#include "engine/ui/UiBuild.h"
#include "engine/ui/UiTestDriver.h"
#include "shell/GameMsg.h"
#include "shell/Msg.h"
#include "voxel/DynamicVoxelObj.h"
#include "voxel/VoxelData.h"
#include "voxel/VoxelObjHooks.h"

namespace Tarnok::testing {

inline std::filesystem::path ContentRoot() {
    return std::filesystem::path(BRICKFALL_SOURCE_DIR) / "content";
}

/// What the player's notices carried, in order.
struct Notices {
    std::vector<std::string> messages;
    std::vector<int> ammo;
    std::vector<std::string> weapons;
    std::vector<int> health;
    std::vector<bool> detonator;
    std::vector<glm::vec3> placed;
    std::vector<bool> fights;
    /// Every notice by name, in order ("ammo 59", "weapon Hammer", "message ...").
    std::vector<std::string> log;

    void Message(const std::string& text) {
        messages.push_back(text);
        log.push_back("message " + text);
    }
    void Ammo(int value) {
        ammo.push_back(value);
        log.push_back("ammo " + std::to_string(value));
    }
    void Weapon(NewWeapon* const& weapon) {
        weapons.emplace_back(weapon != nullptr ? WeaponsName(weapon->id) : "null");
        log.push_back("weapon " + weapons.back());
    }
    void Health(int value) {
        health.push_back(value);
        log.push_back("health " + std::to_string(value));
    }
    void Detonator(bool shown) { detonator.push_back(shown); }
    void Placed(const glm::vec3& at) { placed.push_back(at); }
    void Fight(bool on) { fights.push_back(on); }

    void Listen() {
        GameMsg::Register(Msg::GAME_MESSAGE, this, &Notices::Message);
        GameMsg::Register(Msg::UPDATE_AMMOINFO, this, &Notices::Ammo);
        GameMsg::Register(Msg::UPDATE_WEAPONINFO, this, &Notices::Weapon);
        GameMsg::Register(Msg::UPDATE_HEALTHINFO, this, &Notices::Health);
        GameMsg::Register(Msg::UPDATE_TNTEXPLOSION, this, &Notices::Detonator);
        GameMsg::Register(Msg::SANDBOX_PLACEITEM, this, &Notices::Placed);
        GameMsg::Register(Msg::SANDBOX_FIGHTSTATE, this, &Notices::Fight);
    }
    void Clear() { *this = Notices(); }
};

class ScoreStandIn final : public Frangor::IDestroyScore {
public:
    explicit ScoreStandIn(std::vector<int>* adds) : adds_(adds) {}
    void Game_DestroyScore(int add) override { adds_->push_back(add); }

private:
    std::vector<int>* adds_;
};

struct FixtureOptions {
    bool building = false;
    glm::vec3 playerAt{0.0f, 0.0f, 0.0f};
    /// Navigation mesh over the ground (x, z in -50..50).
    bool nav = true;
};

class CityFixture : public ::testing::Test {
protected:
    CityFixture() {
        GameMsg::Clear();
        const auto& files =
            t.engine.SetService(std::make_unique<engine::PackagedFiles>(ContentRoot()));
        t.engine.SetService(std::make_unique<engine::Resources>(files));
        t.engine.SetService<engine::Settings>(std::make_unique<engine::MemorySettings>());
        audio = &static_cast<engine::NullAudioBackend&>(
            engine::InstallAudio(t.engine, std::make_unique<engine::NullAudioBackend>()));
        t.engine.SetService<Frangor::IDestroyScore>(std::make_unique<ScoreStandIn>(&scores));
        notices.Listen();
    }
    ~CityFixture() override { GameMsg::Clear(); }

    /// Builds the scene "CityTest" and starts the player (Player::Init).
    void Build(FixtureOptions options = {}) {
        t.engine.Scenes().Register("CityTest", [this, options](engine::Engine& e) {
            engine::GameObject* ground = e.CreateObject("Ground");
            ground->SetTag("ground");
            ground->SetLayer(9);
            ground->SetPosition({0.0f, -0.5f, 0.0f});
            ground->Add<engine::BoxCollider>()->SetSize({200.0f, 1.0f, 200.0f});
            if (options.nav) {
                engine::NavService& nav = engine::NavService::Of(e);
                nav.AddWalkableRect({-50.0f, -50.0f}, {50.0f, 50.0f});
                if (options.building) nav.AddWalkableBox({0.0f, 2.5f, 12.5f}, {5.0f, 5.0f, 5.0f});
                nav.Bake();
            }
            if (options.building) MakeBuilding(e);
            canvas = engine::ui::MakeCanvas(e, "Canvas");
            PlayerRigOptions rigOptions;
            rigOptions.position = options.playerAt;
            rig = BuildPlayerRig(e, *canvas, rigOptions);
        });
        t.engine.Scenes().LoadNow("CityTest");
        ASSERT_TRUE(rig) << rig.error;
        player = rig.player;
        controller = rig.controller;
        player->Init();
        t.frames.Step();
    }

    /// A 10-cell cube of 0.5 m voxels (5 m a side). Cells are centred on their grid points, so
    /// with no pivot the cube spans x −2.75..2.25 and its near face is at z = 9.75.
    void MakeBuilding(engine::Engine& e) {
        auto settings = std::make_shared<Frangor::MeshSettingsObj>();
        engine::GameObject* root = e.CreateObject("Building");
        root->SetLayer(12);
        root->SetPosition({-2.5f, 0.0f, 10.0f});
        engine::GameObject* mesh = e.CreateObject("Voxel Mesh", root);
        mesh->SetLayer(12);
        building = root->Add<Frangor::DynamicVoxelObj>();
        building->targetFilter = mesh->Add<engine::MeshView>();
        building->targetCollider = engine::Ref<engine::Collider>(mesh->Add<engine::MeshCollider>());
        building->meshSettings = settings;
        building->objectScale = 0.5f;
        // Debris pieces keep the building's cell size, as the city's blocks do.
        building->dynamicScale = 0.5f;
        building->setPivot = false;
        building->destroyScore = true;
        auto dyn = std::make_shared<Frangor::DynSettings>();
        dyn->defaultSphereSettings = {1, 3, 0.8f};
        auto iso = std::make_shared<Frangor::Isolation::IsoSettings>();
        iso->isolationFragmentPrefab = "Fragments/Chunk";
        iso->runIsolationOnStart = false;
        building->isoSettings = iso;
        building->dynamicSettings = dyn;
        building->fragmentParent = e.CreateObject("Fragments");
        dyn->fragmentPrefab = ChunkTemplate(e, "Debris", settings);
        engine::TemplateRegistry::Of(e).Register("Fragments/Chunk", [settings](engine::Engine& en) {
            return ChunkTemplate(en, "Chunk", settings);
        });
        const glm::ivec3 size{10, 10, 10};
        const std::vector<Frangor::Voxel> cells(1000, Frangor::Voxel(0, true));
        const engine::Color palette[] = {{0.7f, 0.6f, 0.5f, 1.0f}};
        building->AssignVoxelData(Frangor::VoxelData(cells, palette, size), false);
    }

    static engine::GameObject* ChunkTemplate(engine::Engine& e, const std::string& name,
                                             std::shared_ptr<Frangor::MeshSettingsObj> settings) {
        engine::GameObject* chunk = e.CreateTemplate(name);
        engine::GameObject* node = e.CreateObject("Voxel Mesh", chunk);
        Frangor::VoxelObjBase* v = chunk->Add<Frangor::VoxelObjBase>();
        v->targetFilter = node->Add<engine::MeshView>();
        v->meshSettings = std::move(settings);
        return chunk;
    }

    NewWeapon* Item(Weapons id) const { return player->GetWeapon(id); }
    /// How many times the effects player started the clip of `sound`, plus the effects' own
    /// players starting it.
    int Played(std::string_view clipPart) const {
        int n = 0;
        for (const engine::AudioEvent& ev : audio->Events()) {
            if ((ev.kind == engine::AudioEventKind::Play ||
                 ev.kind == engine::AudioEventKind::OneShot) &&
                ev.clip.find(clipPart) != std::string::npos)
                ++n;
        }
        return n;
    }

    engine::TestEngine t;
    engine::NullAudioBackend* audio = nullptr;
    std::vector<int> scores;
    Notices notices;
    engine::GameObject* canvas = nullptr;
    Frangor::DynamicVoxelObj* building = nullptr;
    PlayerRig rig;
    Player* player = nullptr;
    PlayerController* controller = nullptr;
};

}  // namespace Tarnok::testing
