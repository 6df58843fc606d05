/*
 * Turns the input events of a running window into the lines of a session script. The event
 * listener passes events to Handle, which maps those it keeps to a ScriptCommand in canvas
 * coordinates, and Write puts the frames counted since the last line in front of it, so the file
 * tells both what happened and when. EndFrame must be called once per frame for those counts to be
 * right. Finish writes the remaining frames and the end marker and closes the file; the destructor
 * does the same when it was not called.
 */
#include "SessionRecorder.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "SessionScript.h"
#include "engine/render/RenderService.h"
#include "engine/render/Window.h"

namespace app {

namespace {

using Kind = ScriptCommand::Kind;

}  // namespace

SessionRecorder::SessionRecorder(engine::RenderService& render, std::string path,
                                 const RecordedStart& start)
    : render_(render), path_(std::move(path)) {
    out_.open(path_, std::ios::binary | std::ios::trunc);
    ok_ = out_.good();
    if (!ok_) {
        std::fprintf(stderr, "Brickfall: cannot write the recording %s\n", path_.c_str());
        return;
    }
    out_ << FormatRecordedHeader(start) << '\n'
         << "# Recorded by tools/run --record; replay with tools/run --headless --script\n";
    // Registered last, so the header stands first in the file and a file that did not open gets no
    // listener; listener_ then stays -1.
    listener_ = render_.AddEventListener([this](const SDL_Event& event) { Handle(event); });
}

SessionRecorder::~SessionRecorder() {
    // The listener captures this, so it must go before the object does.
    if (listener_ >= 0) render_.RemoveEventListener(listener_);
    if (ok_ && !finished_) Finish();
}

bool SessionRecorder::Finish() {
    // Set first: Handle then drops later events, and the destructor does not finish a second time.
    finished_ = true;
    FlushFrames();
    out_ << FormatEndMarker(totalFrames_) << '\n';
    out_.close();
    // Checked after close, which flushes the buffer and so can be the step that fails.
    if (!out_) {
        std::fprintf(stderr, "Brickfall: the recording %s could not be written\n", path_.c_str());
        std::filesystem::remove(path_);
        return false;
    }
    std::printf("  recorded %s\n", path_.c_str());
    return true;
}

void SessionRecorder::FlushFrames() {
    if (frames_ == 0) return;
    ScriptCommand c;
    c.kind = Kind::Frames;
    c.frames = frames_;
    frames_ = 0;
    Write(c);
}

void SessionRecorder::Write(const ScriptCommand& command) {
    // After 12 frames a key press gives `frames 12` and then the key line; two events in one frame
    // stand on adjacent lines. A Frames command skips the flush because it comes from FlushFrames
    // itself.
    if (command.kind != Kind::Frames) FlushFrames();
    out_ << FormatCommand(command) << '\n';
}

// A finger keeps its id from landing to lifting: with 0 and 1 held, lifting 0 frees it for the
// next finger. Returns -1 for a finger that has no id and is not landing, or when no id is free;
// Handle then drops the event.
int SessionRecorder::FingerPointer(SDL_FingerID finger, bool landing) {
    if (const auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    if (!landing) return -1;
    // The lowest free id, as the input numbers the window's touches.
    for (int id = 0; id < kMaxScriptPointers; ++id) {
        const bool taken = std::any_of(fingers_.begin(), fingers_.end(),
                                       [id](const auto& entry) { return entry.second == id; });
        if (!taken) return fingers_[finger] = id;
    }
    return -1;
}

void SessionRecorder::Handle(const SDL_Event& event) {
    if (finished_) return;
    int width = 1, height = 1;
    if (const engine::Window* window = render_.GetWindow())
        SDL_GetWindowSize(window->Native(), &width, &height);
    const auto canvas = [&](ScriptCommand& c, float x, float y) {
        // A dragged mouse can report points outside the window, and the parser rejects points off
        // the canvas.
        c.x = std::clamp(x, 0.0f, kCanvasWidth);
        c.y = std::clamp(y, 0.0f, kCanvasHeight);
    };
    ScriptCommand c;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID)
                return;
            c.kind = event.type == SDL_MOUSEBUTTONDOWN ? Kind::Down : Kind::Up;
            c.pointer = kScriptMousePointer;
            // Mouse positions are in window units: x 640 in a window 1280 wide becomes 960.
            canvas(c, event.button.x * kCanvasWidth / std::max(width, 1),
                   event.button.y * kCanvasHeight / std::max(height, 1));
            break;
        case SDL_MOUSEMOTION:
            // The input follows the mouse with its button up too, so every motion counts.
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            c.kind = Kind::Move;
            c.pointer = kScriptMousePointer;
            canvas(c, event.motion.x * kCanvasWidth / std::max(width, 1),
                   event.motion.y * kCanvasHeight / std::max(height, 1));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // the input skips them too
            const int id = FingerPointer(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
            if (id < 0) return;
            c.kind = event.type == SDL_FINGERDOWN ? Kind::Down
                     : event.type == SDL_FINGERUP ? Kind::Up
                                                  : Kind::Move;
            c.pointer = id;
            canvas(c, event.tfinger.x * kCanvasWidth, event.tfinger.y * kCanvasHeight);
            if (event.type == SDL_FINGERUP) fingers_.erase(event.tfinger.fingerId);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Repeats of a held key are dropped, as a script holds only the changes.
            if (event.key.repeat != 0) return;
            const char* name = SDL_GetKeyName(event.key.keysym.sym);
            // Names with spaces ("Left Shift") do not fit a script line's words.
            if (name == nullptr || *name == '\0' ||
                std::string(name).find(' ') != std::string::npos)
                return;
            c.kind = Kind::Key;
            c.name = name;
            c.down = event.type == SDL_KEYDOWN;
            break;
        }
        default:
            return;
    }
    Write(c);
}

}  // namespace app
