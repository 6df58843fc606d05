/*
 * Keeps an object's place in the tree and its placement in the world. Only local position,
 * rotation and scale are stored; world values are worked out on each call by walking up the
 * parents, and world setters convert their input through the parent before storing it. Nothing is
 * cached, so moving a parent moves its whole subtree at once. Changes to the tree's shape or to
 * activity are passed on to the engine, which also takes over the attaching of components.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Maths.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)) {
}

GameObject::~GameObject() = default;

// A layer outside the range is logged and the old layer stays.
void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer >= LayerTable::kCount) {
        Log::Error("GameObject '" + name_ + "': layer " + std::to_string(layer) +
                   " is out of range 0..31");
        return;
    }
    layer_ = layer;
}

void GameObject::SetLayer(std::string_view layerName) {
    const int layer = engine_->Layers().NameToLayer(layerName);
    if (layer < 0) {
        Log::Error("GameObject '" + name_ + "': unknown layer '" + std::string(layerName) + "'");
        return;
    }
    layer_ = layer;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // A destroyed object still records the flag, but the engine is no longer told.
    if (alive_) engine_->UpdateActive(*this);
}

void GameObject::KeepAcrossScenes() {
    // The flag sits on the root because KeptAcrossScenes reads only the root. Keeping a child
    // therefore keeps its whole tree, and an object moved under another root follows that root's
    // flag.
    Root()->keepAcrossScenes_ = true;
}

bool GameObject::KeptAcrossScenes() const {
    const GameObject* root = this;
    while (root->parent_ != nullptr)
        root = root->parent_;
    return root->keepAcrossScenes_;
}

GameObject* GameObject::Root() {
    GameObject* root = this;
    while (root->parent_ != nullptr)
        root = root->parent_;
    return root;
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
    for (const GameObject* node = parent_; node != nullptr; node = node->parent_) {
        if (node == &ancestor) return true;
    }
    return false;
}

void GameObject::SetParent(GameObject* parent, bool keepWorld) {
    if (parent == parent_ || !alive_) return;
    // A loop in the tree would make every walk up the parents, such as Root or Position, run
    // forever.
    if (parent != nullptr && (parent == this || parent->IsChildOf(*this))) {
        Log::Error("GameObject '" + name_ + "': cannot become a child of its own tree");
        return;
    }
    if (parent != nullptr && (parent->template_ != template_ || !parent->alive_)) {
        Log::Error("GameObject '" + name_ + "': templates and scene objects cannot be mixed");
        return;
    }
    engine_->TouchTree();
    // World values must be read before the links change, since they are computed through the old
    // parent.
    const glm::vec3 worldPosition = Position();
    const glm::quat worldRotation = Rotation();
    const glm::vec3 worldScale = LossyScale();
    if (parent_ != nullptr) {
        auto& siblings = parent_->children_;
        // Relies on parent_ and children_ agreeing: a child is always listed by its parent, so the
        // search finds it.
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    }
    parent_ = parent;
    if (parent_ != nullptr) parent_->children_.push_back(this);
    // Runs after parent_ is switched, because the setters convert through the new parent. Without
    // keepWorld the local values stay as they are and the object shifts along with its new parent.
    if (keepWorld) {
        SetPositionAndRotation(worldPosition, worldRotation);
        const glm::vec3 parentScale = parent_ != nullptr ? parent_->LossyScale() : glm::vec3(1.0f);
        for (int i = 0; i < 3; ++i) {
            // World scale 2 under a parent of scale 4 gives local scale 0.5. On an axis where the
            // parent's scale is 0 there is nothing to divide by, so the world value is stored as
            // is.
            localScale_[i] =
                parentScale[i] != 0.0f ? worldScale[i] / parentScale[i] : worldScale[i];
        }
    }
    // The new ancestors may differ from the old ones in being active.
    engine_->UpdateActive(*this);
}

GameObject* GameObject::Child(std::size_t index) const {
    return index < children_.size() ? children_[index] : nullptr;
}

// Walks one name per step: "Arm/Hand" first finds the child "Arm", then "Hand" under it. Each step
// takes the first match in sibling order and never goes back, so a second "Arm" is not searched.
// Inactive children match too, and an empty path gives null.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* node = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const GameObject* next = nullptr;
        for (const GameObject* child : node->children_) {
            if (child->name_ == step) {
                next = child;
                break;
            }
        }
        if (next == nullptr) return nullptr;
        node = next;
    }
    return node == this ? nullptr : const_cast<GameObject*>(node);
}

std::size_t GameObject::SiblingIndex() const {
    if (parent_ == nullptr) return 0;
    const auto& siblings = parent_->children_;
    return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), this) -
                                    siblings.begin());
}

void GameObject::SetSiblingIndex(std::size_t index) {
    if (parent_ == nullptr) return;
    engine_->TouchTree();
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    // The index counts positions after removal: in A, B, C, moving A to 1 gives B, A, C. Larger
    // values are clamped to the end, which MoveToLastSibling relies on.
    index = std::min(index, siblings.size());
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), this);
}

void GameObject::MoveToLastSibling() {
    if (parent_ != nullptr) SetSiblingIndex(parent_->children_.size());
}

// --- transform ------------------------------------------------------------------------------

glm::mat4 GameObject::LocalMatrix() const {
    // A point is scaled first, then rotated, then moved; swapping these steps would scale or turn
    // the offset as well.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

glm::mat4 GameObject::LocalToWorldMatrix() const {
    return parent_ != nullptr ? parent_->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

glm::mat4 GameObject::WorldToLocalMatrix() const {
    // Needs a non-zero scale on each axis up the chain, as a flattened matrix has no inverse.
    // SetPosition depends on this through the parent's matrix.
    return glm::inverse(LocalToWorldMatrix());
}

glm::vec3 GameObject::Position() const {
    return parent_ != nullptr ? parent_->LocalToWorldPoint(localPosition_) : localPosition_;
}

void GameObject::SetPosition(const glm::vec3& position) {
    localPosition_ = parent_ != nullptr ? parent_->WorldToLocalPoint(position) : position;
}

glm::quat GameObject::Rotation() const {
    // Built from rotations alone, so scale has no influence. Normalizing keeps rounding errors
    // from adding up along the chain.
    return parent_ != nullptr ? glm::normalize(parent_->Rotation() * localRotation_)
                              : localRotation_;
}

void GameObject::SetRotation(const glm::quat& rotation) {
    const glm::quat world = glm::normalize(rotation);
    // Solves parent * local = world for local. If parent and requested rotation are both 90
    // degrees about Y, the local rotation becomes identity.
    localRotation_ =
        parent_ != nullptr ? glm::normalize(glm::inverse(parent_->Rotation()) * world) : world;
}

void GameObject::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

glm::vec3 GameObject::LossyScale() const {
    if (parent_ == nullptr) return localScale_;
    // Undo the world rotation; what is left on the diagonal is the scale.
    const glm::mat3 world(LocalToWorldMatrix());
    // The transpose of a rotation matrix is its inverse. Under a parent scaled (2, 1, 1), a child
    // turned 90 degrees about Z reads (1, 2, 1), as its own Y axis lies along the parent's X. At
    // angles in between, shear remains off the diagonal and is dropped, so the result is
    // approximate.
    const glm::mat3 unrotated = glm::transpose(glm::mat3_cast(Rotation())) * world;
    return {unrotated[0][0], unrotated[1][1], unrotated[2][2]};
}

glm::vec3 GameObject::LocalEulerAngles() const {
    return EulerFromQuat(localRotation_);
}
void GameObject::SetLocalEulerAngles(const glm::vec3& degrees) {
    localRotation_ = QuatFromEuler(degrees);
}
glm::vec3 GameObject::EulerAngles() const {
    return EulerFromQuat(Rotation());
}
void GameObject::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(QuatFromEuler(degrees));
}

glm::vec3 GameObject::Forward() const {
    return Rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
}
glm::vec3 GameObject::Right() const {
    return Rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
}
glm::vec3 GameObject::Up() const {
    return Rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
}

void GameObject::SetForward(const glm::vec3& direction) {
    SetRotation(LookRotation(direction, glm::vec3(0.0f, 1.0f, 0.0f)));
}

// The three conversions differ in what they apply. For an unrotated root at (5, 0, 0) with scale
// 2, the input (1, 0, 0) becomes (7, 0, 0) as a point, (1, 0, 0) as a direction, which is only
// rotated, and (2, 0, 0) as a vector, where w = 0 leaves out the position.
glm::vec3 GameObject::LocalToWorldPoint(const glm::vec3& point) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(point, 1.0f));
}
glm::vec3 GameObject::WorldToLocalPoint(const glm::vec3& point) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(point, 1.0f));
}
glm::vec3 GameObject::LocalToWorldDirection(const glm::vec3& direction) const {
    return Rotation() * direction;
}
glm::vec3 GameObject::WorldToLocalDirection(const glm::vec3& direction) const {
    return glm::inverse(Rotation()) * direction;
}
glm::vec3 GameObject::LocalToWorldVector(const glm::vec3& vector) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(vector, 0.0f));
}
glm::vec3 GameObject::WorldToLocalVector(const glm::vec3& vector) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(vector, 0.0f));
}

void GameObject::Translate(const glm::vec3& offset, Space space) {
    // A Self offset is turned but not scaled, so its length is in world units.
    SetPosition(Position() + (space == Space::Self ? LocalToWorldDirection(offset) : offset));
}

void GameObject::Rotate(const glm::vec3& eulerDegrees, Space space) {
    const glm::quat turn = QuatFromEuler(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; on the left, as below, about
        // the world's.
        localRotation_ = glm::normalize(localRotation_ * turn);
    } else {
        SetRotation(turn * Rotation());
    }
}

void GameObject::Rotate(const glm::vec3& axis, float degrees, Space space) {
    // An axis this short has no usable direction, and normalizing it would divide by nearly zero.
    if (glm::length(axis) < 1e-6f) return;
    const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    if (space == Space::Self) {
        localRotation_ = glm::normalize(localRotation_ * turn);
    } else {
        SetRotation(turn * Rotation());
    }
}

void GameObject::RotateAbout(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    if (glm::length(axis) < 1e-6f) return;
    const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // Both the offset from the point and the facing are turned. About the origin and the Y axis,
    // 90 degrees take (1, 0, 0) to (0, 0, -1).
    SetPositionAndRotation(point + turn * (Position() - point), turn * Rotation());
}

void GameObject::FaceTowardsLevel(const glm::vec3& target) {
    const glm::vec3 position = Position();
    // Giving the target this object's own height keeps the facing level. A target straight above
    // or below leaves no direction, so the rotation stays.
    FaceTowards({target.x, position.y, target.z});
}

void GameObject::FaceTowards(const glm::vec3& target, const glm::vec3& up) {
    const glm::vec3 direction = target - Position();
    if (glm::length(direction) < 1e-6f) return;
    SetRotation(LookRotation(direction, up));
}

// --- components -----------------------------------------------------------------------------

Component* GameObject::ComponentAt(std::size_t index) const {
    // The object keeps ownership. Engine::Instantiate uses the index to find a component's
    // counterpart in a copy.
    return index < components_.size() ? components_[index].get() : nullptr;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    // Ownership moves to the engine, which keeps the lists that run component hooks.
    engine_->Attach(*this, std::move(component));
}

}  // namespace engine
