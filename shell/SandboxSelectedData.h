#pragma once
// The unlock states of the sandbox units, kept as JSON under the stored key "SelectedData"
// ({"data":[{"name":"x","unlocked":true}]}). NewDataMgr reads and writes it.

#include <vector>

#include "engine/storage/Json.h"
#include "shell/SandboxSelected.h"

namespace Tarnok {

struct SandboxSelectedData {
    std::vector<SandboxSelected> data;

    bool operator==(const SandboxSelectedData&) const = default;
};
ENGINE_JSON_RECORD_WITH_DEFAULTS(SandboxSelectedData, data)

}  // namespace Tarnok
