#pragma once
// One sandbox unit's unlock state, as its selection button knows it. Stored inside
// SandboxSelectedData by NewDataMgr; the sandbox placement screens read and write it.

#include <string>

#include "engine/storage/Json.h"

namespace Tarnok {

struct SandboxSelected {
    std::string name;
    bool unlocked = false;

    bool operator==(const SandboxSelected&) const = default;
};
ENGINE_JSON_RECORD_WITH_DEFAULTS(SandboxSelected, name, unlocked)

}  // namespace Tarnok
