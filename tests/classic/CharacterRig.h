#pragma once
// A headless classic character for rule tests: the ClassicFixture engine (no scene loaded) with
// a toast (MessageMgr), a character object tagged "Player" with its controller, movement,
// animation front (no animator: clip events never come unless a test sends them), gravity tool
// and drag, a gravity gun, and main guns at places 1.. with the ids a test asks for. Fake links
// record what the character and the bullets ask of each mode.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ClassicFixture.h"
#include "classic/BattleLink.h"
#include "classic/Character.h"
#include "classic/Character_Animation.h"
#include "classic/Character_Movement.h"
#include "classic/GravyTool.h"
#include "classic/Gravy_Movement.h"
#include "classic/InvadeLink.h"
#include "classic/MessageMgr.h"
#include "classic/SandboxLink.h"
#include "classic/StarLink.h"
#include "classic/Weapon.h"
#include "classic/sandbox/SandboxItem.h"
#include "classic/sandbox/SandboxMgr.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/ui/Text.h"

namespace Classic::testing {

class FakeSandboxLink final : public engine::ComponentOf<FakeSandboxLink, SandboxLink> {
public:
    int deathPopups = 0;
    int controlsNone = 0;
    // Starts at -1 so that a reported health of 0 can be told apart from no report at all.
    float shownHealth = -1.0f;
    std::string weaponIcon;
    std::string weaponAmmo;
    // GuideTip answers this field and SetGuideTip overwrites it, so the character reads back its
    // own earlier write.
    int tip = -1;
    std::vector<int> gravyShots;
    int guideCompleted = 0;
    int vehicleClears = 0;
    bool gravyLight = false;

    void Switch_Control_None() override { ++controlsNone; }
    void Open_Popup_Death() override { ++deathPopups; }
    void UpdateHealth(float health, float) override { shownHealth = health; }
    void SetWeaponInfo(const std::string& icon, const std::string& ammo) override {
        weaponIcon = icon;
        weaponAmmo = ammo;
    }
    void ShowGravyLight(bool shown) override { gravyLight = shown; }
    void ClearVehicleEvents() override { ++vehicleClears; }
    int GuideTip() const override { return tip; }
    void SetGuideTip(int value) override { tip = value; }
    void GuideGravyShot(int at) override { gravyShots.push_back(at); }
    void CompleteGuide() override { ++guideCompleted; }
};

class FakeBattleLink final : public engine::ComponentOf<FakeBattleLink, BattleLink> {
public:
    int ammo = 0;
    int gameOvers = 0;
    std::vector<std::string> messages;
    /// Fighters by object name: their team; hurt amounts by name.
    std::vector<std::pair<std::string, int>> teams;
    std::vector<std::pair<std::string, float>> hurt;

    void Game_Over(bool) override { ++gameOvers; }
    // Reads and writes share one field, so a refill that reads, adds and writes shows up in ammo
    // as the new total.
    int WeaponAmmo() const override { return ammo; }
    void SetWeaponAmmo(int value) override { ammo = value; }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    // Searches by object name and takes the first entry that matches; a name not listed in teams
    // answers -1.
    int FighterTeam(const engine::GameObject& object) const override {
        for (const auto& [name, team] : teams) {
            if (object.Name() == name) return team;
        }
        return -1;
    }
    // Goes through FighterTeam, so an object missing from teams is refused and leaves no record. A
    // test must list a target's name before a hit on it can count.
    bool HurtFighter(engine::GameObject& struck, float damage, engine::ObjectRef) override {
        if (FighterTeam(struck) < 0) return false;
        hurt.emplace_back(struck.Name(), damage);
        return true;
    }
};

class FakeStarLink final : public engine::ComponentOf<FakeStarLink, StarLink> {
public:
    bool endless = false;
    float addDamage = 0.0f;
    int gameOvers = 0;
    bool Endless() const override { return endless; }
    float Add_WeaponDamage() const override { return addDamage; }
    void Game_Over(bool) override { ++gameOvers; }
};

class FakeInvadeLink final : public engine::ComponentOf<FakeInvadeLink, InvadeLink> {
public:
    std::vector<std::pair<std::string, float>> hurt;
    // Accepts and records each struck object, unlike the battle fake, which first asks for a team.
    bool HurtItem(engine::GameObject& struck, float damage, engine::ObjectRef) override {
        hurt.emplace_back(struck.Name(), damage);
        return true;
    }
};

class CharacterRig : public ClassicFixture {
protected:
    // The base fixture is constructed first, so the engine and the in-memory store exist by the
    // time the volume is set and the toast is built.
    CharacterRig() {
        Character::ResetStatics();
        DataMgr::SetVolume(0);
        engine::GameObject* toast = engine.CreateObject("Toast");
        engine::GameObject* text = engine.CreateObject("Toast_Text", toast);
        auto* messages = toast->Add<MessageMgr>();
        messages->content = text;
        messages->message = text->Add<engine::Text>();
        text->SetActive(false);
    }
    // Runs before the base fixture is torn down, so the statics are reset while the engine and its
    // objects still exist.
    ~CharacterRig() override { Character::ResetStatics(); }

