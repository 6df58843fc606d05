#pragma once
// The scenes of the app shell, registered on an engine's scene list: `health` (the start-up
// notice, then the menu), `ChooseScene` (the menu with its main, mode and settings panels and the
// loading screen), and stand-ins for `City`, `Burst` and `VeskoGame` until the games land: a lit
// ground, a voxel model, a text saying what the scene is and a button back to the menu. The app
// registers the city sandbox's `City` (city/scenes/CityScene.h) over its stand-in.
//
// Object names the tests press by: MainStartBtn, MainSettingBtn; modeToggle_1, modeToggle_2,
// ModeStartBtn, ModeBackBtn, LabBtn, ClassicBtn (opens the classic hub); SoundBtn, MusicBtn,
// YinsiBtn, SettingCloseBtn; BackBtn in the stand-ins. Panels: MainView, ModeView, SettingView, health; the loading screen: NewLoadScene
// with loadMask, loadFill, fpsText.

namespace engine {
class Engine;
}

namespace Tarnok {

/// Registers health, ChooseScene, City, Burst and VeskoGame (in that order).
void RegisterShellScenes(engine::Engine& engine);

void BuildHealthScene(engine::Engine& engine);
void BuildChooseScene(engine::Engine& engine);
/// A stand-in scene for a game that has not landed yet.
void BuildPlaceholderScene(engine::Engine& engine, const char* sceneName);

}  // namespace Tarnok
