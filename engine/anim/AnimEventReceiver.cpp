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
    ReserveCalls();
    entries_.push_back(std::make_shared<const Entry>(
        Entry{std::move(name), Ref<Component>(&owner), std::move(handler), {}}));
    return *this;
}

AnimEventReceiver& AnimEventReceiver::Add(std::string name, const Component& owner,
                                          IntHandler handler) {
    ReserveCalls();
    entries_.push_back(std::make_shared<const Entry>(
        Entry{std::move(name), Ref<Component>(&owner), {}, std::move(handler)}));
    return *this;
}

// Room for a few handlers of one event, taken while handlers are registered rather than at
// the first event.
void AnimEventReceiver::ReserveCalls() {
    if (calls_.capacity() < 4) calls_.reserve(4);
}

void AnimEventReceiver::Remove(const Component& owner) {
    const Ref<Component> ref(&owner);
    std::erase_if(entries_, [&](const auto& e) { return e->owner == ref; });
}

bool AnimEventReceiver::Has(std::string_view name) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const auto& e) { return e->name == name && e->owner.Get() != nullptr; });
}

int AnimEventReceiver::Dispatch(std::string_view function, std::optional<int> intArg) {
    std::erase_if(entries_, [](const auto& e) { return e->owner.Get() == nullptr; });
    // A handler may add or remove handlers: call the ones registered now, held at the end of a
    // buffer kept between calls (a nested dispatch appends after them and takes its own back).
    const std::size_t base = calls_.size();
    for (const auto& e : entries_) {
        if (e->name == function) calls_.push_back(e);
    }
    const std::size_t end = calls_.size();
    int called = 0;
    for (std::size_t i = base; i < end; ++i) {
        const std::shared_ptr<const Entry> e = calls_[i];
        Component* owner = e->owner.Get();
        if (owner == nullptr) continue;  // destroyed by an earlier handler
        const CallingScope scope(owner);
        try {
            if (e->withInt) {
                e->withInt(intArg.value_or(0));
            } else {
                e->plain();
            }
        } catch (...) {
            ReportException("animation event '" + std::string(function) + "'", owner);
        }
        ++called;
    }
    calls_.resize(base);
    if (called == 0 && warned_.find(function) == warned_.end()) {
        warned_.emplace(function);
        Log::Warning("Animation event '" + std::string(function) + "' has no handler on '" +
                     Object().Name() + "'");
    }
    return called;
}

}  // namespace engine
