#pragma once
// The receiver of the native side's callbacks: a component on the object "RewardNode", which
// outlives scene changes. The native side calls it by method name; "RewardSuccess" fires the
// reward listeners of Constant. Constant makes it from the template at kTemplatePath when the
// scene has none.

#include <string_view>

#include "engine/core/Component.h"

namespace engine {
class TemplateRegistry;
}

namespace Tarnok {

class RewardNode final : public engine::ComponentOf<RewardNode> {
public:
    static constexpr std::string_view kObjectName = "RewardNode";
    static constexpr std::string_view kTemplatePath = "my/prefabs/RewardNode";

    /// Registers the receiver's template at kTemplatePath.
    static void RegisterTemplate(engine::TemplateRegistry& registry);

    /// Calls the method called `method` on the receiver object of the running engine. False when
    /// there is no receiver, or it has no such method.
    static bool SendToReceiver(std::string_view method);

    /// Calls the method called `method`; false when there is none of that name.
    bool Receive(std::string_view method);
    /// Logs "RewardSuccess" and fires the reward listeners of Constant's instance.
    void RewardSuccess();

    void OnCreated() override;
};

}  // namespace Tarnok
