#pragma once
// Internal: the map from source objects to their copies while a tree is being copied.

#include <cstdint>
#include <unordered_map>

#include "engine/core/Handle.h"

namespace engine::detail {

struct RemapTable {
    std::unordered_map<std::uint64_t, ObjectRef> map;  // source ObjectRef::Key() -> copy
};

/// Makes handle copies remap through `table` for its lifetime.
class RemapScope {
public:
    explicit RemapScope(const RemapTable& table) : previous_(t_remap) { t_remap = &table; }
    ~RemapScope() { t_remap = previous_; }
    RemapScope(const RemapScope&) = delete;
    RemapScope& operator=(const RemapScope&) = delete;

private:
    const RemapTable* previous_;
};

}  // namespace engine::detail
