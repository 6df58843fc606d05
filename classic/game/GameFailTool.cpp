/*
 * Filters a trigger contact by tag and mode before it touches the player or the match.
 */
#include "classic/game/GameFailTool.h"

#include "classic/StarLink.h"
#include "classic/game/PlayerActor.h"
#include "engine/core/Contact.h"
#include "engine/core/GameObject.h"

namespace Classic {

void GameFailTool::OnTriggerEnter(const engine::Contact& contact) {
    const engine::GameObject* other = contact.other.Get();
    if (other == nullptr || !other->CompareTag("Player")) return;
    if (mode != GAMEMODE::Star && mode != GAMEMODE::Battle) return;
    // The damage lands before the match is ended; with no current player, a Star match still ends.
    if (PlayerActor* player = PlayerActor::Current()) player->Hurt(kDamage);
    if (mode == GAMEMODE::Star) {
        if (StarLink* star = StarLink::Current()) star->Game_Over(false);
    }
}

}  // namespace Classic
