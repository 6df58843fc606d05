/*
 * Plays a parsed session script against a running engine and reports how it went.
 * RunScriptedSession loads the script, checks that its pictures can be taken and hands the
 * commands to a Session, which turns them in order into input, engine frames, pictures and checks
 * of published values. The first command that fails ends the run, and its exit code and message
 * travel back to the caller. WriteRunReport gathers the log, the stored settings and the scenario
 * state into one JSON file; it needs no Session, so a recorded window run can use it too.
 */
#include "ScriptedSession.h"

#include <SDL.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "AppLoop.h"
#include "RunStats.h"
#include "SessionScript.h"
#include "StopSignal.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameStepper.h"
#include "engine/core/ScenarioState.h"
#include "engine/input/Input.h"
#include "engine/render/RenderService.h"
#include "engine/storage/Settings.h"
#include "engine/storage/SqliteSettings.h"
#include "engine/ui/UiTestDriver.h"

namespace app {

namespace {

using Kind = ScriptCommand::Kind;
using json = nlohmann::json;

// The report holds at most this many log lines, the newest ones; its warning and error counts come
// from the capture, not from these lines.
constexpr std::size_t kLogLines = 50;
// Joysticks are held by pointers of their own, above the script's ids.
constexpr int kFirstJoystickPointer = 100;

// Every stored key and value, read from the settings file itself (after a flush).
json ReadSettings(engine::Engine& engine, const std::string& path) {
    // An object from the start, so a file that cannot be read is reported as {} and not as null.
    json out = json::object();
    if (engine::Settings* settings = engine.Service<engine::Settings>()) settings->Flush();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite can hand back a handle even when opening fails, so it is closed here too; closing
        // a null handle does nothing. Opening read-only also means that a missing file is not
        // created by reading it.
        sqlite3_close(db);
        return out;
    }
    sqlite3_stmt* statement = nullptr;
    // When the statement cannot be prepared, for instance because there is no such table, it stays
    // null; finalizing null is harmless, and the result stays empty.
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM settings ORDER BY key", -1, &statement,
                           nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const std::string key =
                reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            // The stored type picks the JSON type, so an integer 3 is reported as 3 and a text '3'
            // as "3". Whatever is not a number or null is read as text.
            switch (sqlite3_column_type(statement, 1)) {
                case SQLITE_INTEGER:
                    out[key] = sqlite3_column_int64(statement, 1);
                    break;
                case SQLITE_FLOAT:
                    out[key] = sqlite3_column_double(statement, 1);
                    break;
                case SQLITE_NULL:
                    out[key] = nullptr;
                    break;
                default: {
                    const unsigned char* text = sqlite3_column_text(statement, 1);
                    out[key] = text ? reinterpret_cast<const char*>(text) : "";
                }
            }
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return out;
}

// Each alternative the variant can hold must be convertible to JSON, or this does not compile.
json ToJson(const engine::ScenarioState::Value& value) {
    return std::visit([](const auto& v) { return json(v); }, value);
}

// Compares a published value with the script's text: as numbers when both read as numbers,
// else as text.
bool Compare(const std::string& found, const std::string& op, const std::string& wanted) {
    // Both texts must be read to their very end to count as numbers. So "10" against "9" compares
    // as 10 > 9, where text order would put "10" first, and "1.0" equals "1". The empty string is
    // excluded by hand, since strtod stops at its terminator and it would pass for 0.
    char* endA = nullptr;
    char* endB = nullptr;
    const double a = std::strtod(found.c_str(), &endA);
    const double b = std::strtod(wanted.c_str(), &endB);
    const bool numbers = !found.empty() && !wanted.empty() && *endA == '\0' && *endB == '\0';
    const int order = numbers ? (a < b ? -1 : (a > b ? 1 : 0)) : found.compare(wanted);
    if (op == "==") return order == 0;
    if (op == "!=") return order != 0;
    if (op == "<") return order < 0;
    if (op == "<=") return order <= 0;
    if (op == ">") return order > 0;
    // Reached by ">=" and by an operator that none of the tests above knows, so a new operator
    // needs a test of its own before this line.
    return order >= 0;
}

// Carries out the commands of one script and keeps what they share: the frame count, the joysticks
// held, the last place of each pointer and the message of a failure. It stores references to the
// engine, the options and the stats, which must outlive it.
class Session {
public:
    Session(engine::Engine& engine, const AppOptions& options, RunStats& stats)
        : engine_(engine), options_(options), stats_(stats), stepper_(engine), ui_(engine) {}

