/*
 * Passes the games' static calls on to the app's native side, or answers them locally when
 * Native() gives null. Each of these calls goes through Instance(), which makes the bridge on
 * demand. An advert's callback waits in rewardEvent until FireReward runs it: at once for a local
 * answer, otherwise when the native side's grant arrives.
 */
#include "shell/Constant.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/TemplateRegistry.h"
#include "shell/NativeSide.h"
#include "shell/RewardNode.h"

namespace Tarnok {

// Needs a current engine when no bridge exists yet, since the new object is created in it.
Constant& Constant::Instance() {
    if (Constant* existing = instance.Get()) return *existing;
    engine::GameObject* object = engine::Engine::Current()->CreateObject("Constant");
    object->KeepAcrossScenes();
    Constant* bridge = object->Add<Constant>();
    // Inside a scene build the created hook comes later; the bridge is the instance already.
    instance = bridge;
    return *bridge;
}

Constant* Constant::Existing() {
    return instance.Get();
}

void Constant::changeState(int num) {
    Constant& self = Instance();
    if (NativeSide* native = self.Native()) {
        native->changeState(num);
        return;
    }
    engine::Log::Info("changeState" + std::to_string(num));
}

void Constant::openVideo(std::function<void()> call) {
    Constant& self = Instance();
    engine::Log::Info("openVideo");
    self.rewardEvent.clear();
    // Stored before the native call, because a native side may grant inside openVideo, as
    // FakeNativeSide does with Answer::Grant.
    self.rewardEvent.push_back(std::move(call));
    if (NativeSide* native = self.Native()) {
        native->openVideo();
        return;
    }
    self.FireReward();
}

bool Constant::getReward() {
    Constant& self = Instance();
    engine::Log::Info(std::string("getReward：") + (self.bReward ? "true" : "false"));
    if (NativeSide* native = self.Native()) {
        self.bReward = native->getReward();
        return self.bReward;
    }
    // Reached without a native side: test mode refuses, otherwise the last stored answer stands,
    // true by default.
    return self.isTest ? false : self.bReward;
}

std::string Constant::getChannel() {
    Constant& self = Instance();
    engine::Log::Info("getChannel：" + self.sChannel);
    if (NativeSide* native = self.Native()) {
        self.sChannel = native->getChannel();
        return self.sChannel;
    }
    return self.isTest ? "none" : self.sChannel;
}

void Constant::FireReward() {
    // Taken out first: a listener may ask for the next advert, and a second grant of the same
    // request must not run its call again.
    std::vector<std::function<void()>> listeners;
    listeners.swap(rewardEvent);
    for (const std::function<void()>& listener : listeners) {
        // An openVideo caller may pass an empty function, and calling one would throw.
        if (listener) listener();
    }
}

void Constant::OnCreated() {
    engine::Log::Info("Constant Start");
    // The first bridge stays the instance; a later one does not replace it while it lives.
    if (!instance) instance = this;
    EnsureReceiver();
}

NativeSide* Constant::Native() const {
    // Test mode wins even when a native side is installed, so tests that use one must clear isTest
    // first.
    if (isTest) return nullptr;
    NativeSide* native = OwnerEngine().Service<NativeSide>();
    return native != nullptr && native->IsNative() ? native : nullptr;
}

void Constant::EnsureReceiver() {
    engine::Engine& engine = OwnerEngine();
    if (engine.FindObject(RewardNode::kObjectName) != nullptr) {
        engine::Log::Info("RewardNode already exists in the scene.");
        return;
    }
    const engine::GameObject* receiverTemplate =
        engine::TemplateRegistry::Of(engine).Load(RewardNode::kTemplatePath);
    if (receiverTemplate == nullptr) {
        engine::Log::Error("RewardNode prefab not found in Resources/my/prefabs.");
        return;
    }
    engine::GameObject* receiver = engine.Instantiate(*receiverTemplate);
    // The lookup above goes by this name, so a receiver named otherwise would be missed and made
    // again.
    receiver->SetName(std::string(RewardNode::kObjectName));
    engine::Log::Info("RewardNode instantiated from prefab.");
}

}  // namespace Tarnok
