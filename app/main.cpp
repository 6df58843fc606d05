// Brickfall: the game collection's entry point. Wires the backends and runs the engine loop.
#include <CLI/CLI.hpp>

#include <cstdio>

#include "engine/base/Log.h"

int main(int argc, char** argv) {
    CLI::App app{"Brickfall"};
    bool headless = false;
    int frames = 60;
    app.add_flag("--headless", headless, "Run without a window");
    app.add_option("--frames", frames, "Frames to run headless")->check(CLI::PositiveNumber);
    CLI11_PARSE(app, argc, argv);
    engine::Log::Info("Brickfall: the engine loop is not wired up yet");
    return 0;
}
