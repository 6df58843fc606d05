#pragma once
// GameObject: a node of the scene tree. It has a name, a tag, a layer (0..31), an active-self
// flag, a parent and ordered children, a transform (local position, rotation, scale; world
// values derived on demand) and a list of components. Objects are made and destroyed through
// the Engine (Engine::CreateObject, Instantiate, Destroy) which owns them; everyone else holds
// an ObjectRef, or a plain pointer only within one call.
//
// Conventions: +Z is forward, +Y up, +X right; angles in degrees; Euler angles apply roll (z)
// first, then pitch (x), then yaw (y), i.e. rotation = yaw * pitch * roll.

#include <cstddef>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {

class Engine;

enum class Space { Self, World };

class GameObject {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    Engine& OwnerEngine() const { return *engine_; }
    /// This object's handle.
    ObjectRef Handle() const { return self_; }
    /// False from the moment the object (or one of its parents) is destroyed.
    bool IsAlive() const { return alive_; }
    /// Part of a template: kept out of every scene, runs no hooks.
    bool IsTemplate() const { return template_; }

    // --- name, tag, layer -------------------------------------------------------------------
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    /// 0..31; anything else is refused with an error.
    void SetLayer(int layer);
    /// Sets the layer by its name in the engine's layer table; an unknown name is refused.
    void SetLayer(std::string_view layerName);

    // --- activation ---------------------------------------------------------------------------
    bool ActiveSelf() const { return activeSelf_; }
    /// Active and every parent active.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    /// Marks the root of this object to outlive scene changes (with its whole tree).
    void KeepAcrossScenes();
    bool KeptAcrossScenes() const;

    // --- hierarchy ---------------------------------------------------------------------------
    GameObject* Parent() const { return parent_; }
    GameObject* Root();
    /// Re-parents (null: to the root). keepWorld keeps the world position, rotation and
    /// (approximately) scale; otherwise the local values stay. A parent inside this object's
    /// own tree is refused with an error.
    void SetParent(GameObject* parent, bool keepWorld = true);
    std::size_t ChildCount() const { return children_.size(); }
    /// Child by index; null when out of range.
    GameObject* Child(std::size_t index) const;
    const std::vector<GameObject*>& Children() const { return children_; }
    /// Descendant by a path of names separated by '/', e.g. "Name/Name_Text" (inactive ones
    /// too); null when a step is missing.
    GameObject* FindChild(std::string_view path) const;
    bool IsChildOf(const GameObject& ancestor) const;
    std::size_t SiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    /// First sibling: drawn first, i.e. behind its siblings.
    void MoveToFirstSibling() { SetSiblingIndex(0); }
    /// Last sibling: drawn last, i.e. in front of its siblings.
    void MoveToLastSibling();

    // --- transform ----------------------------------------------------------------------------
    const glm::vec3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& position) { localPosition_ = position; }
    const glm::quat& LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& rotation) { localRotation_ = glm::normalize(rotation); }
    const glm::vec3& LocalScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& scale) { localScale_ = scale; }

    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& position);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& rotation);
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);
    /// World scale as far as a scale can express it (exact without rotated, non-uniform parents).
    glm::vec3 LossyScale() const;

    /// Euler angles in degrees, each in [0, 360).
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);

    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;
    /// Turns the object so that its forward points along `direction` (up kept near world up).
    void SetForward(const glm::vec3& direction);

    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;
    /// Points go through position, rotation and scale; directions through rotation only;
    /// vectors through rotation and scale.
    glm::vec3 LocalToWorldPoint(const glm::vec3& point) const;
    glm::vec3 WorldToLocalPoint(const glm::vec3& point) const;
    glm::vec3 LocalToWorldDirection(const glm::vec3& direction) const;
    glm::vec3 WorldToLocalDirection(const glm::vec3& direction) const;
    glm::vec3 LocalToWorldVector(const glm::vec3& vector) const;
    glm::vec3 WorldToLocalVector(const glm::vec3& vector) const;

    /// Moves by `offset` in world axes or in this object's own axes.
    void Translate(const glm::vec3& offset, Space space = Space::Self);
    /// Rotates by Euler angles (degrees) about the object's own axes or the world axes.
    void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
    void Rotate(const glm::vec3& axis, float degrees, Space space = Space::Self);
    /// Rotates position and rotation about a world point and world axis.
    void RotateAbout(const glm::vec3& point, const glm::vec3& axis, float degrees);
    /// Turns forward towards `target`, with the object's up as close to `up` as it can be.
    void FaceTowards(const glm::vec3& target, const glm::vec3& up = {0.0f, 1.0f, 0.0f});
    /// Turns about the world up axis only, towards the target's point at this object's height.
    void FaceTowardsLevel(const glm::vec3& target);

    // --- components ----------------------------------------------------------------------------
    /// Adds a component; it is created (and enabled) at once when the object is active, or at
    /// the end of the scene build / copy that is making it.
    template <class T, class... Args>
    T* Add(Args&&... args);
    /// First live component of type T on this object.
    template <class T>
    T* Get() const;
    /// This object first, then its parents, nearest first. Inactive objects are skipped unless
    /// includeInactive.
    template <class T>
    T* GetInParents(bool includeInactive = false) const;
    /// This object first, then its children, depth first.
    template <class T>
    T* GetInChildren(bool includeInactive = false) const;
    /// On this object, its parent or its grandparent (whatever their active state).
    template <class T>
    T* GetOnSelfParentOrGrandparent() const;
    template <class T>
    std::vector<T*> GetAll() const;
    template <class T>
    std::vector<T*> GetAllInChildren(bool includeInactive = false) const;
    /// Number of slots in the component list (destroyed components leave an empty slot).
    std::size_t ComponentSlots() const { return components_.size(); }
    /// Component at `index`; null for a destroyed one.
    Component* ComponentAt(std::size_t index) const;

