#pragma once
// Generational handles for renderer resources (meshes, textures, fonts, render targets).
// A handle is an index plus the generation of the slot it was issued from; releasing a resource
// bumps the slot's generation, so an old handle is detected as stale and never reaches a freed
// GPU object. HandlePool is the table behind each handle type; only the Renderer owns pools.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

template <class Tag>
struct Handle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  ///< 0 never names a live slot: a default handle is null

    bool IsNull() const { return generation == 0; }
    explicit operator bool() const { return !IsNull(); }
    bool operator==(const Handle&) const = default;
};

struct MeshTag;
struct TextureTag;
struct FontTag;
struct RenderTargetTag;
using MeshHandle = Handle<MeshTag>;
using TextureHandle = Handle<TextureTag>;
using FontHandle = Handle<FontTag>;
using RenderTargetHandle = Handle<RenderTargetTag>;

/// Slots of T addressed by Handle<Tag>. Get() returns nullptr for null, stale or out-of-range
/// handles. Slots are reused after Remove() with a higher generation.
template <class T, class Tag>
class HandlePool {
public:
    using HandleType = Handle<Tag>;

    HandleType Add(T value) {
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.push_back(Slot{});
        }
        Slot& slot = slots_[index];
        slot.value.emplace(std::move(value));
        ++live_;
        return HandleType{index, slot.generation};
    }

    T* Get(HandleType handle) {
        if (handle.IsNull() || handle.index >= slots_.size()) return nullptr;
        Slot& slot = slots_[handle.index];
        if (slot.generation != handle.generation || !slot.value) return nullptr;
        return &*slot.value;
    }
    const T* Get(HandleType handle) const { return const_cast<HandlePool*>(this)->Get(handle); }

    /// Takes the value out and retires the handle; nullopt when the handle was not live.
    std::optional<T> Remove(HandleType handle) {
        if (Get(handle) == nullptr) return std::nullopt;
        Slot& slot = slots_[handle.index];
        std::optional<T> out = std::move(slot.value);
        slot.value.reset();
        // Skip 0 on wrap-around so a recycled slot never matches a null handle.
        if (++slot.generation == 0) slot.generation = 1;
        free_.push_back(handle.index);
        --live_;
        return out;
    }

    std::size_t LiveCount() const { return live_; }

    template <class F>
    void ForEach(F&& f) {
        for (Slot& slot : slots_)
            if (slot.value) f(*slot.value);
    }

private:
    struct Slot {
        std::uint32_t generation = 1;
        std::optional<T> value;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::size_t live_ = 0;
};

}  // namespace engine
