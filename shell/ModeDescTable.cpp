/*
 * Ties each JSON key to its ModeDesc member; a new key needs both.
 */
#include "shell/ModeDescTable.h"

namespace Tarnok {

engine::TableSchema<ModeDesc> ModeDescSchema() {
    engine::TableSchema<ModeDesc> schema("menu modes");
    schema.Required("name", &ModeDesc::name)
        .Required("icon", &ModeDesc::icon)
        .Optional("desc", &ModeDesc::desc);
    return schema;
}

}  // namespace Tarnok
