#pragma once
// AnimEventReceiver: the named handlers of one object that its animation events call. The
// components of the object register their handlers by name when they are created; the
// object's AnimatorComponent and ClipPlayerComponent send every event a clip passes here.
//
//   void SandboxAllies::OnCreated() {
//       AnimEventReceiver::Of(animatorObject)
//           .Add("AnimationDamageEvent", *this, [this] { DamageEvent(); })
//           .Add("BeginCamera_Next", *this, [this](int index) { Next(index); });
//   }
//
// Handlers are called only while the component that registered them lives, in registration
// order; every handler of the event's name is called. A copy of the object starts with no
// handlers: the copy's components register their own in their created hooks.

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

namespace engine {

class AnimEventReceiver final : public ComponentOf<AnimEventReceiver> {
public:
    using Handler = std::function<void()>;
    using IntHandler = std::function<void(int)>;

    AnimEventReceiver() = default;
    /// Copies nothing but the enabled flag (see above).
    AnimEventReceiver(const AnimEventReceiver& other) : ComponentOf<AnimEventReceiver>(other) {}

    /// The receiver on `object`, added when it has none.
    static AnimEventReceiver& Of(GameObject& object);

    /// A handler without argument: an event's int, if any, is dropped.
    AnimEventReceiver& Add(std::string name, const Component& owner, Handler handler);
    /// A handler with an int: an event without one passes 0.
    AnimEventReceiver& Add(std::string name, const Component& owner, IntHandler handler);
    /// Removes every handler `owner` registered.
    void Remove(const Component& owner);
    /// A live handler is registered under `name`.
    bool Has(std::string_view name) const;

    /// Calls the handlers of `function` and returns how many ran. An event nobody handles logs
    /// a warning, once per name.
    int Dispatch(std::string_view function, std::optional<int> intArg = {});
    int Dispatch(const AnimEvent& event) { return Dispatch(event.function, event.intArg); }

private:
    void ReserveCalls();

    struct Entry {
        std::string name;
        Ref<Component> owner;
        Handler plain;
        IntHandler withInt;
    };
    // Shared so a dispatch can hold the handlers it calls without copying them.
    std::vector<std::shared_ptr<const Entry>> entries_;
    std::vector<std::shared_ptr<const Entry>> calls_;
    std::set<std::string, std::less<>> warned_;
};

}  // namespace engine
