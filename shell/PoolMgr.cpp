/*
 * Supplies objects by name, reusing parked ones before copying the template. The Get overloads all
 * run through Take, which first makes sure the root exists, then asks PopFront for a live object
 * and instantiates only if that yields none. A fresh copy goes through Push and straight back out,
 * so it is inactive while it is placed, as a parked one is since its own Push.
 */
#include "shell/PoolMgr.h"

#include "engine/core/Engine.h"

namespace Tarnok {
namespace {
constexpr std::string_view kClone = "(Clone)";
}

engine::GameObject* PoolMgr::Get(const engine::GameObject& original) {
    return Take(original, nullptr, nullptr);
}

engine::GameObject* PoolMgr::Get(const engine::GameObject& original, const glm::vec3& position) {
    return Take(original, &position, nullptr);
}

engine::GameObject* PoolMgr::Get(const engine::GameObject& original, const glm::vec3& position,
                                 const glm::quat& rotation) {
    return Take(original, &position, &rotation);
}

void PoolMgr::Push(engine::GameObject& obj) {
    KeyOf(obj.Name(), keyScratch_);
    // Looking up before emplacing copies the key into the map only the first time it is seen.
    auto found = objectPool.find(keyScratch_);
    if (found == objectPool.end()) found = objectPool.emplace(keyScratch_, Queue{}).first;
    found->second.PushBack(obj.Handle());
    obj.SetActive(false);
}

std::string PoolMgr::KeyOf(std::string_view name) {
    std::string key;
    KeyOf(name, key);
    return key;
}

void PoolMgr::KeyOf(std::string_view name, std::string& key) {
    key.assign(name);
    // The search resumes at the erased position because the following text has moved there: in
    // "Bullet(Clone)(Clone)" both suffixes are found at index 6, leaving "Bullet".
    for (std::size_t at = key.find(kClone); at != std::string::npos; at = key.find(kClone, at)) {
        key.erase(at, kClone.size());
    }
}

std::size_t PoolMgr::Queued(std::string_view key) const {
    const auto found = objectPool.find(key);
    return found != objectPool.end() ? found->second.Size() : 0;
}

void PoolMgr::Queue::PushBack(engine::ObjectRef ref) {
    // Taken slots are reclaimed only when the vector is full. With capacity 4, four items and head
    // 3, the one live entry moves to index 0 and the new one lands at 1, without reallocating.
    if (items.size() == items.capacity() && head > 0) {
        items.erase(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(head));
        head = 0;
    }
    items.push_back(std::move(ref));
}

engine::ObjectRef PoolMgr::Queue::PopFront() {
    if (head == items.size()) return {};
    engine::ObjectRef front = std::move(items[head++]);
    // Resetting here keeps head at 0 whenever the queue is empty, which PopBack relies on since it
    // leaves head alone; clear() keeps the capacity.
    if (head == items.size()) {
        items.clear();
        head = 0;
    }
    return front;
}

engine::GameObject* PoolMgr::Take(const engine::GameObject& original, const glm::vec3* position,
                                  const glm::quat* rotation) {
    engine::Engine& engine = original.OwnerEngine();
    // Clearing must come before the lookup below, or references from the old scene would be
    // searched.
    if (!pool) {
        pool = engine.CreateObject("ObjectPool");
        objectPool.clear();
    }
    const std::string& key = original.Name();
    engine::GameObject* obj = PopFront(key);
    if (obj == nullptr) {
        engine::GameObject* copy = engine.Instantiate(original);
        Push(*copy);
        const std::string containerName = key + "Pool";
        engine::GameObject* container = engine.FindObject(containerName);
        if (container == nullptr) container = engine.CreateObject(containerName, pool.Get());
        copy->SetParent(container);
        // The copy is the only entry of its queue (the template's queue was empty), except when
        // the template's own name holds "(Clone)" and the copy went to the stripped key: take it
        // back from wherever Push put it.
        objectPool[KeyOf(copy->Name())].PopBack();
        obj = copy;
    }
    // A null pointer leaves that part alone, so a reused object keeps the placement it had.
    if (rotation != nullptr) obj->SetRotation(*rotation);
    if (position != nullptr) obj->SetPosition(*position);
    obj->SetActive(true);
    return obj;
}

engine::GameObject* PoolMgr::PopFront(std::string_view key) {
    const auto found = objectPool.find(key);
    if (found == objectPool.end()) return nullptr;
    Queue& queue = found->second;
    while (queue.Size() > 0) {
        engine::GameObject* front = queue.PopFront().Get();
        // A parked object can be destroyed with whatever it was parented to; handing it out
        // would give the caller nothing to use.
        if (front != nullptr) return front;
    }
    return nullptr;
}

}  // namespace Tarnok
