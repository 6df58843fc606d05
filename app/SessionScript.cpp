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
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
        line = line.substr(0, hash);
    std::vector<std::string> words;
    std::istringstream in{std::string(line)};
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

bool ToFloat(const std::string& text, float& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

bool ToInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

class LineParser {
public:
    LineParser(int line, std::vector<std::string> words) : words_(std::move(words)) {
        command_.line = line;
    }

    std::optional<ScriptCommand> Parse(std::string& error) {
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
            for (std::size_t i = 2; i < words_.size(); ++i) words_[1] += " " + words_[i];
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
    std::nullopt_t Fail(std::string& error, const std::string& what) {
        Bad(error, what);
        return std::nullopt;
    }
    bool Bad(std::string& error, const std::string& what) {
        error = "line " + std::to_string(command_.line) + ": " + what;
        return false;
    }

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

    bool Pointer(std::string& error) {
        if (!ToInt(words_[1], command_.pointer) || command_.pointer < 0 ||
            command_.pointer >= kMaxScriptPointers)
            return Bad(error, "pointer id '" + words_[1] + "' is not one of 0..9");
        return true;
    }

    bool Arguments(std::string& error) {
        switch (command_.kind) {
            case Kind::Wait: {
                float seconds = 0;
                if (!ToFloat(words_[1], seconds) || seconds < 0 || seconds > 86400)
                    return Bad(error, "'" + words_[1] + "' is not a number of seconds");
                command_.frames = static_cast<int>(std::lround(seconds * 60.0));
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
                if (command_.name.size() < 5 ||
                    command_.name.compare(command_.name.size() - 4, 4, ".png") != 0)
                    return Bad(error, "a picture is a .png file, not '" + words_[1] + "'");
                return true;
            case Kind::Expect: {
                static const char* ops[] = {"==", "!=", "<", "<=", ">", ">="};
                command_.name = words_[1];
                command_.op = words_[2];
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

std::string Number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

}  // namespace

bool SessionScript::TakesPictures() const {
    for (const ScriptCommand& c : commands)
        if (c.kind == Kind::Shot) return true;
    return false;
}

std::optional<SessionScript> ParseSessionScript(std::string_view text, std::string& error) {
    SessionScript script;
    int line = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        ++line;
        std::vector<std::string> words = Words(text.substr(start, end - start));
        start = end + 1;
        if (words.empty()) continue;
        std::optional<ScriptCommand> command = LineParser(line, std::move(words)).Parse(error);
        if (!command) return std::nullopt;
        script.commands.push_back(std::move(*command));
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

std::string FormatCommand(const ScriptCommand& c) {
    const std::string point = Number(c.x) + " " + Number(c.y);
    switch (c.kind) {
        case Kind::Wait:
            return "wait " + c.value;
        case Kind::Frames:
            return "frames " + std::to_string(c.frames);
        case Kind::Press:
            return "press " + c.name;
        case Kind::Tap:
            return "tap " + point;
        case Kind::Down:
            return "down " + std::to_string(c.pointer) + " " + point;
        case Kind::Move:
            return "move " + std::to_string(c.pointer) + " " + point;
        case Kind::Up:
            return "up " + std::to_string(c.pointer);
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
    return {};
}

}  // namespace app
