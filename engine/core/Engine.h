#pragma once
// Engine: the root of the platform layer. It owns every object (scenes and templates), the
// scene list, the clocks, the routines and timers, the job system and the services that other
// engine modules attach (settings, resources, audio, physics, random, platform...), and it runs
// the frame. Game code reaches it through the object it is handed, or through Engine::Current().
//
// Engine::Current() is the platform's one process-wide context: the engine constructed last and
// still alive (null when there is none). It exists because handles resolve against it and
// because the games' static Instance accessors make their objects on first use. Run engines one
// at a time, on the main thread.
//
// One frame (RunFrame), in this order:
//   1. the clocks advance; input is gathered (Slots().gatherInput);
//   2. the job system's BeginFrame (held jobs run in NextFrame mode);
//   3. 0..n fixed physics steps to catch up with game time, each: pending starts, every
//      OnPhysicsStep, the physics world (Slots().stepPhysicsWorld), contacts and triggers
//      (Slots().dispatchContacts);
//   4. pending starts, every OnFrame, then the frame systems (tweens);
//   5. every routine whose wait has ended, in start order; then the due timers;
//   6. every OnAfterFrame;
//   7. deferred destruction (OnDisabled / OnDestroyed), then a requested scene change;
//   8. drawing (Slots().draw).

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Clocks.h"
#include "engine/core/Component.h"
#include "engine/core/Contact.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerTable.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneList.h"
#include "engine/core/TimerQueue.h"
#include "engine/jobs/JobSystem.h"

namespace engine {

struct EngineOptions {
    /// How jobs run: worker threads for the program, NextFrame (or Inline/Manual) for tests.
    JobMode jobMode = JobMode::Workers;
    /// Worker threads in Workers mode; 0 = one per hardware thread.
    int workers = 0;
    float fixedStep = 0.02f;
    int maxPhysicsSteps = 8;
};

/// Hook slots that engine modules fill; empty slots are skipped.
struct FrameSlots {
    std::function<void()> gatherInput;
    /// Steps the physics world by the fixed step (seconds).
    std::function<void(float)> stepPhysicsWorld;
    /// Sends the contacts and triggers of the step just taken (see Engine::SendContact).
    std::function<void()> dispatchContacts;
    std::function<void()> draw;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    /// Shuts down (if not done yet) and frees everything.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The running engine, or null.
    static Engine* Current();

    // --- objects -----------------------------------------------------------------------------
    /// A new empty object at the origin of `parent` (null: a root of the active scene). Under a
    /// template it becomes part of that template.
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    /// The root of a new template: an object tree kept out of every scene.
    GameObject* CreateTemplate(std::string name);
    /// Copies an object tree (a template or a live object) with all its components; handles
    /// that pointed inside the source point at the matching parts of the copy. The copy's name
    /// is the source's + "(Clone)"; under `parent` it keeps the source's local placement. The
    /// copy's created hooks run once the whole tree is copied.
    GameObject* Instantiate(const GameObject& source, GameObject* parent = nullptr);
    GameObject* Instantiate(const GameObject& source, const glm::vec3& position,
                            const glm::quat& rotation, GameObject* parent = nullptr);
    /// Copies the component's object and returns the copy's matching component.
    template <class T>
    T* Instantiate(const T& component, GameObject* parent = nullptr);
    template <class T>
    T* Instantiate(const T& component, const glm::vec3& position, const glm::quat& rotation,
                   GameObject* parent = nullptr);

    /// Destroys an object and its children: they read as missing and run no hooks from now on;
    /// OnDisabled / OnDestroyed run and the memory is freed at the end of the frame. Until then
    /// the object stays under its parent, so its world placement holds in those hooks. With a
    /// delay, the destruction happens that many seconds of game time later (also across a
    /// scene change, for an object kept across scenes).
    void Destroy(GameObject* object, double delaySeconds = 0.0);
    void Destroy(const ObjectRef& object, double delaySeconds = 0.0) {
        Destroy(object.Get(), delaySeconds);
    }
    /// Destroys one component (the same deferred rules).
    void Destroy(Component* component);

    /// First active object called `name` in creation order (templates never match).
    GameObject* FindObject(std::string_view name) const;
    /// Every live component of type T on an active object, in creation order.
    template <class T>
    std::vector<T*> FindAll() const;
    template <class T>
    T* FindFirst() const;
    /// Live objects outside templates.
    std::size_t ObjectCount() const;
    /// Live objects, in creation order (templates included): for tools and tests.
    const std::vector<GameObject*>& Objects() const { return objects_; }

