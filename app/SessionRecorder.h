#pragma once
// --record: writes what the player does in the window as a recording, a session script
// (SessionScript) that replays headless frame for frame. It opens with the header of how the run
// started (seed, scene, window size, settings) and ends with the end marker and the number of
// frames. The left mouse button and every mouse motion become `mouse` pointer lines and
// fingers touch pointers, in the 1920 x 1080 canvas; keys become key lines, and the frames
// between them `frames N` lines. While recording, the window's loop steps the game 1/60 s a
// frame (WindowFrameDelta), the step a replay takes, so frame N of the recording is frame N of
// the replay.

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
struct RecordedStart;

class SessionRecorder {
public:
    /// Opens `path` and writes the header of `start`.
    SessionRecorder(engine::RenderService& render, std::string path, const RecordedStart& start);
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    /// False (after a message) when the file cannot be opened.
    bool Ok() const { return ok_; }
    /// Counts a frame of the window's loop.
    void EndFrame() {
        ++frames_;
        ++totalFrames_;
    }
    /// Frames counted so far.
    long long Frames() const { return totalFrames_; }
    /// Writes the frames since the last action and the end marker and closes the file; false
    /// when a write failed (the file is then removed).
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
    int listener_ = -1;
    int frames_ = 0;  ///< since the last line written
    long long totalFrames_ = 0;
    std::map<SDL_FingerID, int> fingers_;
};

}  // namespace app
