// A classic sandbox fight against its frame budget: 20 ranged allies against 20 ranged enemies on
// the real physics, with about 50 pooled bullets in flight, the character and SandboxMgr. The
// headless frame (rules, physics steps, contacts) must stay within 25 % of a 60 Hz frame on one
// core, median; after a warm-up no new pool copies may appear. It prints the median frame over
// the budget, the bullets in flight and the objects made after the warm-up.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/classic/ClassicBenchWorld.h"
#include "classic/Bullet.h"
#include "classic/Character.h"
#include "classic/ClassicLayers.h"
#include "classic/DataMgr.h"
#include "classic/sandbox/SandboxItem.h"
#include "classic/sandbox/SandboxMgr.h"
#include "engine/core/GameObject.h"
#include "engine/nav/FakeNavQueries.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavService.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/PhysicsService.h"
#include "engine/physics/RigidBody.h"

namespace {

constexpr int kPerSide = 20;

struct Fight : classicbench::World {
    Classic::SandboxMgr* sandbox = nullptr;

    Fight() : World(engine::JobMode::Inline, Setup::Bare) {
        engine::NavService::Of(engine).UseFake();
        // Bullets pass through each other, as in the classic scenes.
        engine::PhysicsService::Of(engine).IgnoreLayerCollision(
            Classic::ClassicLayers::Projectiles, Classic::ClassicLayers::Projectiles);
        Classic::DataMgr::SetVolume(0);

        engine::GameObject* ground = engine.CreateObject("Ground");
        ground->SetTag("Concrete");
        ground->SetPosition({0.0f, -0.5f, 0.0f});
        ground->Add<engine::BoxCollider>()->SetSize({200.0f, 1.0f, 200.0f});

        engine::GameObject* player = engine.CreateObject("Player");
        player->SetTag("Player");
        player->SetPosition({0.0f, 0.0f, -60.0f});
        player->Add<engine::CharacterController>();
        player->Add<Classic::Character>();

        sandbox = engine.CreateObject("Sandbox")->Add<Classic::SandboxMgr>();
        sandbox->allies.emplace_back(Unit("Ally", Classic::ITEM_TYPE::ALLIES, false));
        sandbox->enemies.emplace_back(Unit("Enemy", Classic::ITEM_TYPE::ENEMIES, true));
        frames.Step();
        for (int i = 0; i < kPerSide; ++i) {
            Place(Classic::ITEM_TYPE::ALLIES, {static_cast<float>(i) * 2.0f - 20.0f, 0.5f, -15.0f});
            Place(Classic::ITEM_TYPE::ENEMIES, {static_cast<float>(i) * 2.0f - 20.0f, 0.5f, 15.0f});
        }
        sandbox->Fight();
    }

    engine::GameObject* Unit(const std::string& name, Classic::ITEM_TYPE type, bool hostile) {
        engine::GameObject* shot = engine.CreateTemplate(name + "Bullet");
        shot->SetLayer(Classic::ClassicLayers::Projectiles);
        auto* body = shot->Add<engine::RigidBody>();
        body->SetUseGravity(false);
        shot->Add<engine::SphereCollider>()->SetRadius(0.1f);
        shot->Add<Classic::Bullet>()->enemyBullet = hostile;

        engine::GameObject* unit = engine.CreateTemplate(name);
        unit->SetTag(hostile ? "Enemy" : "Allies");
        unit->Add<engine::BoxCollider>()->SetSize({0.8f, 1.8f, 0.8f});
        engine::NavAgentDesc desc;
        desc.stoppingDistance = 40.0f;
        unit->Add<engine::NavAgent>(desc);
        auto* item = unit->Add<Classic::SandboxItem>();
        item->type = type;
        item->attack = Classic::ATTACK_TYPE::RANGE;
        item->movable = true;
        item->health = 1.0e6f;  // the fight lasts the whole run
        item->interval = 0.45;
        item->bullet = shot;
        engine::GameObject* muzzle = engine.CreateObject("ShootPoint", unit);
        muzzle->SetLocalPosition({0.0f, 0.3f, 0.6f});
        item->ShootPoint = muzzle;
        return unit;
    }

    void Place(Classic::ITEM_TYPE type, glm::vec3 at) {
        Classic::DataMgr::SetItemType(type);
        Classic::DataMgr::SetItemIndex(0);
        sandbox->Create(at);
    }
};

Fight& TheFight() {
    static Fight fight;
    return fight;
}

void BM_SandboxFightFrame(benchmark::State& state) {
    Fight& f = TheFight();
    for (auto _ : state) {
        f.frames.Step();
        benchmark::ClobberMemory();
    }
    state.counters["bullets"] = f.BulletsInFlight();
}
BENCHMARK(BM_SandboxFightFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Fight& f = TheFight();
    f.frames.Step(360);  // warm-up: every unit has shot, the pool holds the bullets in flight
    const std::size_t objectsAfterWarmUp = f.engine.ObjectCount();
    benchmark::RunSpecifiedBenchmarks();

    std::vector<double> ms;
    long long bulletSum = 0;
    int bullets = 0;
    for (int i = 0; i < 600; ++i) {
        ms.push_back(f.TimedStep());
        const int flying = f.BulletsInFlight();
        bullets = std::max(bullets, flying);
        bulletSum += flying;
    }
    const double median = classicbench::Median(ms);
    std::printf("bullets in flight: mean %.1f, most %d; units %d\n",
                static_cast<double>(bulletSum) / static_cast<double>(ms.size()), bullets,
                2 * kPerSide);
    std::printf("ratio median fight frame / 60 Hz frame = %.3f (budget 0.25)\n",
                median / (1000.0 / 60.0));
    std::printf("objects made after the warm-up = %lld\n",
                static_cast<long long>(f.engine.ObjectCount()) -
                    static_cast<long long>(objectsAfterWarmUp));
    benchmark::Shutdown();
    return 0;
}
