#pragma once
// --record: writes what the player does in the window as a session script (SessionScript), so
// the session can be replayed headless. Mouse (left button) and finger presses become pointer
// lines in the 1920 x 1080 canvas, keys become key lines, and the frames between them become
// `frames N` lines. The window's frames run at the display's pace while a replay steps at 1/60 s,
// so a replay follows the recorded actions frame by frame, not the recorded timing exactly.

#include <SDL.h>

#include <fstream>
#include <map>
#include <string>

namespace engine {
class Engine;
class RenderService;
}  // namespace engine

namespace app {

struct ScriptCommand;

class SessionRecorder {
public:
    SessionRecorder(engine::Engine& engine, engine::RenderService& render, std::string path);
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    /// False (after a message) when the file cannot be opened.
    bool Ok() const { return ok_; }
    /// Counts a frame of the window's loop.
    void EndFrame() { ++frames_; }
    /// Writes the frames since the last action and closes the file; false when a write failed.
    bool Finish();

private:
    void Handle(const SDL_Event& event);
    void Write(const ScriptCommand& command);
    void FlushFrames();
    int FingerPointer(SDL_FingerID finger, bool landing);

    engine::RenderService& render_;
    std::string path_;
    std::ofstream out_;
    bool ok_ = false;
    bool finished_ = false;
    bool mouseDown_ = false;
    int listener_ = -1;
    int frames_ = 0;
    std::map<SDL_FingerID, int> fingers_;
};

}  // namespace app
