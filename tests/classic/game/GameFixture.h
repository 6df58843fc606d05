#pragma once
// The free-roam scene "Game" loaded on the classic test engine (real physics and navigation,
// the fake native side answering adverts as each test says), with helpers to put the character
// somewhere, find the map's vehicles and read the screen.

#include <cstdlib>
#include <string>

#include "../ClassicFixture.h"
#include "classic/Character.h"
#include "classic/game/GameCanvas.h"
#include "classic/game/GuideMgr.h"
#include "classic/game/PlayerActor.h"
#include "classic/game/Ship.h"
#include "classic/game/Turret.h"
#include "classic/sandbox/SandboxMgr.h"
#include "engine/core/GameObject.h"

namespace Classic::testing {

/// `*p`, or the test stops with a failure when it is null.
template <class T>
T& Must(T* p, const char* what) {
    if (p == nullptr) {
        ADD_FAILURE() << "missing " << what;
        std::abort();
    }
    return *p;
}

class GameFixture : public ClassicFixture {
protected:
    GameFixture() {
        Character::ResetStatics();
        DataMgr::SetVolume(0);
    }
    ~GameFixture() override { Character::ResetStatics(); }

    /// Loads Game on `map` (the guide off unless `guide`) and runs two frames.
    void LoadGame(int map = 0, bool guide = false) {
        DataMgr::GameMapIndex = map;
        settings->SetInt("Guide", guide ? 1 : 0);
        engine.Scenes().LoadNow("Game");
        frames.Step(2);
        ASSERT_NE(GameCanvas::Instance(), nullptr) << "the Game scene did not build";
    }
    GameCanvas& Canvas() { return Must(GameCanvas::Instance(), "GameCanvas"); }
    engine::GameObject& Player() { return Must(PlayerActor::Current(), "player").Object(); }
    engine::GameObject* MapRoot() { return Find("Map" + std::to_string(DataMgr::GameMapIndex)); }
    /// The ship of the shown map ("ShipPlain" or "ShipPowered").
    Ship& ShipOf(const std::string& holder) {
        engine::GameObject& h = Must(Must(MapRoot(), "map").FindChild(holder), "ship holder");
        return Must(Must(h.FindChild("Ship"), "ship").Get<Ship>(), "Ship");
    }
    Turret& TurretOf() {
        return Must(Must(Must(MapRoot(), "map").FindChild("Turret"), "turret").Get<Turret>(),
                    "Turret");
    }
    /// Teleports the character and runs the physics steps of a few frames.
    void PutPlayer(const glm::vec3& at) {
        Character::Instance()->Teleport(at);
        frames.Step(3);
    }
    /// Moves the body without switching its controller off (a teleport leaves zones silently;
    /// a walk reports the exit).
    void WalkPlayer(const glm::vec3& to) {
        Player().SetPosition(to);
        frames.Step(3);
    }
    /// Into the boarding zone of a vehicle rooted at `root`.
    void IntoZone(const engine::GameObject& root) {
        PutPlayer(root.Position() + glm::vec3(0, 1.0f, 2.5f));
    }
    bool EnterShown() {
        engine::GameObject* enter = Canvas().enterBtn.Get();
        return enter != nullptr && enter->ActiveInHierarchy();
    }
};

}  // namespace Classic::testing