    // Returns 0 when every command went through, else the code of the first that failed, with
    // Message() saying why. The signal is tested after each command because Step() merely returns
    // early on one: without the test, the next command would go on with too few frames behind it.
    int Run(const SessionScript& script) {
        render_ = engine::RenderService::Of(engine_);
        // Drawing happens on demand (a shot), not every frame.
        if (render_ != nullptr) engine_.Slots().draw = {};
        for (const ScriptCommand& command : script.commands) {
            const int code = Apply(command);
            if (code != 0) return code;
            if (StopSignal::Received() != 0)
                return Fail(StopSignal::ExitCode(0), "stopped by a signal");
        }
        return 0;
    }

    // Lets a command store its message and return its exit code in one statement; the message
    // stays empty as long as nothing fails.
    int Fail(int code, const std::string& message) {
        message_ = message;
        return code;
    }

    const std::string& Message() const { return message_; }
    int Frames() const { return frames_; }

private:
    // Multiplied before divided: a point the recorder made from a window pixel comes back as
    // that very pixel, as the window's own mouse event gave it to the input.
    glm::vec2 ToScreen(float x, float y) const {
        // Scales canvas units to the current screen size and turns the y axis over: the script
        // counts y down from the top, the input up from the bottom. A script y of 0 becomes
        // size.y, and kCanvasHeight becomes 0.
        const glm::vec2 size = engine::Input::Of(engine_).ScreenSize();
        return {x * size.x / kCanvasWidth, size.y - y * size.y / kCanvasHeight};
    }

    // The script's own number for the mouse becomes the engine's mouse id; other pointer numbers
    // pass through unchanged. Down, move and up must all map this way, or a release would not
    // match its press.
    static int PointerId(const ScriptCommand& c) {
        return c.pointer == kScriptMousePointer ? engine::kMousePointerId : c.pointer;
    }

    std::string At(const ScriptCommand& c) const { return "line " + std::to_string(c.line) + ": "; }

    // Runs up to `frames` frames and looks for a signal before each, so a long wait can be cut
    // short. The samples are marked undrawn because Run() emptied the draw slot; they add time but
    // no draw calls.
    void Step(int frames) {
        for (int i = 0; i < frames && StopSignal::Received() == 0; ++i) {
            const auto start = std::chrono::steady_clock::now();
            stepper_.Step();
            ++frames_;
            stats_.AddFrame(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                false, 0, 0);
        }
    }

