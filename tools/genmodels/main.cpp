// genmodels: writes the demo models, the figure parts, the city's buildings and props and its
// item models, the monster lab's models and the classic hub's models, each folder with its
// README (by default the source tree's content/demo/, content/figures/, content/city/world/,
// content/city/items/, content/city/sandbox/, content/city/boss/, content/lab/ and
// content/classic/).
// Deterministic: running it again rewrites the same bytes.
#include <CLI/CLI.hpp>
#include <iostream>

#include "BossModels.h"
#include "CityModels.h"
#include "ClassicCharModels.h"
#include "ClassicModels.h"
#include "DemoModels.h"
#include "FigureParts.h"
#include "ItemModels.h"
#include "LabModels.h"
#include "VehicleModels.h"

// Turns the command line into one output folder per model set, then runs the folder writers in a
// fixed order, demo set first and bosses last. Each writer returns the list of files it wrote, and
// these lists are joined in `files`, which also serves as the success flag: an empty list means
// nothing to report but an error. One `error` string is handed to the writers by reference and
// printed if the joined list ends up empty. Otherwise the paths and sizes go to standard output
// with a total.
int main(int argc, char** argv) {
    CLI::App app{"Writes the demo voxel models"};
    // The macro is joined to the path at compile time, so it must expand to a string literal. An
    // option that is not given leaves its default as set here.
    std::string out = BRICKFALL_SOURCE_DIR "/content/demo";
    std::string figures = BRICKFALL_SOURCE_DIR "/content/figures";
    std::string city = BRICKFALL_SOURCE_DIR "/content/city/world";
    std::string items = BRICKFALL_SOURCE_DIR "/content/city/items";
    app.add_option("--out", out, "Folder to write the demo .vox files to");
    app.add_option("--figures", figures, "Folder to write the figure part .vox files to");
    app.add_option("--city", city, "Folder to write the city's building and prop .vox files to");
    app.add_option("--items", items, "Folder to write the city item .vox files to");
    std::string sandbox = BRICKFALL_SOURCE_DIR "/content/city/sandbox";
    app.add_option("--sandbox", sandbox, "Folder to write the sandbox's placeable buildings to");
    std::string lab = BRICKFALL_SOURCE_DIR "/content/lab";
    app.add_option("--lab", lab, "Folder to write the monster lab's .vox files to");
    std::string classic = BRICKFALL_SOURCE_DIR "/content/classic";
    app.add_option("--classic", classic, "Folder to write the classic hub's .vox files to");
    std::string classicChar = BRICKFALL_SOURCE_DIR "/content/classic/char";
    app.add_option("--classic-char", classicChar,
                   "Folder to write the classic character's .vox files to");
    std::string vehicles = BRICKFALL_SOURCE_DIR "/content/city/vehicles";
    app.add_option("--vehicles", vehicles, "Folder to write the city car .vox files to");
    std::string boss = BRICKFALL_SOURCE_DIR "/content/city/boss";
    app.add_option("--boss", boss, "Folder to write the Burst bosses' .vox files to");
    // The options hold references to the strings above, which are filled in here. On a bad
    // argument or `--help` the macro returns from main, before any folder has been written.
    CLI11_PARSE(app, argc, argv);

    std::string error;
    std::vector<genmodels::WrittenFile> files = genmodels::WriteDemoFolder(out, error);
    // An empty list from the demo writer skips the figure step and, since `files` stays empty, the
    // later steps too.
    if (!files.empty()) {
        const auto parts = genmodels::WriteFigureFolder(figures, error);
        // Clearing carries the failure forward: the insert below then adds nothing, so the next
        // test sees an empty list. This drops only the entries in memory; demo files already
        // written stay on disk.
        if (parts.empty()) files.clear();
        files.insert(files.end(), parts.begin(), parts.end());
    }
    if (!files.empty()) {
        const auto models = genmodels::WriteCityFolder(city, error);
        if (models.empty()) files.clear();
        files.insert(files.end(), models.begin(), models.end());
    }
    // The remaining folders share one block, entered only when the demo, figure and city steps
    // each returned files.
    if (!files.empty()) {
        const auto made = genmodels::WriteItemFolder(items, error);
        if (made.empty()) files.clear();
        files.insert(files.end(), made.begin(), made.end());
        const auto placed = genmodels::WriteSandboxFolder(sandbox, error);
        if (placed.empty()) files.clear();
        files.insert(files.end(), placed.begin(), placed.end());
        const auto labFiles = genmodels::WriteLabFolder(lab, error);
        if (labFiles.empty()) files.clear();
        files.insert(files.end(), labFiles.begin(), labFiles.end());
        const auto hub = genmodels::WriteClassicFolder(classic, error);
        if (hub.empty()) files.clear();
        files.insert(files.end(), hub.begin(), hub.end());
        const auto character = genmodels::WriteClassicCharFolder(classicChar, error);
        if (character.empty()) files.clear();
        files.insert(files.end(), character.begin(), character.end());
        const auto cars = genmodels::WriteVehicleFolder(vehicles, error);
        if (cars.empty()) files.clear();
        files.insert(files.end(), cars.begin(), cars.end());
        const auto bosses = genmodels::WriteBossFolder(boss, error);
        if (bosses.empty()) files.clear();
        files.insert(files.end(), bosses.begin(), bosses.end());
    }
    if (files.empty()) {
        std::cerr << "genmodels: " << error << "\n";
        return 1;
    }
    std::size_t total = 0;
    for (const genmodels::WrittenFile& file : files) {
        std::cout << file.path.string() << "  " << file.bytes << " bytes\n";
        total += file.bytes;
    }
    // The division is on integers and rounds down, so 2047 bytes print as 1 KiB.
    std::cout << "genmodels: " << files.size() << " files, " << total / 1024 << " KiB in total\n";
    return 0;
}
