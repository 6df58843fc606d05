/*
 * Turns handles into live pointers through the current engine, and redirects copied handles to the
 * new tree while a remap table is active.
 */
#include "engine/core/Handle.h"

#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/RemapTable.h"

namespace engine {
namespace detail {

thread_local constinit const RemapTable* t_remap = nullptr;

void RemapInPlace(ObjectRef& ref) {
    // The key holds the generation as well as the index, so a stale handle to a reused slot finds
    // no entry and stays unchanged.
    const auto found = t_remap->map.find(ref.Key());
    if (found == t_remap->map.end()) return;
    // Written field by field, since assigning the handle would run the remapping again.
    ref.index_ = found->second.index_;
    ref.generation_ = found->second.generation_;
}

GameObject* ResolveObject(std::uint32_t index, std::uint32_t generation) {
    const Engine* engine = Engine::current_;
    return engine != nullptr ? engine->Resolve(index, generation) : nullptr;
}

Component* ResolveComponent(const ObjectRef& object, std::uint32_t index) {
    GameObject* owner = object.Get();
    if (owner == nullptr) return nullptr;
    Component* component = owner->ComponentAt(index);
    return component != nullptr && component->IsAlive() ? component : nullptr;
}

}  // namespace detail

ObjectRef::ObjectRef(const GameObject* object) {
    if (object != nullptr) *this = object->Handle();
}

}  // namespace engine
