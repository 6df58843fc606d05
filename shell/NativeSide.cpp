#include "shell/NativeSide.h"

#include "engine/core/Engine.h"

namespace Tarnok {

// Ownership moves to the engine; the caller keeps only a reference.
NativeSide& NativeSide::Install(engine::Engine& engine, std::unique_ptr<NativeSide> side) {
    return engine.SetService<NativeSide>(std::move(side));
}

}  // namespace Tarnok
