/*
 * Keeps a placed block listening for its two end messages from Init until it is recycled or
 * destroyed. The inited flag is shared by both endings, so each Init is undone once.
 */
#include "city/Block.h"

#include "shell/GameMsg.h"
#include "shell/Msg.h"
#include "shell/PoolMgr.h"

namespace Tarnok {

void Block::Init() {
    inited = true;
    GameMsg::Register(Msg::SANDBOX_CLEARITEM, this, &Block::Recycle);
    GameMsg::Register(Msg::GAME_RESET, this, &Block::Recycle);
}

void Block::Recycle() {
    if (!inited) return;
    // Cleared before the push, so a second end message finds nothing to do.
    inited = false;
    // Virtual, so a derived block drops its own messages here as well.
    Unregister();
    PoolMgr::Instance().Push(Object());
}

void Block::Unregister() {
    GameMsg::Remove(Msg::SANDBOX_CLEARITEM, this, &Block::Recycle);
    GameMsg::Remove(Msg::GAME_RESET, this, &Block::Recycle);
}

void Block::OnDestroyed() {
    if (inited) Unregister();
    inited = false;
}

}  // namespace Tarnok
