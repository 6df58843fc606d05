#pragma once
// Block: a block the player placed. It stays until the sandbox is cleared (SANDBOX_CLEARITEM)
// or the match resets (GAME_RESET), then gives itself back to the pool once.

#include "engine/core/Component.h"

namespace Tarnok {

class Block : public engine::ComponentOf<Block> {
public:
    bool inited = false;

    virtual void Init();
    virtual void Recycle();
    void OnDestroyed() override;

protected:
    virtual void Unregister();
};

}  // namespace Tarnok
