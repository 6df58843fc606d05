#pragma once
// The one object pool of the app: objects made and discarded often (bullets, effects, units,
// debris) are parked inactive and handed out again instead of being destroyed. Every game and
// the voxel engine use it through PoolMgr::Instance().
//
// Keyed by object name: callers take with the template to copy and give back the used copy,
// whose name with every "(Clone)" removed is the key. Queues are first in, first out.
// The queues belong to the current scene: new copies are filed under "ObjectPool" (one container
// key + "Pool" per key), and when that root is gone (a scene change) the next Get starts a new
// root and forgets every queue. Nothing else is checked: give an object back once per handing-out.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "shell/Singleton.h"

namespace Tarnok {

class PoolMgr : public Singleton<PoolMgr> {
public:
    /// An active object made from `original` (a template, or any object to copy): the oldest one
    /// given back under its key, else a new copy (named its name + "(Clone)", filed under key +
    /// "Pool").
    engine::GameObject* Get(const engine::GameObject& original);
    /// The same, placed at world `position` before it is activated.
    engine::GameObject* Get(const engine::GameObject& original, const glm::vec3& position);
    /// The same, with world `rotation` set first, then `position`, before activation.
    engine::GameObject* Get(const engine::GameObject& original, const glm::vec3& position,
                            const glm::quat& rotation);
    /// Gives `obj` back: queued under its key and deactivated; it stays where it is in the tree.
    void Push(engine::GameObject& obj);

    /// `name` with every "(Clone)" removed.
    static std::string KeyOf(std::string_view name);
    /// The same, written into `key` (its storage is reused).
    static void KeyOf(std::string_view name, std::string& key);
    /// Objects waiting under `key` (objects destroyed meanwhile included until a Get drops them).
    std::size_t Queued(std::string_view key) const;
    /// The root container, or null before the first Get of this scene.
    engine::GameObject* Root() const { return pool.Get(); }

private:
    /// First in, first out over one vector: the slots before `head` are taken; a queue that
    /// empties starts over at the front, and one that fills moves its live part down before
    /// growing, so a pool cycling its objects keeps reusing the same storage.
    struct Queue {
        std::vector<engine::ObjectRef> items;
        std::size_t head = 0;

        std::size_t Size() const { return items.size() - head; }
        void PushBack(engine::ObjectRef ref);
        void PopBack() { items.pop_back(); }
        /// The oldest entry, removed; an empty ref when none is left.
        engine::ObjectRef PopFront();
    };

    engine::GameObject* Take(const engine::GameObject& original, const glm::vec3* position,
                             const glm::quat* rotation);
    /// Front of `key`'s queue, skipping objects that were destroyed while parked.
    engine::GameObject* PopFront(std::string_view key);

    std::map<std::string, Queue, std::less<>> objectPool;
    engine::ObjectRef pool;
    std::string keyScratch_;  // Push's key, kept so giving back needs no new string
};

}  // namespace Tarnok