    int Apply(const ScriptCommand& c) {
        engine::Input& input = engine::Input::Of(engine_);
        switch (c.kind) {
            case Kind::Wait:
            case Kind::Frames:
                Step(c.frames);
                return 0;
            case Kind::Press:
                // A control that cannot be pressed gives code 3, which sets it apart from an
                // expectation that failed, code 1.
                if (!ui_.Click(c.name))
                    return Fail(3, At(c) + "cannot press '" + c.name + "': " + ui_.LastProblem());
                return 0;
            case Kind::Tap:
                // Both halves of the tap are pushed with no frame stepped between them; a script
                // that needs a longer press uses down, frames and up.
                input.PushPointer(engine::PointerPhase::Down, 0, ToScreen(c.x, c.y));
                input.PushPointer(engine::PointerPhase::Up, 0, ToScreen(c.x, c.y));
                return 0;
            case Kind::Down:
            case Kind::Move: {
                const glm::vec2 at = ToScreen(c.x, c.y);
                input.PushPointer(
                    c.kind == Kind::Down ? engine::PointerPhase::Down : engine::PointerPhase::Move,
                    PointerId(c), at);
                // Remembered for the matching up command, which takes its position from here.
                placed_[PointerId(c)] = at;
                return 0;
            }
            case Kind::Up: {
                // Where the pointer was last put, as a window's button-up comes where the mouse
                // is, even when it moved earlier in the same frame.
                const auto it = placed_.find(PointerId(c));
                // A pointer that was never placed is released at (0, 0). The entry stays in the
                // map afterwards, so a second up would use the same spot.
                input.PushPointer(engine::PointerPhase::Up, PointerId(c),
                                  it != placed_.end() ? it->second : glm::vec2(0.0f));
                return 0;
            }
            case Kind::Key: {
                // Zeroed first, so the fields not set below, such as the modifiers and the repeat
                // count, read as none.
                SDL_Event event{};
                event.type = c.down ? SDL_KEYDOWN : SDL_KEYUP;
                event.key.state = c.down ? SDL_PRESSED : SDL_RELEASED;
                event.key.keysym.sym = SDL_GetKeyFromName(c.name.c_str());
                // By name first: the key-to-scancode table is filled only once SDL's video
                // starts, which a headless run without pictures never does.
                event.key.keysym.scancode = SDL_GetScancodeFromName(c.name.c_str());
                if (event.key.keysym.scancode == SDL_SCANCODE_UNKNOWN)
                    event.key.keysym.scancode = SDL_GetScancodeFromKey(event.key.keysym.sym);
                ui_.InjectSdl(event);
                return 0;
            }
            case Kind::Hold: {
                // A joystick that is already held keeps its pointer id, so a second hold acts on
                // the same pointer; `added` tells the two cases apart.
                auto [it, added] = joysticks_.try_emplace(
                    c.name, kFirstJoystickPointer + static_cast<int>(joysticks_.size()));
                if (!ui_.HoldJoystick(c.name, {c.x, c.y}, it->second)) {
                    // Only an entry made by this very command is taken back. A joystick held from
                    // before stays listed, so a later release can still find its pointer.
                    if (added) joysticks_.erase(it);
                    return Fail(3, At(c) + "cannot hold '" + c.name + "': " + ui_.LastProblem());
                }
                return 0;
            }
            case Kind::Release: {
                // Releasing a joystick that no hold command took is a mistake in the script and
                // ends it with code 3.
                const auto it = joysticks_.find(c.name);
                if (it == joysticks_.end())
                    return Fail(3, At(c) + "the joystick '" + c.name + "' is not held");
                ui_.PointerUp(it->second);
                joysticks_.erase(it);
                return 0;
            }
            case Kind::Shot: {
                // Without a picture folder the name is used as a path by itself, so a relative one
                // lands in the working directory.
                const std::filesystem::path folder = options_.screenshotDir;
                return Shot(folder.empty() ? std::filesystem::path(c.name) : folder / c.name,
                            At(c));
            }
            case Kind::Expect: {
                // A key nobody publishes fails even for "!=", so a misspelt name cannot pass as a
                // value that differs.
                const std::optional<std::string> found = Lookup(c.name);
                const std::string wanted = c.name + " " + c.op + " " + c.value;
                if (!found)
                    return Fail(1, At(c) + "expected " + wanted + ", but the scene publishes no '" +
                                       c.name + "'");
                if (!Compare(*found, c.op, c.value))
                    return Fail(1, At(c) + "expected " + wanted + ", found " + *found);
                return 0;
            }
        }
        return 0;
    }

