#pragma once
// Two debug scenes that show the engine's drawing without the games: "DemoCity" (a small lit
// city of boxes with spinning crates, a blinking lamp, a burst of sparks and an orbiting camera)
// and "Demo" (three spinning crates and a blinking lamp). Both run headless as well, and both
// have a "返回菜单" button (BackBtn) that loads the menu. The app registers them and prints
// DescribeRun after a headless run.

#include <cstdint>
#include <string>

namespace engine {
class Engine;
}

namespace Tarnok {

/// Registers the demo scenes on the engine's scene list.
void RegisterDemoScenes(engine::Engine& engine);
/// Two lines on what the scene did: frames, game time, objects and routines, and in the debug
/// scenes the lamp's blinks and the first crate's yaw.
std::string DescribeRun(engine::Engine& engine, int frames, std::uint64_t resumesBefore);

}  // namespace Tarnok
