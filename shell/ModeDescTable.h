#pragma once
// ModeDescTable: the menu's mode descriptions as data (content/tables/menu_modes.json), one
// entry per sandbox mode in mode order: name and picture required, description optional.

#include "engine/tables/TableSchema.h"
#include "shell/ModeDesc.h"

namespace Tarnok {

inline constexpr const char* kModeDescTable = "tables/menu_modes.json";

/// The schema of the mode table.
engine::TableSchema<ModeDesc> ModeDescSchema();

}  // namespace Tarnok
