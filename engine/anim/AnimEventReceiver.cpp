#include "engine/anim/AnimEventReceiver.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/HookGuard.h"

namespace engine {

AnimEventReceiver& AnimEventReceiver::Of(GameObject& object) {
    if (AnimEventReceiver* receiver = object.Get<AnimEventReceiver>()) return *receiver;
    return *object.Add<AnimEventReceiver>();
}

AnimEventReceiver& AnimEventReceiver::Add(std::string name, const Component& owner,
                                          Handler handler) {
    entries_.push_back({std::move(name), Ref<Component>(&owner), std::move(handler), {}});
    return *this;
}

AnimEventReceiver& AnimEventReceiver::Add(std::string name, const Component& owner,
                                          IntHandler handler) {
    entries_.push_back({std::move(name), Ref<Component>(&owner), {}, std::move(handler)});
    return *this;
}

void AnimEventReceiver::Remove(const Component& owner) {
    const Ref<Component> ref(&owner);
    std::erase_if(entries_, [&](const Entry& e) { return e.owner == ref; });
}

bool AnimEventReceiver::Has(std::string_view name) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.name == name && e.owner.Get() != nullptr; });
}

int AnimEventReceiver::Dispatch(std::string_view function, std::optional<int> intArg) {
    std::erase_if(entries_, [](const Entry& e) { return e.owner.Get() == nullptr; });
    // A handler may add or remove handlers: call copies of the ones registered now.
    std::vector<Entry> matching;
    for (const Entry& e : entries_) {
        if (e.name == function) matching.push_back(e);
    }
    int called = 0;
    for (const Entry& e : matching) {
        Component* owner = e.owner.Get();
        if (owner == nullptr) continue;  // destroyed by an earlier handler
        const std::string what = "animation event '" + std::string(function) + "'";
        Guarded(what, owner, [&] {
            if (e.withInt) {
                e.withInt(intArg.value_or(0));
            } else {
                e.plain();
            }
        });
        ++called;
    }
    if (called == 0 && warned_.insert(std::string(function)).second) {
        Log::Warning("Animation event '" + std::string(function) + "' has no handler on '" +
                     Object().Name() + "'");
    }
    return called;
}

}  // namespace engine
