#pragma once
// ObjectRef: a handle to a GameObject that knows when its object is gone. It holds a slot index
// and a generation; from the moment the object is destroyed it reads as missing (null, false),
// and it never follows a pointer to freed memory. Handles resolve against the running Engine.
//
// Copying a handle while a template is being copied (see Engine::Instantiate) maps handles that
// point inside the template to the matching object of the copy; that is the whole remapping
// mechanism, so component fields, containers and captured lambdas are all remapped alike.

#include <cstddef>
#include <cstdint>

namespace engine {

class GameObject;
class ObjectRef;

namespace detail {
/// Active while components of a template are being copied; null otherwise.
struct RemapTable;
extern thread_local constinit const RemapTable* t_remap;
void RemapInPlace(ObjectRef& ref);
GameObject* ResolveObject(std::uint32_t index, std::uint32_t generation);
}  // namespace detail

class ObjectRef {
public:
    static constexpr std::uint32_t kNoIndex = 0xffffffffu;

    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}
    ObjectRef(const GameObject* object);
    ObjectRef(const ObjectRef& other) noexcept
        : index_(other.index_), generation_(other.generation_) {
        if (detail::t_remap != nullptr) [[unlikely]]
            detail::RemapInPlace(*this);
    }
    ObjectRef& operator=(const ObjectRef& other) noexcept {
        index_ = other.index_;
        generation_ = other.generation_;
        if (detail::t_remap != nullptr) [[unlikely]]
            detail::RemapInPlace(*this);
        return *this;
    }
    ObjectRef(ObjectRef&&) noexcept = default;
    ObjectRef& operator=(ObjectRef&&) noexcept = default;

    /// The object, or null once it is destroyed (or when the handle was never set).
    GameObject* Get() const { return detail::ResolveObject(index_, generation_); }
    GameObject* operator->() const { return Get(); }
    GameObject& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    /// Two handles are equal when they name the same object, or when both read as missing.
    bool operator==(const ObjectRef& other) const {
        if (index_ == other.index_ && generation_ == other.generation_) return true;
        return Get() == nullptr && other.Get() == nullptr;
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const GameObject* object) const { return Get() == object; }

    /// True for a handle that was never pointed at anything (as opposed to one whose object died).
    bool IsEmpty() const { return index_ == kNoIndex; }
    /// Identity of the target, stable even after it died: for maps and sets of handles.
    std::uint64_t Key() const { return (std::uint64_t{generation_} << 32) | index_; }
    std::uint32_t Index() const { return index_; }
    std::uint32_t Generation() const { return generation_; }

private:
    friend class Engine;
    friend void detail::RemapInPlace(ObjectRef& ref);
    ObjectRef(std::uint32_t index, std::uint32_t generation)
        : index_(index), generation_(generation) {}

    std::uint32_t index_ = kNoIndex;
    std::uint32_t generation_ = 0;
};

}  // namespace engine
