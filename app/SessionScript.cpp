/*
 * Reads session scripts from text into commands and writes commands back as text.
 * ParseSessionScript walks the lines: it handles the header and end marker of a recording itself
 * and gives the other lines to a LineParser, which checks the words and fills one ScriptCommand.
 * The first error stops the parse, with its message in `error`, so a caller gets a whole script or
 * none. The Format functions produce the same grammar the parser reads, so a change to one side
 * needs the matching change on the other.
 */
#include "SessionScript.h"

#include <SDL.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace app {

namespace {

using Kind = ScriptCommand::Kind;

// Words of a line, the comment cut off.
std::vector<std::string> Words(std::string_view line) {
    // Everything from the first # goes, wherever it stands, so no word can hold that character.
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
        line = line.substr(0, hash);
    std::vector<std::string> words;
    // Splitting at whitespace also drops the \r of files with Windows line ends. A blank line or a
    // pure comment gives no words.
    std::istringstream in{std::string(line)};
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// The whole word must be the number: "12px" fails because ptr stops before the end. from_chars
// also reads "inf" and "nan", which the last test turns away, so the range checks of the callers
// see only finite values.
bool ToFloat(const std::string& text, float& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// Like ToFloat, takes the word whole or not at all; a number too large for an int fails through
// ec.
bool ToInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Parses one line and is made anew for each. The words must not be empty, since Parse looks at the
// first one unchecked; ParseSessionScript skips empty lines before it gets here.
class LineParser {
public:
    LineParser(int line, std::vector<std::string> words) : words_(std::move(words)) {
        command_.line = line;
    }

    std::optional<ScriptCommand> Parse(std::string& error) {
        // Each command word with its kind and its exact number of arguments. Arguments and its
        // helpers index words_ without checks and rely on the count test below, so a new command
        // needs its right count here.
        static const std::map<std::string, std::pair<Kind, std::size_t>> kinds = {
            {"wait", {Kind::Wait, 1}},   {"frames", {Kind::Frames, 1}},
            {"press", {Kind::Press, 1}}, {"tap", {Kind::Tap, 2}},
            {"down", {Kind::Down, 3}},   {"move", {Kind::Move, 3}},
            {"up", {Kind::Up, 1}},       {"key", {Kind::Key, 2}},
            {"hold", {Kind::Hold, 3}},   {"release", {Kind::Release, 1}},
            {"shot", {Kind::Shot, 1}},   {"expect", {Kind::Expect, 3}}};
        const auto it = kinds.find(words_[0]);
        if (it == kinds.end()) return Fail(error, "unknown command '" + words_[0] + "'");
        command_.kind = it->second.first;
        // A control's name may hold spaces ("SelectItem (2)"): press takes the rest of the line.
        if (command_.kind == Kind::Press && words_.size() > 2) {
            // "press SelectItem (2)" arrives as three words and leaves as two, the second being
            // "SelectItem (2)". Runs of spaces inside a name become one space.
            for (std::size_t i = 2; i < words_.size(); ++i)
                words_[1] += " " + words_[i];
            words_.resize(2);
        }
        if (words_.size() - 1 != it->second.second)
            return Fail(error, "'" + words_[0] + "' takes " + std::to_string(it->second.second) +
                                   " argument" + (it->second.second == 1 ? "" : "s") + ", not " +
                                   std::to_string(words_.size() - 1));
        if (!Arguments(error)) return std::nullopt;
        return command_;
    }

private:
    // Returns nullopt so that Parse can report and leave in one statement; Bad does the same for
    // the helpers that return bool.
    std::nullopt_t Fail(std::string& error, const std::string& what) {
        Bad(error, what);
        return std::nullopt;
    }
    bool Bad(std::string& error, const std::string& what) {
        error = "line " + std::to_string(command_.line) + ": " + what;
        return false;
    }

    // Reads the two words from index `at` as a canvas point, edges included: 1920 1080 is still
    // accepted. `tap` has its point at 1, `down` and `move` at 2, after the pointer.
    bool Point(std::size_t at, std::string& error) {
        float x = 0, y = 0;
        if (!ToFloat(words_[at], x) || !ToFloat(words_[at + 1], y))
            return Bad(error, "'" + words_[at] + " " + words_[at + 1] + "' is not a point");
        if (x < 0 || x > kCanvasWidth || y < 0 || y > kCanvasHeight)
            return Bad(error, "the point " + words_[at] + " " + words_[at + 1] +
                                  " is outside the 1920 x 1080 canvas");
        command_.x = x;
        command_.y = y;
        return true;
    }

    // The pointer is always the first argument. The mouse has an id of its own that is written as
    // a word, so its number is not needed in a script.
    bool Pointer(std::string& error) {
        if (words_[1] == "mouse") {
            command_.pointer = kScriptMousePointer;
            return true;
        }
        if (!ToInt(words_[1], command_.pointer) || command_.pointer < 0 ||
            command_.pointer >= kMaxScriptPointers)
            return Bad(error, "pointer id '" + words_[1] + "' is not one of 0..9 or mouse");
        return true;
    }

    // Checks the arguments by kind and fills just the fields that kind uses; the others keep their
    // defaults.
    bool Arguments(std::string& error) {
        switch (command_.kind) {
            case Kind::Wait: {
                float seconds = 0;
                // The limit of one day keeps the product below at 5184000 frames, well within an
                // int.
                if (!ToFloat(words_[1], seconds) || seconds < 0 || seconds > 86400)
                    return Bad(error, "'" + words_[1] + "' is not a number of seconds");
                // Rounded to the nearest frame: 0.5 s is 30 frames, and 0.01 s is 0.6 and becomes
                // 1.
                command_.frames = static_cast<int>(std::lround(seconds * 60.0));
                // The text is kept as well, because FormatCommand writes a wait back from it and
                // not from the frames.
                command_.value = words_[1];
                return true;
            }
            case Kind::Frames:
                if (!ToInt(words_[1], command_.frames) || command_.frames < 0)
                    return Bad(error, "'" + words_[1] + "' is not a number of frames");
                return true;
            case Kind::Press:
            case Kind::Release:
                command_.name = words_[1];
                return true;
            case Kind::Tap:
                return Point(1, error);
            case Kind::Down:
            case Kind::Move:
                return Pointer(error) && Point(2, error);
            case Kind::Up:
                return Pointer(error);
            case Kind::Key:
                command_.name = words_[1];
                // Checked while parsing, so a misspelt key is reported with its line before the
                // script is run.
                if (SDL_GetKeyFromName(words_[1].c_str()) == SDLK_UNKNOWN)
                    return Bad(error, "'" + words_[1] + "' is not an SDL key name");
                if (words_[2] != "down" && words_[2] != "up")
                    return Bad(error, "a key goes 'down' or 'up', not '" + words_[2] + "'");
                command_.down = words_[2] == "down";
                return true;
            case Kind::Hold: {
                command_.name = words_[1];
                float x = 0, y = 0;
                if (!ToFloat(words_[2], x) || !ToFloat(words_[3], y) || std::abs(x) > 1 ||
                    std::abs(y) > 1)
                    return Bad(error, "a joystick is held at X Y in -1..1, not '" + words_[2] +
                                          " " + words_[3] + "'");
                command_.x = x;
                command_.y = y;
                return true;
            }
            case Kind::Shot:
                command_.name = words_[1];
                // At least one character must precede the extension. The length test comes first
                // because size() - 4 would wrap around on a shorter name.
                if (command_.name.size() < 5 ||
                    command_.name.compare(command_.name.size() - 4, 4, ".png") != 0)
                    return Bad(error, "a picture is a .png file, not '" + words_[1] + "'");
                return true;
            case Kind::Expect: {
                static const char* ops[] = {"==", "!=", "<", "<=", ">", ">="};
                command_.name = words_[1];
                command_.op = words_[2];
                // The value stays text; nothing here decides whether it is a number.
                command_.value = words_[3];
                for (const char* op : ops)
                    if (command_.op == op) return true;
                return Bad(error, "'" + words_[2] + "' is not one of == != < <= > >=");
            }
        }
        return true;
    }

    std::vector<std::string> words_;
    ScriptCommand command_;
};

// The header line of a recording: `recorded seed N [scene NAME] [size W H] [setting K=V]...`.
std::optional<RecordedStart> ParseHeader(int line, const std::vector<std::string>& words,
                                         std::string& error) {
    const auto bad = [&](const std::string& what) {
        error = "line " + std::to_string(line) + ": " + what;
        return std::nullopt;
    };
    RecordedStart start;
    // Tracked apart from start.seed, as the number alone cannot tell a seed that was given from
    // one that was left out.
    bool seed = false;
    for (std::size_t i = 1; i < words.size();) {
        const std::string& word = words[i];
        // `size` is followed by two values and the other words by one; the same count moves `i` to
        // the next word at the end of the loop.
        const std::size_t arguments = word == "size" ? 2 : 1;
        if (word != "seed" && word != "scene" && word != "size" && word != "setting")
            return bad("'" + word + "' is not part of a recording's header");
        // For "size 1280" as the last two words, i + 2 equals words.size() and the header is
        // refused, so words[i + 2] below is in range.
        if (i + arguments >= words.size()) return bad("the header's '" + word + "' has no value");
        const std::string& value = words[i + 1];
        if (word == "seed") {
            const auto [ptr, ec] =
                std::from_chars(value.data(), value.data() + value.size(), start.seed);
            if (ec != std::errc() || ptr != value.data() + value.size())
                return bad("the header's seed '" + value + "' is not a whole number");
            seed = true;
        } else if (word == "scene") {
            start.scene = value;
        } else if (word == "size") {
            if (!ToInt(value, start.width) || !ToInt(words[i + 2], start.height) ||
                start.width < 16 || start.height < 16 || start.width > 8192 || start.height > 8192)
                return bad("the header's size '" + value + " " + words[i + 2] +
                           "' is not a window size");
        } else {
            // Only the form is checked here; the setting is kept as its KEY=NUMBER text, which
            // FormatRecordedHeader can write back unchanged.
            if (!ParseSetting(value))
                return bad("the header's setting '" + value + "' is not KEY=NUMBER");
            start.settings.push_back(value);
        }
        i += 1 + arguments;
    }
    if (!seed) return bad("a recording's header names its seed");
    return start;
}

std::string Number(float v) {
    char text[32];
    // %g keeps six significant digits and drops trailing zeros: 960 is written as "960" and
    // 1234.567 as "1234.57".
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

}  // namespace

bool SessionScript::TakesPictures() const {
    for (const ScriptCommand& c : commands)
        if (c.kind == Kind::Shot) return true;
    return false;
}

// Sums the frames of `wait` and `frames` lines alone: `wait 0.5`, a tap and `frames 10` give 40.
// ParseSessionScript compares this sum with the end marker.
long long SessionScript::Frames() const {
    long long frames = 0;
    for (const ScriptCommand& c : commands)
        if (c.kind == Kind::Wait || c.kind == Kind::Frames) frames += c.frames;
    return frames;
}

// Splits at the first '=': "volume=80" gives {"volume", 80}. "=5", "volume=" and "volume" have no
// key or no number and give nullopt, as does "a=b=1", whose number would be "b=1".
std::optional<std::pair<std::string, int>> ParseSetting(std::string_view text) {
    const std::size_t eq = text.find('=');
    if (eq == 0 || eq == std::string_view::npos || eq + 1 == text.size()) return std::nullopt;
    const std::string_view number = text.substr(eq + 1);
    int value = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec != std::errc() || end != number.data() + number.size()) return std::nullopt;
    return std::pair{std::string(text.substr(0, eq)), value};
}

std::optional<SessionScript> ParseSessionScript(std::string_view text, std::string& error) {
    SessionScript script;
    // Once set, a further line with words is an error, though comments and blank lines may still
    // follow.
    std::optional<long long> endMarker;
    int line = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        // Without a final newline find returns npos, and the minimum makes the last line end with
        // the text. `start` then passes text.size() and the loop stops.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        // Counted before blank lines are skipped, so messages give the line number an editor
        // shows.
        ++line;
        std::vector<std::string> words = Words(text.substr(start, end - start));
        start = end + 1;
        if (words.empty()) continue;
        const std::string at = "line " + std::to_string(line) + ": ";
        if (endMarker) {
            error = at + "nothing may follow the end marker of a recording";
            return std::nullopt;
        }
        if (words[0] == "recorded") {
            // Comments and blank lines may stand before the header, since only commands and an
            // earlier header are looked for.
            if (!script.commands.empty() || script.recorded) {
                error = at + "a recording's header belongs on its first line";
                return std::nullopt;
            }
            script.recorded = ParseHeader(line, words, error);
            if (!script.recorded) return std::nullopt;
            continue;
        }
        if (words[0] == "end") {
            long long frames = 0;
            // With a wrong number of words the count is empty, which from_chars reports as an
            // error.
            const std::string count = words.size() == 2 ? words[1] : "";
            const auto [ptr, ec] =
                std::from_chars(count.data(), count.data() + count.size(), frames);
            if (!script.recorded) {
                error = at + "an end marker closes a recording, and this script has no header";
                return std::nullopt;
            }
            if (words.size() != 2 || ec != std::errc() || ptr != count.data() + count.size() ||
                frames < 0) {
                error = at + "the end marker is 'end FRAMES'";
                return std::nullopt;
            }
            endMarker = frames;
            continue;
        }
        // The words are moved away here, so nothing after this may read them.
        std::optional<ScriptCommand> command = LineParser(line, std::move(words)).Parse(error);
        if (!command) return std::nullopt;
        script.commands.push_back(std::move(*command));
    }
    // A recorder that stopped before Finish leaves a file without the marker. Plain scripts have
    // no header and need none.
    if (script.recorded && !endMarker) {
        error = "the recording has no end marker: it was cut short";
        return std::nullopt;
    }
    // Catches a recording that lost or gained frames lines although its marker is in place:
    // `frames 90` and `frames 30` must be closed by `end 120`.
    if (endMarker && *endMarker != script.Frames()) {
        error = "the recording plays " + std::to_string(script.Frames()) +
                " frames, but its end marker says " + std::to_string(*endMarker);
        return std::nullopt;
    }
    return script;
}

std::optional<SessionScript> LoadSessionScript(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the script " + path;
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::optional<SessionScript> script = ParseSessionScript(text.str(), error);
    if (!script) error = path + ", " + error;
    return script;
}

std::string FormatRecordedHeader(const RecordedStart& start) {
    std::string line = "recorded seed " + std::to_string(start.seed);
    // Left out when empty: the parser would otherwise take the next word, "size", as the scene's
    // name.
    if (!start.scene.empty()) line += " scene " + start.scene;
    line += " size " + std::to_string(start.width) + " " + std::to_string(start.height);
    for (const std::string& setting : start.settings)
        line += " setting " + setting;
    return line;
}

std::string FormatEndMarker(long long frames) {
    return "end " + std::to_string(frames);
}

// The inverse of LineParser for one command, without a newline. The point and pointer texts are
// built for any kind, but only the kinds that take them write them; an `up`, for one, drops its
// position.
std::string FormatCommand(const ScriptCommand& c) {
    const std::string point = Number(c.x) + " " + Number(c.y);
    const std::string pointer =
        c.pointer == kScriptMousePointer ? std::string("mouse") : std::to_string(c.pointer);
    switch (c.kind) {
        case Kind::Wait:
            // Needs `value` to be filled, as the parser does; a wait built with frames alone would
            // lose its time.
            return "wait " + c.value;
        case Kind::Frames:
            return "frames " + std::to_string(c.frames);
        case Kind::Press:
            // A name with spaces reads back whole, because `press` takes the rest of its line.
            return "press " + c.name;
        case Kind::Tap:
            return "tap " + point;
        case Kind::Down:
            return "down " + pointer + " " + point;
        case Kind::Move:
            return "move " + pointer + " " + point;
        case Kind::Up:
            return "up " + pointer;
        case Kind::Key:
            return "key " + c.name + (c.down ? " down" : " up");
        case Kind::Hold:
            return "hold " + c.name + " " + point;
        case Kind::Release:
            return "release " + c.name;
        case Kind::Shot:
            return "shot " + c.name;
        case Kind::Expect:
            return "expect " + c.name + " " + c.op + " " + c.value;
    }
    // Reached only by a kind that matches no case above.
    return {};
}

}  // namespace app