    // The published value as text; the report's scene, frames and game time also answer.
    std::optional<std::string> Lookup(const std::string& key) {
        // Values are collected anew for each expectation, so it sees the state after the commands
        // before it. Published keys are looked up first: a scene that publishes its own "frames"
        // hides the built-in one.
        const engine::ScenarioState::Keys keys = engine::ScenarioState::Of(engine_).Collect();
        if (const auto it = keys.find(key); it != keys.end())
            return engine::ScenarioState::ToText(it->second);
        if (key == "scene") return engine_.Scenes().ActiveName();
        if (key == "frames") return std::to_string(frames_);
        if (key == "gameSeconds") return engine::ScenarioState::ToText(GameSeconds());
        return std::nullopt;
    }

public:
    /// Draws the frame as it is now and writes it; `where` starts the failure message.
    int Shot(const std::filesystem::path& path, const std::string& where = {}) {
        if (render_ == nullptr || render_->GetRenderer() == nullptr)
            return Fail(1, where + "no picture without drawing (--screenshot-dir)");
        // Run() took drawing out of the frame, so the picture must be drawn here before it is read
        // back; otherwise the image would not show the current state.
        render_->Draw();
        const engine::Image image = render_->ReadLastFrame();
        if (image.Empty() || !image.SavePng(path.string()))
            return Fail(1, where + "could not write the picture " + path.string());
        std::printf("  wrote %s (%dx%d)\n", path.string().c_str(), image.width, image.height);
        return 0;
    }

    // Game time follows from the frame count, not the wall clock, so it is the same on a slow
    // machine: 90 frames of 1/60 s make 1.5 s.
    double GameSeconds() const { return static_cast<double>(frames_) * stepper_.FrameTime(); }

private:
    engine::Engine& engine_;
    const AppOptions& options_;
    RunStats& stats_;
    engine::FrameStepper stepper_;
    engine::UiTestDriver ui_;
    // Null until Run() looks it up, so Shot() before Run() fails with its message about drawing.
    engine::RenderService* render_ = nullptr;
    // Joysticks held at the moment, by name, each with the pointer id that its release must lift.
    std::map<std::string, int> joysticks_;
    std::map<int, glm::vec2> placed_;  ///< the last position given to each pointer
    std::string message_;
    int frames_ = 0;
};

bool WriteReport(const std::string& path, const json& report) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << report.dump(2) << '\n';
    // Closed before the test because buffered output may fail only when it is flushed, as on a
    // full disk.
    out.close();
    if (!out) {
        // Removes what was written so far, so that a reader does not take a cut-off file for a
        // report.
        std::filesystem::remove(path);
        return false;
    }
    return true;
}

}  // namespace

// ReadSettings opens the file at this path, so the report is only right if the running settings
// service stores to the same one.
std::string SettingsPathFor(const AppOptions& options) {
    if (options.dataDir.empty()) return engine::SqliteSettings::DefaultPath().string();
    return (std::filesystem::path(options.dataDir) / "settings.db").string();
}

bool PrepareDataDir(const std::string& dir, std::string& error) {
    // A folder that already exists is no error here. The error code overload keeps a failed
    // creation from throwing, so the reason can go into the message.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir)) {
        error = "the data folder " + dir + " cannot be made" + (ec ? ": " + ec.message() : "");
        return false;
    }
    // Creating a file in a folder takes both write and search permission, so having only one of
    // them is refused.
    if (access(dir.c_str(), W_OK | X_OK) != 0) {
        error = "the data folder " + dir + " cannot be written";
        return false;
    }
    return true;
}