    /// The character in `mode` with main guns of `ids` at places 1, 2, ... (place 0 empty).
    Character& MakeCharacter(GAMEMODE mode, const std::vector<int>& ids = {0}) {
        // A second call overwrites player and character but leaves the earlier object in the
        // engine; a test that wants one character at a time must destroy the old one first.
        player = engine.CreateObject("Player");
        player->SetTag("Player");
        player->Add<engine::CharacterController>();
        character = player->Add<Character>();
        character->mode = mode;
        auto* feet = player->Add<Character_Movement>();
        feet->owner = character;
        character->movement = feet;
        auto* animation = player->Add<Character_Animation>();
        animation->character = character;
        character->animation = animation;
        character->gravyTool = player->Add<GravyTool>();
        character->gravyMovement = player->Add<Gravy_Movement>();
        // Must come after character is set, because AddWeapon copies that pointer into the
        // weapon's owner. The id -1 keeps this gun apart from the main guns' ids, which start at
        // 0.
        character->gravyWeapon = AddWeapon("GravyGun", -1, WEAPON_TYPE::GRAVY);
        // The empty entry shifts the guns to start at place 1: ids {0, 3, 3, 5} fill places 1 to
        // 4, with id 3 at places 2 and 3.
        character->weapons.emplace_back();
        for (int id : ids)
            character->weapons.emplace_back(AddWeapon("Gun", id, WEAPON_TYPE::MAIN));
        // No frame has run yet, so a test can still set fields such as deathObj before the
        // character's first Step.
        return *character;
    }

    // Call it after MakeCharacter has created the player. Two guns with the same id also get the
    // same object name, such as Gun_3.
    Weapon* AddWeapon(const std::string& name, int id, WEAPON_TYPE type) {
        engine::GameObject* object = engine.CreateObject(name + "_" + std::to_string(id), player);
        auto* weapon = object->Add<Weapon>();
        weapon->id = id;
        weapon->type = type;
        weapon->owner = character;
        return weapon;
    }

    /// A sandbox unit of `type` at `position` (not placed through SandboxMgr).
    SandboxItem& MakeUnit(const std::string& name, ITEM_TYPE type, glm::vec3 position,
                          bool movable = true) {
        engine::GameObject* object = engine.CreateObject(name);
        object->SetPosition(position);
        // Any type other than ALLIES gets the Enemy tag.
        object->SetTag(type == ITEM_TYPE::ALLIES ? "Allies" : "Enemy");
        auto* unit = object->Add<SandboxItem>();
        unit->type = type;
        unit->movable = movable;
        // Comes last so that type and movable already hold their values when Init runs.
        unit->Init(false);
        return *unit;
    }

    std::string Toast() const {
        const MessageMgr* messages = MessageMgr::Instance();
        return messages != nullptr ? messages->ToastText() : std::string();
    }

    /// Runs frames for `seconds` at 60 per second.
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not
        // lose a frame: 0.15 s gives 9 frames.
        const int count = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < count; ++i)
            frames.Step();
    }

    // Neither pointer is cleared when the object is destroyed, so don't use them between a Destroy
    // and the next MakeCharacter.
    engine::GameObject* player = nullptr;
    Character* character = nullptr;
};

}  // namespace Classic::testing
