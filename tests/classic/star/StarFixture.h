#pragma once
// A Star match for tests: the real Star scene (arena, navigation mesh, physics, screens) on the
// classic fixture's engine, with the player replaced by FakeStarPlayer, a plain object tagged
// "Player" whose health, energy and gun are fields and whose calls are counted. Helpers start
// the match through the real "Continue" button and kill items directly.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../ClassicFixture.h"
#include "classic/star/StarCanvas.h"
#include "classic/star/StarItem.h"
#include "classic/star/StarMgr.h"
#include "classic/star/StarPlayer.h"

namespace Classic::testing {

class FakeStarPlayer final : public StarPlayer {
public:
    explicit FakeStarPlayer(engine::Engine& e) : object_(e.CreateObject("FakePlayer")->Handle()) {
        object_->SetTag("Player");
    }
    engine::GameObject* Object() const override { return object_.Get(); }
    glm::vec3 Position() const override { return object_ ? object_->Position() : glm::vec3(0.0f); }
    glm::quat Rotation() const override {
        return object_ ? object_->Rotation() : glm::quat(1, 0, 0, 0);
    }
    void PlaceAt(glm::vec3 position, glm::quat rotation) override {
        ++placed;
        if (object_) object_->SetPositionAndRotation(position, rotation);
    }
    float Health() const override { return health; }
    void SetHealth(float value) override { health = value; }
    float HealthMax() const override { return healthMax; }
    void SetHealthMax(float value) override { healthMax = value; }
    bool Dead() const override { return dead; }
    void Hurt(float damage) override {
        hurts.push_back(damage);
        if (dead || invulnerable) return;
        health -= static_cast<float>(static_cast<int>(damage));
        if (health <= 0.0f) {
            dead = true;
            if (StarMgr* mgr = StarMgr::Instance()) mgr->Game_Over(false);
        }
    }
    void Revive(bool) override {
        ++revives;
        dead = false;
        health = 100.0f;
    }
    void ShootState(bool state) override {
        if (!state) ++stopFiring;
    }
    float Energy() const override { return energy; }
    void SetEnergy(float value) override { energy = value; }
    void EquipMainWeapon(int id) override { weapon = id; }
    int CurrentWeaponId() const override { return weapon; }

    /// Hits are counted but take nothing (the enemies of a long test would kill it).
    bool invulnerable = true;
    float health = 100.0f;
    float healthMax = 100.0f;
    bool dead = false;
    float energy = 10.0f;
    int weapon = 0;
    int placed = 0;
    int revives = 0;
    int stopFiring = 0;
    std::vector<float> hurts;

private:
    engine::ObjectRef object_;
};

class StarFixture : public ClassicFixture {
protected:
    StarFixture() {
        StarMgr::ResetStatics();
        DataMgr::FirstEnter = false;
    }
    ~StarFixture() override { StarMgr::ResetStatics(); }

    /// Loads Star on map `mapIndex` with the scene's own character and closes the start tip.
    void LoadWithCharacter(int mapIndex) {
        DataMgr::StarMapIndex = mapIndex;
        engine.Scenes().LoadNow("Star");
        frames.Step();
        Press("Continue");
    }

    /// Loads Star in `mode` (StarMapIndex) with the fake player; the start tip is up after it.
    StarMgr& Load(int mapIndex) {
        DataMgr::StarMapIndex = mapIndex;
        engine.Scenes().LoadNow("Star");
        StarMgr* mgr = StarMgr::Instance();
        if (mgr == nullptr) {
            ADD_FAILURE() << "no StarMgr";
            std::abort();
        }
        // The scene's own character goes: stray shots must not kill a second player.
        engine.Destroy(engine.FindObject("Player"));
        auto fake = std::make_shared<FakeStarPlayer>(engine);
        player = fake.get();
        mgr->player = std::move(fake);
        frames.Step();
        return *mgr;
    }
    /// Loads and presses "Continue"; runs until the first wave is out.
    StarMgr& Fight(int mapIndex) {
        StarMgr& mgr = Load(mapIndex);
        Press("Continue");
        frames.RunFor(0.6);
        return mgr;
    }
    StarMgr& Mgr() const { return *StarMgr::Instance(); }
    StarCanvas& Canvas() const { return *StarCanvas::Instance(); }

    std::vector<StarItem*> Live(const std::vector<engine::Ref<StarItem>>& list) const {
        std::vector<StarItem*> out;
        for (const auto& r : list) {
            if (StarItem* item = r.Get()) out.push_back(item);
        }
        return out;
    }
    /// Kills `item` as the player's weapons do (the shooter is no enemy or ally, so the
    /// recorded attacker is cleared) and runs the frame.
    void Kill(StarItem& item) {
        item.Hurt(item.currHealth + 1.0f, player->Object());
        frames.Step();
    }
    /// Lets the next hits on the player count, and kills it with one.
    void Die() {
        player->invulnerable = false;
        player->Hurt(1000);
    }
    /// Kills ordinary enemies until the score reaches `score`.
    void ScoreTo(int score) {
        for (int guard = 0; DataMgr::StarScore < score && guard < 200; ++guard) {
            std::vector<StarItem*> enemies = Live(Mgr().enemyItems);
            if (enemies.empty()) {
                frames.Step();
                continue;
            }
            Kill(*enemies.front());
        }
    }
    /// Brings the boss call now (the countdown run out).
    void CallBoss() {
        Mgr().CreateBoss();
        frames.Step();
    }

    FakeStarPlayer* player = nullptr;
};

}  // namespace Classic::testing