bool WriteRunReport(engine::Engine& engine, const AppOptions& options,
                    const engine::LogCapture& capture, const RunOutcome& outcome) {
    const std::vector<engine::LogRecord> records = capture.Records();
    json last = json::array();
    // Indexed by the numeric value of the log level, so the order must match the enum's; a new
    // level needs an entry here.
    static const char* levels[] = {"info", "warning", "error"};
    // Starts at the last 50 records: 120 records start at index 70, 30 at index 0. The size is
    // compared first because the unsigned subtraction would wrap round for a short log.
    for (std::size_t i = records.size() > kLogLines ? records.size() - kLogLines : 0;
         i < records.size(); ++i)
        last.push_back(std::string(levels[static_cast<int>(records[i].level)]) + ": " +
                       records[i].text);
    const json log = {{"warnings", capture.Count(engine::LogLevel::Warning)},
                      {"errors", capture.Count(engine::LogLevel::Error)},
                      {"last", last}};
    json state = json::object();
    for (const auto& [key, value] : engine::ScenarioState::Of(engine).Collect())
        state[key] = ToJson(value);
    const json report = {
        {"scene", engine.Scenes().ActiveName()},
        {"frames", outcome.frames},
        {"gameSeconds", outcome.gameSeconds},
        {"settings", ReadSettings(engine, SettingsPathFor(options))},
        {"log", log},
        {"state", state},
        {"result", {{"exitCode", outcome.exitCode}, {"message", outcome.message}}}};
    if (!WriteReport(options.report, report)) {
        std::fprintf(stderr, "Brickfall: could not write the report %s\n", options.report.c_str());
        return false;
    }
    return true;
}

// Everything that can be refused is checked before the first frame and returns 2 with its reason
// on stderr. The render service must be installed by then, as its pointer is used without a test.
int RunScriptedSession(engine::Engine& engine, const AppOptions& options, RunStats& stats) {
    std::string error;
    const std::optional<SessionScript> script = LoadSessionScript(options.script, error);
    if (!script) {
        std::fprintf(stderr, "Brickfall: %s\n", error.c_str());
        return 2;
    }
    if (script->TakesPictures() && engine::RenderService::Of(engine)->GetRenderer() == nullptr) {
        std::fprintf(stderr, "Brickfall: %s takes pictures; give --screenshot-dir DIR\n",
                     options.script.c_str());
        return 2;
    }
    if (!options.screenshotDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.screenshotDir, ec);
        // Tests for the folder itself and not the error code, as what matters is that it exists
        // now, whether made here or earlier.
        if (!std::filesystem::is_directory(options.screenshotDir)) {
            std::fprintf(stderr, "Brickfall: the picture folder %s cannot be made\n",
                         options.screenshotDir.c_str());
            return 2;
        }
    }
    int code = 0;
    std::string message;
    {
        // Declared before the session, so it also catches what is logged while the session is
        // built and torn down. The block ends the capture before the closing message is printed.
        engine::LogCapture capture;
        Session session(engine, options, stats);
        code = session.Run(*script);
        message = session.Message();
        // The final picture is taken only after a script that succeeded; a failed one keeps its
        // own exit code.
        if (code == 0 && !options.screenshot.empty()) code = session.Shot(options.screenshot);
        // Written for failed scripts too, with their code and message. If the report cannot be
        // written, only a 0 turns into 1: a script that ended with 3 still returns 3.
        if (!options.report.empty() &&
            !WriteRunReport(engine, options, capture,
                            {session.Frames(), session.GameSeconds(), code, message}) &&
            code == 0)
            code = 1;
        std::printf("Brickfall session: %s, %d frames, scene '%s', %zu warnings, %zu errors\n",
                    options.script.c_str(), session.Frames(), engine.Scenes().ActiveName().c_str(),
                    capture.Count(engine::LogLevel::Warning),
                    capture.Count(engine::LogLevel::Error));
        // The lines were kept for the report; the console still hears the warnings and errors.
        for (const engine::LogRecord& record : capture.Records())
            if (record.level != engine::LogLevel::Info)
                std::fprintf(stderr, "%s\n", record.text.c_str());
    }
    if (!message.empty()) std::fprintf(stderr, "Brickfall: %s\n", message.c_str());
    return code;
}

}  // namespace app