    /// Sends a contact or trigger event to every active, enabled component of `target`.
    void SendContact(const ObjectRef& target, ContactKind kind, const Contact& contact);

    // --- frame ----------------------------------------------------------------------------------
    /// Runs one frame; the game clock advances by realDelta * time scale.
    void RunFrame(double realDelta);
    /// Runs one frame with explicit advances of both clocks (tests).
    void RunFrame(double gameDelta, double realDelta);
    bool InFrame() const { return inFrame_; }

    Clocks& Time() { return clocks_; }
    const Clocks& Time() const { return clocks_; }
    SceneList& Scenes() { return scenes_; }
    const SceneList& Scenes() const { return scenes_; }
    LayerTable& Layers() { return layers_; }
    const LayerTable& Layers() const { return layers_; }
    RoutineScheduler& Routines() { return routines_; }
    TimerQueue& Timers() { return timers_; }
    JobSystem& Jobs() { return *jobs_; }
    FrameSlots& Slots() { return frameSlots_; }

    /// Starts a routine owned by the engine itself (stopped only by handle or at shutdown).
    RoutineHandle StartRoutine(Routine routine) {
        return routines_.Start(std::move(routine), nullptr);
    }
    /// Runs every frame after the OnFrame hooks (the tween system is one).
    void AddFrameSystem(std::function<void()> system) {
        frameSystems_.push_back(std::move(system));
    }
    /// Runs once at shutdown, after every OnProgramEnd.
    void AddProgramEndHook(std::function<void()> hook) { programEnd_.push_back(std::move(hook)); }
    /// Runs at every scene change, before the old scene's objects are destroyed (the tween
    /// system ends its unbound tweens here).
    void AddSceneChangeHook(std::function<void()> hook) { sceneChange_.push_back(std::move(hook)); }

    /// Grows at every change of the object tree's shape: objects made, destroyed, moved in the
    /// tree, (de)activated; components added, destroyed, enabled or disabled. Caches of a walk
    /// over the tree (the UI's hit list) compare it.
    std::uint64_t TreeVersion() const { return treeVersion_; }
    void TouchTree() { ++treeVersion_; }

    /// The component whose hook (or timer, or UI event) is running now; null between them.
    /// Timers and tweens made without an owner belong to it.
    Component* CallingComponent() const { return calling_; }

    // --- services ---------------------------------------------------------------------------
    /// The service of type T, or null. Services are freed after every object, last set first.
    template <class T>
    T* Service() const;
    /// Sets (or replaces) the service of type T and returns it.
    template <class T>
    T& SetService(std::unique_ptr<T> service);

    /// Program end: OnProgramEnd of every created component and the program-end hooks, then
    /// every object is destroyed. Called by the destructor if not called before.
    void Shutdown();

private:
    friend class GameObject;
    friend class Component;
    friend class SceneList;
    friend class CallingScope;
    friend GameObject* detail::ResolveObject(std::uint32_t, std::uint32_t);

    struct ObjectSlot {
        std::unique_ptr<GameObject> object;
        std::uint32_t generation = 0;
        bool live = false;
    };
    struct ServiceEntry {
        std::type_index type;
        std::unique_ptr<void, void (*)(void*)> object;
    };

    GameObject* Resolve(std::uint32_t index, std::uint32_t generation) const {
        if (index >= objectSlots_.size()) return nullptr;
        const ObjectSlot& slot = objectSlots_[index];
        return slot.live && slot.generation == generation ? slot.object.get() : nullptr;
    }
    GameObject* Allocate(std::string name, GameObject* parent, bool isTemplate);
    GameObject* CopyTree(const GameObject& source, GameObject* parent,
                         std::vector<std::pair<const GameObject*, GameObject*>>& pairs);
    GameObject* InstantiateImpl(const GameObject& source, GameObject* parent,
                                const glm::vec3* position, const glm::quat* rotation);
    void Attach(GameObject& object, std::unique_ptr<Component> component);
    void Refresh(Component& component);
    void UpdateActive(GameObject& object);
    void ApplyActive(GameObject& object, bool parentActive);
    void MarkDestroyed(GameObject& object);
    void Teardown(Component& component);
    void TeardownTree(GameObject& object);
    void FreeTree(GameObject& object);
    void ProcessDestroyed();
    void PurgeDead();
    void FlushStarts();
    void OpenBatch() { ++batchDepth_; }
    void CloseBatch();
    void DestroySceneObjects();
    void DetachFromParent(GameObject& object);
    template <void (Component::*Hook)()>
    void RunStep(const std::vector<Component*>& list, const char* name);

