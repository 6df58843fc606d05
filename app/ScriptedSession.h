#pragma once
// Plays a session script (SessionScript) on the real game, headless: frames of 1/60 s through
// FrameStepper, presses and joysticks through UiTestDriver's hit tests, pointers and keys
// through the input snapshot as a window's events would arrive. Drawing happens only for the
// frames a `shot` asks for, so a session steps far faster than real time. At the end (or the
// first failure) it writes the JSON report when asked:
//
//   {"scene", "frames", "gameSeconds", "settings": {key: value}, "log": {"warnings", "errors",
//    "last": [50 lines]}, "state": {published keys}, "result": {"exitCode", "message"}}
//
// The same script and seed give the same report: jobs run at frame starts, not on workers.

#include <string>

namespace engine {
class Engine;
class LogCapture;
}  // namespace engine

namespace app {

struct AppOptions;
class RunStats;

/// How a run ended, as its report tells it.
struct RunOutcome {
    int frames = 0;
    double gameSeconds = 0.0;
    int exitCode = 0;
    std::string message;
};

/// Writes the JSON report above to --report, with the log lines `capture` heard; false (after a
/// message) when it cannot be written. A recording in the window writes the same one.
bool WriteRunReport(engine::Engine& engine, const AppOptions& options,
                    const engine::LogCapture& capture, const RunOutcome& outcome);

/// Returns the exit code: 0, 1 for a failed expectation or a picture not written, 2 for a
/// script that cannot be read, 3 for a press of a missing, hidden or covered control, 128 +
/// signal when stopped by SIGTERM or SIGINT.
int RunScriptedSession(engine::Engine& engine, const AppOptions& options, RunStats& stats);

/// The settings file of a run: DIR/settings.db under --data-dir, else the user's one.
std::string SettingsPathFor(const AppOptions& options);
/// Makes --data-dir and checks a file can be written there; false with a message otherwise.
bool PrepareDataDir(const std::string& dir, std::string& error);

}  // namespace app
