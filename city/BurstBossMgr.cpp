/*
 * Keeps at most one undefeated boss in the match. A create message, the spawner's own start or the
 * timer after a defeat all lead to Boss_Created, which does nothing while a boss is alive.
 * Boss_Destroyed only schedules the next one, so a defeat and the following spawn are parted by
 * interval.
 */
#include "city/BurstBossMgr.h"

#include <algorithm>
#include <string>

#include "city/BurstBoss.h"
#include "engine/audio/AudioPlayerComponent.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "shell/GameMsg.h"
#include "shell/Msg.h"
#include "shell/NewLoadScene.h"

namespace Tarnok {

void BurstBossMgr::OnCreated() {
    GameMsg::Register(Msg::BURST_BOSSCREATE, this, &BurstBossMgr::Boss_Created);
    GameMsg::Register(Msg::BURST_BOSSDESTROY, this, &BurstBossMgr::Boss_Destroyed);
    listening_ = true;
}

void BurstBossMgr::OnStart() {
    // With no scene loader present the spawner asks for the first boss itself.
    if (NewLoadScene::Instance() == nullptr) Boss_Created();
}

void BurstBossMgr::OnDestroyed() {
    if (!listening_) return;
    listening_ = false;
    const auto& dict = GameMsg::Instance().MsgDict;
    // The message's entry may already be gone from the table, so each one is looked up before it
    // is removed.
    if (dict.contains(Msg::BURST_BOSSCREATE))
        GameMsg::Remove(Msg::BURST_BOSSCREATE, this, &BurstBossMgr::Boss_Created);
    if (dict.contains(Msg::BURST_BOSSDESTROY))
        GameMsg::Remove(Msg::BURST_BOSSDESTROY, this, &BurstBossMgr::Boss_Destroyed);
}

// A defeated boss still exists until its destruction takes effect; skipping it lets a new one be
// created in that time.
BurstBoss* BurstBossMgr::Alive() const {
    for (const auto& ref : spawned_)
        if (BurstBoss* b = ref.Get(); b != nullptr && !b->Defeated()) return b;
    return nullptr;
}

void BurstBossMgr::Boss_Created() {
    if (boss.empty()) {
        engine::Log::Warning("BurstBossMgr: no boss templates, no boss");
        return;
    }
    // The match's request and the spawner's own start both ask for the first boss.
    if (Alive() != nullptr) return;
    // Handles of destroyed bosses are dropped here, so the list does not grow with every spawn.
    std::erase_if(spawned_, [](const auto& ref) { return ref.Get() == nullptr; });
    engine::Engine& e = OwnerEngine();
    int index = 0;
    if (boss.size() > 1) {
        engine::Random* random = e.Service<engine::Random>();
        // The result indexes boss without a further check, so it must stay below the size; with
        // one template or no random service it is 0.
        index = random != nullptr ? random->Range(0, static_cast<int>(boss.size())) : 0;
    }
    const engine::GameObject* source = boss[static_cast<std::size_t>(index)].Get();
    if (source == nullptr) {
        engine::Log::Warning("BurstBossMgr: boss template " + std::to_string(index) + " is gone");
        return;
    }
    GameMsg::Send(Msg::GAME_MESSAGE, std::string("Boss出现啦"));
    if (engine::AudioPlayerComponent* horn = arrivalSound.Get()) horn->Player().Play();
    // The copy becomes a child of the spawner's own object.
    engine::GameObject* copy = e.Instantiate(*source, &Object());
    BurstBoss* created = copy != nullptr ? copy->Get<BurstBoss>() : nullptr;
    if (created == nullptr) {
        engine::Log::Warning("BurstBossMgr: boss template " + source->Name() + " has no BurstBoss");
        return;
    }
    spawned_.emplace_back(created);
    ++created_;
}

void BurstBossMgr::Boss_Destroyed() {
    // Written as a negated comparison so that NaN is caught too; the same test below turns both
    // NaN and negative values into 0.
    if (!(interval >= 0.0f)) engine::Log::Warning("BurstBossMgr: interval below 0, taken as 0");
    // A second defeat message replaces the waiting timer and starts the interval again, so two
    // spawns are never queued.
    OwnerEngine().Timers().Cancel(pending_);
    // Uses the game clock, unlike the loose body pieces, which count real time.
    pending_ = OwnerEngine().Timers().After(
        interval >= 0.0f ? static_cast<double>(interval) : 0.0, [this] { Boss_Created(); },
        engine::ClockKind::Game, engine::Ref<engine::Component>(this));
}

}  // namespace Tarnok
