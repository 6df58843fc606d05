/*
 * Turns a method name into a call on one object that survives scene changes. SendToReceiver finds
 * the object by name in the current engine, Receive matches the method name, and RewardSuccess
 * passes the event on to Constant.
 */
#include "shell/RewardNode.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/TemplateRegistry.h"
#include "shell/Constant.h"

namespace Tarnok {

void RewardNode::RegisterTemplate(engine::TemplateRegistry& registry) {
    registry.Register(std::string(kTemplatePath), [](engine::Engine& engine) {
        engine::GameObject* root = engine.CreateTemplate(std::string(kObjectName));
        root->Add<RewardNode>();
        return root;
    });
}

bool RewardNode::SendToReceiver(std::string_view method) {
    engine::Engine* engine = engine::Engine::Current();
    if (engine == nullptr) return false;
    engine::GameObject* object = engine->FindObject(kObjectName);
    RewardNode* receiver = object != nullptr ? object->Get<RewardNode>() : nullptr;
    return receiver != nullptr && receiver->Receive(method);
}

bool RewardNode::Receive(std::string_view method) {
    // True means the name matched, not that a listener ran: without a Constant instance,
    // RewardSuccess only logs. The comparison is exact, including case.
    if (method == "RewardSuccess") {
        RewardSuccess();
        return true;
    }
    return false;
}

void RewardNode::RewardSuccess() {
    engine::Log::Info("RewardSuccess");
    if (Constant* constant = Constant::Existing()) constant->FireReward();
}

void RewardNode::OnCreated() {
    Object().KeepAcrossScenes();
}

}  // namespace Tarnok
