#include "city/DebrisBudget.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "shell/PoolMgr.h"

namespace Tarnok {

namespace {

bool Out(const engine::ObjectRef& piece) {
    const engine::GameObject* o = piece.Get();
    return o != nullptr && o->ActiveSelf();
}

}  // namespace

void DebrisBudget::Forget() {
    pieces_.erase(std::remove_if(pieces_.begin(), pieces_.end(),
                                 [](const engine::ObjectRef& p) { return !Out(p); }),
                  pieces_.end());
}

void DebrisBudget::Track(engine::GameObject& piece) {
    // A pooled piece comes back under the same handle: its old entry goes.
    pieces_.erase(std::remove_if(pieces_.begin(), pieces_.end(),
                                 [&](const engine::ObjectRef& p) { return p.Get() == &piece; }),
                  pieces_.end());
    Forget();
    pieces_.emplace_back(&piece);
    const std::size_t allowed = static_cast<std::size_t>(std::max(budget, 1));
    while (pieces_.size() > allowed) {
        engine::GameObject* oldest = pieces_.front().Get();
        pieces_.pop_front();
        if (oldest == nullptr || !oldest->ActiveSelf()) continue;
        // Through the pool, not the lifetime add-on: parking the piece cancels its timer.
        PoolMgr::Instance().Push(*oldest);
        ++retired_;
    }
}

std::size_t DebrisBudget::Falling() const {
    return static_cast<std::size_t>(std::count_if(pieces_.begin(), pieces_.end(), Out));
}

}  // namespace Tarnok
