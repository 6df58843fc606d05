#pragma once
// A session script: what a player does, one command a line, `#` starts a comment. Parsed whole
// before the run starts, so a bad line stops nothing half-way; ScriptedSession plays it.
//
//   wait SECONDS            game time, stepped at 60 frames a second
//   frames N                N frames
//   press NAME              click the named UI control through the real hit test
//   tap X Y                 a pointer lands and lifts at X Y within one frame
//   down ID X Y / move ID X Y / up ID
//                           pointer ID (0..9) lands, moves, lifts
//   key NAME down|up        an SDL key name ("Space", "Left", "A")
//   hold NAME X Y           holds the named virtual joystick at X, Y in -1..1
//   release NAME            lets it go
//   shot FILE.png           a picture of the frame (needs drawing)
//   expect KEY OP VALUE     OP one of == != < <= > >=, on the published state
//
// Points are in a 1920 x 1080 reference canvas, origin top left, mapped onto the screen.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

inline constexpr float kCanvasWidth = 1920.0f;
inline constexpr float kCanvasHeight = 1080.0f;
inline constexpr int kMaxScriptPointers = 10;

struct ScriptCommand {
    enum class Kind { Wait, Frames, Press, Tap, Down, Move, Up, Key, Hold, Release, Shot, Expect };
    Kind kind = Kind::Frames;
    int line = 0;
    std::string name;   ///< control, key, joystick, picture file or state key
    std::string op;     ///< expect: the comparison
    std::string value;  ///< expect: the value as written
    int pointer = 0;
    int frames = 0;  ///< wait (rounded to frames) and frames
    float x = 0.0f, y = 0.0f;
    bool down = false;  ///< key
};

struct SessionScript {
    std::vector<ScriptCommand> commands;
    /// Whether a command needs drawing (a `shot`).
    bool TakesPictures() const;
};

/// Parses a script. On a bad line returns nullopt and sets `error` to "line N: what is wrong".
std::optional<SessionScript> ParseSessionScript(std::string_view text, std::string& error);
/// Reads and parses a script file; the error names the file.
std::optional<SessionScript> LoadSessionScript(const std::string& path, std::string& error);

/// Writes a command back as a script line (the recorder's output).
std::string FormatCommand(const ScriptCommand& command);

}  // namespace app
