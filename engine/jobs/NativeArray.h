#pragma once
// Long-lived buffers that jobs read and write. A NativeArray has a fixed length and is freed once
// (Dispose may be called again safely); a NativeList grows and keeps its capacity when cleared,
// so a job that refills it every run allocates nothing once it has grown. Both are move-only:
// a copy is always explicit (CopyFrom / the constructors taking a span).

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

namespace engine {

template <typename T>
class NativeArray {
public:
    NativeArray() = default;
    explicit NativeArray(std::size_t length) { Allocate(length); }
    explicit NativeArray(std::span<const T> source) { CopyFrom(source); }
    NativeArray(NativeArray&& other) noexcept { Swap(other); }
    NativeArray& operator=(NativeArray&& other) noexcept {
        NativeArray moved(std::move(other));
        Swap(moved);
        return *this;
    }
    NativeArray(const NativeArray&) = delete;
    NativeArray& operator=(const NativeArray&) = delete;

    /// Allocates `length` value-initialised elements, freeing what was held before.
    void Allocate(std::size_t length) {
        data_ = std::make_unique<T[]>(length);
        length_ = length;
        created_ = true;
    }
    /// Allocates `length` elements left uninitialised, for storage that is overwritten whole
    /// before it is read (a plain type only: its elements may be read only after writing).
    void AllocateUninitialized(std::size_t length) requires std::is_trivially_copyable_v<T> {
        data_ = std::make_unique_for_overwrite<T[]>(length);
        length_ = length;
        created_ = true;
    }
    /// Makes this array an exact copy of `source` (reusing the storage when the length matches).
    /// A plain type is copied as one block into uninitialised storage.
    void CopyFrom(std::span<const T> source) {
        if (!created_ || length_ != source.size()) {
            if constexpr (std::is_trivially_copyable_v<T>) {
                AllocateUninitialized(source.size());
            } else {
                Allocate(source.size());
            }
        }
        std::copy(source.begin(), source.end(), data_.get());
    }
    void Dispose() {
        data_.reset();
        length_ = 0;
        created_ = false;
    }
    bool IsCreated() const { return created_; }

    std::size_t Length() const { return length_; }
    T* Data() { return data_.get(); }
    const T* Data() const { return data_.get(); }
    T& operator[](std::size_t i) {
        assert(i < length_);
        return data_[i];
    }
    const T& operator[](std::size_t i) const {
        assert(i < length_);
        return data_[i];
    }
    std::span<T> AsSpan() { return {data_.get(), length_}; }
    std::span<const T> AsSpan() const { return {data_.get(), length_}; }
    T* begin() { return data_.get(); }
    T* end() { return data_.get() + length_; }
    const T* begin() const { return data_.get(); }
    const T* end() const { return data_.get() + length_; }

private:
    void Swap(NativeArray& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(length_, other.length_);
        std::swap(created_, other.created_);
    }
    std::unique_ptr<T[]> data_;
    std::size_t length_ = 0;
    bool created_ = false;
};

template <typename T>
class NativeList {
public:
    NativeList() = default;
    explicit NativeList(std::size_t capacity) { items_.reserve(capacity); }
    NativeList(NativeList&&) noexcept = default;
    NativeList& operator=(NativeList&&) noexcept = default;
    NativeList(const NativeList&) = delete;
    NativeList& operator=(const NativeList&) = delete;

    void Clear() { items_.clear(); }
    void Add(const T& value) { items_.push_back(value); }
    void Reserve(std::size_t capacity) { items_.reserve(capacity); }
    /// Removes the element at `index`, keeping the order of the others.
    void RemoveAt(std::size_t index) {
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    }
    void Resize(std::size_t length) { items_.resize(length); }
    /// Trades storage with `other` without copying (a mesh stage hands its buffers over so).
    void Swap(std::vector<T>& other) noexcept { items_.swap(other); }

    std::size_t Length() const { return items_.size(); }
    std::size_t Capacity() const { return items_.capacity(); }
    T& operator[](std::size_t i) { return items_[i]; }
    const T& operator[](std::size_t i) const { return items_[i]; }
    T* Data() { return items_.data(); }
    const T* Data() const { return items_.data(); }
    std::span<T> AsSpan() { return items_; }
    std::span<const T> AsSpan() const { return items_; }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<T> items_;
};

}  // namespace engine