    static Engine* current_;
    Engine* previous_ = nullptr;

    Clocks clocks_;
    LayerTable layers_;
    RoutineScheduler routines_;
    TimerQueue timers_;
    SceneList scenes_;
    std::unique_ptr<JobSystem> jobs_;
    FrameSlots frameSlots_;

    std::vector<ObjectSlot> objectSlots_;
    std::vector<std::uint32_t> freeSlots_;
    std::uint32_t firstGeneration_;
    std::vector<GameObject*> objects_;    // creation order
    std::vector<Component*> components_;  // creation order, scene objects only
    std::vector<Component*> frameList_;   // components with OnFrame, creation order
    std::vector<Component*> physicsList_;
    std::vector<Component*> afterFrameList_;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> startBatch_;
    std::vector<Component*> pendingCreate_;
    std::vector<GameObject*> destroyedObjects_;
    std::vector<Component*> destroyedComponents_;
    std::vector<std::function<void()>> frameSystems_;
    std::vector<std::function<void()>> programEnd_;
    std::vector<std::function<void()>> sceneChange_;
    Component* calling_ = nullptr;
    std::uint64_t treeVersion_ = 0;
    std::vector<ServiceEntry> services_;
    std::uint64_t nextSerial_ = 1;
    int batchDepth_ = 0;
    bool inFrame_ = false;
    bool deadPending_ = false;
    bool shutDown_ = false;
};

// --- template definitions --------------------------------------------------------------------

template <class T>
T* Engine::Instantiate(const T& component, GameObject* parent) {
    GameObject* copy = Instantiate(component.Object(), parent);
    return copy != nullptr ? static_cast<T*>(copy->ComponentAt(component.IndexOnObject()))
                           : nullptr;
}

template <class T>
T* Engine::Instantiate(const T& component, const glm::vec3& position, const glm::quat& rotation,
                       GameObject* parent) {
    GameObject* copy = Instantiate(component.Object(), position, rotation, parent);
    return copy != nullptr ? static_cast<T*>(copy->ComponentAt(component.IndexOnObject()))
                           : nullptr;
}

template <class T>
std::vector<T*> Engine::FindAll() const {
    std::vector<T*> out;
    for (Component* component : components_) {
        if (!component->alive_ || !component->owner_->ActiveInHierarchy()) continue;
        if (T* typed = dynamic_cast<T*>(component)) out.push_back(typed);
    }
    return out;
}

template <class T>
T* Engine::FindFirst() const {
    for (Component* component : components_) {
        if (!component->alive_ || !component->owner_->ActiveInHierarchy()) continue;
        if (T* typed = dynamic_cast<T*>(component)) return typed;
    }
    return nullptr;
}

template <class T>
T* Engine::Service() const {
    for (const ServiceEntry& entry : services_) {
        if (entry.type == std::type_index(typeid(T))) return static_cast<T*>(entry.object.get());
    }
    return nullptr;
}

template <class T>
T& Engine::SetService(std::unique_ptr<T> service) {
    T* raw = service.get();
    std::unique_ptr<void, void (*)(void*)> erased(service.release(),
                                                  [](void* p) { delete static_cast<T*>(p); });
    for (ServiceEntry& entry : services_) {
        if (entry.type == std::type_index(typeid(T))) {
            entry.object = std::move(erased);
            return *raw;
        }
    }
    services_.push_back({std::type_index(typeid(T)), std::move(erased)});
    return *raw;
}

// --- shorthands on the running engine ---------------------------------------------------------

inline GameObject* Instantiate(const GameObject& source, GameObject* parent = nullptr) {
    return Engine::Current()->Instantiate(source, parent);
}
inline GameObject* Instantiate(const GameObject& source, const glm::vec3& position,
                               const glm::quat& rotation, GameObject* parent = nullptr) {
    return Engine::Current()->Instantiate(source, position, rotation, parent);
}
inline void Destroy(GameObject* object, double delaySeconds = 0.0) {
    Engine::Current()->Destroy(object, delaySeconds);
}
inline void Destroy(const ObjectRef& object, double delaySeconds = 0.0) {
    Engine::Current()->Destroy(object, delaySeconds);
}
inline GameObject* FindObject(std::string_view name) {
    return Engine::Current()->FindObject(name);
}

}  // namespace engine
