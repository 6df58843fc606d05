#pragma once
// A session script: what a player does, one command a line, `#` starts a comment. Parsed whole
// before the run starts, so a bad line stops nothing half-way; ScriptedSession plays it.
//
//   wait SECONDS            game time, stepped at 60 frames a second
//   frames N                N frames
//   press NAME              click the named UI control through the real hit test
//   tap X Y                 a pointer lands and lifts at X Y within one frame
//   down ID X Y / move ID X Y / up ID
//                           pointer ID (0..9, a touch; or `mouse`, the left mouse button, whose
//                           `move` also counts while it is up) lands, moves, lifts
//   key NAME down|up        an SDL key name ("Space", "Left", "A")
//   hold NAME X Y           holds the named virtual joystick at X, Y in -1..1
//   release NAME            lets it go
//   shot FILE.png           a picture of the frame (needs drawing)
//   expect KEY OP VALUE     OP one of == != < <= > >=, on the published state
//
// Points are in a 1920 x 1080 reference canvas, origin top left, mapped onto the screen.
//
// A recording (tools/run --record) opens with a header and closes with an end marker:
//
//   recorded seed N [scene NAME] size W H [setting KEY=NUMBER]...
//   ...                     frames and actions, as above
//   end FRAMES              the number of frames the recording played
//
// The header says how the recorded run started (no `scene`: the default start), so a replay
// starts the same way; it is the first command and `end` the last. A recording without its end
// marker (cut short) or whose frames do not add up to it is refused whole. Scripts without a
// header are plain scripts and have no end marker.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

inline constexpr float kCanvasWidth = 1920.0f;
inline constexpr float kCanvasHeight = 1080.0f;
inline constexpr int kMaxScriptPointers = 10;
/// The `mouse` pointer of a script line.
inline constexpr int kScriptMousePointer = -1;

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

/// How a recorded run started: what its header line says.
struct RecordedStart {
    std::uint64_t seed = 0;
    std::string scene;  ///< empty: the default start
    int width = 1280;
    int height = 720;
    std::vector<std::string> settings;  ///< KEY=NUMBER, in the order given
};

struct SessionScript {
    std::vector<ScriptCommand> commands;
    /// Set for a recording (its header); its end marker's count equals Frames().
    std::optional<RecordedStart> recorded;
    /// The frames the commands step (`wait` and `frames`).
    long long Frames() const;
    /// Whether a command needs drawing (a `shot`).
    bool TakesPictures() const;
};

/// A KEY=NUMBER pair (--setting, a header's setting): the key and its number, or nothing.
std::optional<std::pair<std::string, int>> ParseSetting(std::string_view text);

/// Parses a script. On a bad line returns nullopt and sets `error` to "line N: what is wrong".
std::optional<SessionScript> ParseSessionScript(std::string_view text, std::string& error);
/// Reads and parses a script file; the error names the file.
std::optional<SessionScript> LoadSessionScript(const std::string& path, std::string& error);

/// Writes a command back as a script line (the recorder's output).
std::string FormatCommand(const ScriptCommand& command);
/// The header line and the end marker of a recording.
std::string FormatRecordedHeader(const RecordedStart& start);
std::string FormatEndMarker(long long frames);

}  // namespace app
