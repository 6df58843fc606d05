#pragma once
// Component: the base of every behaviour that sits on a GameObject, and Ref<T>, the handle to a
// component that reads as missing once it (or its object) is destroyed. The engine calls the
// hooks below; all are optional. Derive through ComponentOf so copies of templates can clone it:
//
//   class Spinner final : public engine::ComponentOf<Spinner> {
//   public:
//       float degreesPerSecond = 90.0f;
//       void OnFrame() override;
//   };
//   Spinner* s = object->Add<Spinner>();
//
// Hook rules (the engine guarantees them):
//  - OnCreated runs once, when the component is added or its scene / copy is built, if the
//    object is active in the hierarchy; otherwise at the object's first activation.
//  - OnEnabled / OnDisabled run at every change of "active and enabled".
//  - OnStart runs once, before the first physics or frame step of the component.
//  - OnFrame / OnPhysicsStep / OnAfterFrame run while active, enabled and started, in creation
//    order of the components.
//  - From Destroy on, a component runs no hook; at the end of the frame OnDisabled (if it was
//    active and enabled) and OnDestroyed (if its OnCreated had returned) run. A component
//    destroyed during its own OnCreated therefore runs nothing more.
//  - OnProgramEnd runs once for every created, live component when the engine shuts down.
//  - Contact and trigger hooks are called by the physics layer after a physics step.
//  - A hook that throws is logged with the hook's, the component's and the object's names and
//    the frame goes on (engine/core/HookGuard.h); while a hook runs, its component owns the
//    timers and value tweens made without an owner.
// Hooks must be public overrides. A component whose copy needs care (owned native buffers,
// jobs) writes its own copy constructor, or overrides Clone.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace engine {

class Engine;
class GameObject;
struct Contact;

namespace detail {
enum StepHookBits : std::uint8_t { kHookFrame = 1, kHookPhysics = 2, kHookAfterFrame = 4 };
}

class Component {
public:
    virtual ~Component();
    Component& operator=(const Component&) = delete;

    /// The object this component sits on; valid from Add on (not in the constructor) for as
    /// long as the component exists. The same holds for everything below that needs the object.
    GameObject& Object() const { return *owner_; }
    ObjectRef ObjectHandle() const;
    Engine& OwnerEngine() const;
    /// Position of this component in its object's component list (stable for its lifetime).
    std::uint32_t IndexOnObject() const { return index_; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Not destroyed, object active in the hierarchy, and enabled.
    bool IsActiveAndEnabled() const { return alive_ && activeEnabled_; }
    /// False from the moment the component or its object is destroyed.
    bool IsAlive() const { return alive_; }

    /// First component of type T on the same object (null when there is none).
    template <class T>
    T* Get() const;

    /// Runs `routine` now up to its first wait; it is owned by this component and stops when the
    /// object is deactivated or destroyed. On an inactive object nothing starts (a warning).
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    virtual void OnStart() {}
    virtual void OnPhysicsStep() {}
    virtual void OnFrame() {}
    virtual void OnAfterFrame() {}
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}
    virtual void OnProgramEnd() {}
    virtual void OnContactEnter(const Contact&) {}
    virtual void OnContactStay(const Contact&) {}
    virtual void OnContactExit(const Contact&) {}
    virtual void OnTriggerEnter(const Contact&) {}
    virtual void OnTriggerStay(const Contact&) {}
    virtual void OnTriggerExit(const Contact&) {}

    /// A copy for a copied object tree; the engine state (owner, hooks run) is not copied.
    virtual std::unique_ptr<Component> Clone() const = 0;

    /// Family bits a module gives its components (the UI marks rectangles, graphics, lists), so
    /// hot loops tell families apart without RTTI. 0 unless set.
    std::uint8_t KindBits() const { return kindBits_; }

protected:
    Component() = default;
    /// Copies the enabled flag and the family bits; a copy starts its life anew.
    Component(const Component& other)
        : enabled_(other.enabled_), stepHooks_(other.stepHooks_), kindBits_(other.kindBits_) {}
    /// Adds family bits (in the constructor).
    void AddKindBits(std::uint8_t bits) { kindBits_ |= bits; }

private:
    friend class Engine;
    friend class GameObject;
    friend class RoutineScheduler;

    bool CanStep() const { return alive_ && activeEnabled_ && started_; }

    GameObject* owner_ = nullptr;
    std::uint64_t serial_ = 0;  // creation order
    std::uint32_t index_ = 0;
    std::uint32_t routineCount_ = 0;
    bool enabled_ = true;
    std::uint8_t stepHooks_ = 0;
    std::uint8_t kindBits_ = 0;
    bool alive_ = false;
    bool activeEnabled_ = false;
    bool createdBegun_ = false;
    bool createdDone_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool pendingBatch_ = false;
    bool createdBeforeDestroy_ = false;
};

/// CRTP helper: gives T a Clone through its copy constructor. For a chain of components,
/// derive as `class Boss : public ComponentOf<Boss, Enemy>` where Enemy is itself a component.
template <class T, class Base = Component>
class ComponentOf : public Base {
public:
    using ComponentType = T;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }

protected:
    using Base::Base;
};

namespace detail {
/// Which step hooks T overrides, so the frame loop only visits components that have them.
template <class T>
constexpr std::uint8_t StepHooksOf() {
    static_assert(
        requires { &T::OnFrame; } && requires { &T::OnPhysicsStep; } &&
            requires { &T::OnAfterFrame; },
        "component hooks must be public overrides");
    std::uint8_t bits = 0;
    if (!std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>) bits |= kHookFrame;
    if (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>) bits |= kHookPhysics;
    if (!std::is_same_v<decltype(&T::OnAfterFrame), void (Component::*)()>) {
        bits |= kHookAfterFrame;
    }
    return bits;
}

Component* ResolveComponent(const ObjectRef& object, std::uint32_t index);
}  // namespace detail

/// A handle to a component: its object's handle plus the component's index on that object, so
/// copying a template only has to map objects. Reads as missing once the component or its
/// object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* component) {
        if (component != nullptr) {
            object_ = component->ObjectHandle();
            index_ = component->IndexOnObject();
        }
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : object_(other.object_), index_(other.index_) {}

    T* Get() const { return static_cast<T*>(detail::ResolveComponent(object_, index_)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    /// Equal when both name the same component, or both read as missing.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        if (object_.Key() == other.object_.Key() && index_ == other.index_) return true;
        return Get() == nullptr && other.Get() == nullptr;
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* component) const { return Get() == component; }

    /// The handle of the component's object (missing when the object is gone).
    const ObjectRef& ObjectHandle() const { return object_; }
    bool IsEmpty() const { return object_.IsEmpty(); }

private:
    template <class>
    friend class Ref;
    ObjectRef object_;
    std::uint32_t index_ = 0;
};

}  // namespace engine