private:
    friend class Engine;
    GameObject(Engine& engine, std::string name);

    void Attach(std::unique_ptr<Component> component);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;
    template <class T>
    T* FindInChildren(bool includeInactive) const;

    Engine* engine_;
    ObjectRef self_;
    std::uint64_t serial_ = 0;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool alive_ = true;
    bool template_ = false;
    bool keepAcrossScenes_ = false;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    std::vector<std::unique_ptr<Component>> components_;
};

// --- template definitions ------------------------------------------------------------------

template <class T, class... Args>
T* GameObject::Add(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "Add<T>: T must be a component");
    static_assert(std::is_same_v<typename T::ComponentType, T>,
                  "derive components through ComponentOf<T> (or ComponentOf<T, Base>)");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    static_cast<Component*>(raw)->stepHooks_ = detail::StepHooksOf<T>();
    Attach(std::move(component));
    return raw;
}

template <class T>
T* GameObject::Get() const {
    for (const auto& component : components_) {
        if (component == nullptr || !component->alive_) continue;
        if (T* typed = dynamic_cast<T*>(component.get())) return typed;
    }
    return nullptr;
}

template <class T>
T* GameObject::GetInParents(bool includeInactive) const {
    for (const GameObject* node = this; node != nullptr; node = node->parent_) {
        if (!includeInactive && !node->activeInHierarchy_) continue;
        if (T* found = node->Get<T>()) return found;
    }
    return nullptr;
}

template <class T>
T* GameObject::FindInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* found = Get<T>()) return found;
    for (const GameObject* child : children_) {
        if (T* found = child->FindInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

template <class T>
T* GameObject::GetInChildren(bool includeInactive) const {
    return FindInChildren<T>(includeInactive);
}

template <class T>
T* GameObject::GetOnSelfParentOrGrandparent() const {
    if (T* found = Get<T>()) return found;
    if (parent_ == nullptr) return nullptr;
    if (T* found = parent_->Get<T>()) return found;
    return parent_->parent_ != nullptr ? parent_->parent_->Get<T>() : nullptr;
}

template <class T>
std::vector<T*> GameObject::GetAll() const {
    std::vector<T*> out;
    for (const auto& component : components_) {
        if (component == nullptr || !component->alive_) continue;
        if (T* typed = dynamic_cast<T*>(component.get())) out.push_back(typed);
    }
    return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& component : components_) {
        if (component == nullptr || !component->alive_) continue;
        if (T* typed = dynamic_cast<T*>(component.get())) out.push_back(typed);
    }
    for (const GameObject* child : children_)
        child->CollectInChildren(out, includeInactive);
}

template <class T>
std::vector<T*> GameObject::GetAllInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
}

template <class T>
T* Component::Get() const {
    return owner_->Get<T>();
}

}  // namespace engine
