#pragma once
// Small null-safe calls between the lab's managers, shared by their .cpp files: each looks up the
// scene's instance and does nothing (the caller logs where it matters) when there is none.

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Routine.h"

namespace Vesko::calls {

/// The message line (UIMgr::Show_Message).
void Message(const std::string& text);
/// A wait on the game clock that ends at `target` (absolute), so a sequence of waits measured
/// from one start does not gather a frame of lateness per wait.
engine::WaitSeconds UntilGame(const engine::Engine& e, double target);
engine::WaitRealSeconds UntilReal(const engine::Engine& e, double target);
/// Shows or hides an object behind a handle (a missing object is skipped).
void SetShown(const engine::ObjectRef& object, bool shown);

}  // namespace Vesko::calls
