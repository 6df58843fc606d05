/*
 * Logs the bus's warning when a remove or send names an unknown key.
 */
#include "shell/GameMsg.h"

#include "engine/base/Log.h"

namespace Tarnok {

void GameMsg::WarnMissing(std::string_view key) {
    std::string text = "GameMsg Warning:<";
    text.append(key);
    text.append("> not exist");
    engine::Log::Warning(text);
}

}  // namespace Tarnok
