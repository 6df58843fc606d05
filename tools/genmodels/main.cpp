// genmodels: writes the demo models, the figure parts and the classic hub's models, each folder
// with its README (by default the source tree's content/demo/, content/figures/ and
// content/classic/). Deterministic: running it again rewrites the same bytes.
#include <CLI/CLI.hpp>
#include <iostream>

#include "ClassicModels.h"
#include "DemoModels.h"
#include "FigureParts.h"

int main(int argc, char** argv) {
    CLI::App app{"Writes the demo voxel models"};
    std::string out = BRICKFALL_SOURCE_DIR "/content/demo";
    std::string figures = BRICKFALL_SOURCE_DIR "/content/figures";
    app.add_option("--out", out, "Folder to write the demo .vox files to");
    app.add_option("--figures", figures, "Folder to write the figure part .vox files to");
    std::string classic = BRICKFALL_SOURCE_DIR "/content/classic";
    app.add_option("--classic", classic, "Folder to write the classic hub's .vox files to");
    CLI11_PARSE(app, argc, argv);

    std::string error;
    std::vector<genmodels::WrittenFile> files = genmodels::WriteDemoFolder(out, error);
    if (!files.empty()) {
        const auto parts = genmodels::WriteFigureFolder(figures, error);
        if (parts.empty()) files.clear();
        files.insert(files.end(), parts.begin(), parts.end());
    }
    if (!files.empty()) {
        const auto hub = genmodels::WriteClassicFolder(classic, error);
        if (hub.empty()) files.clear();
        files.insert(files.end(), hub.begin(), hub.end());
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
    std::cout << "genmodels: " << files.size() << " files, " << total / 1024 << " KiB in total\n";
    return 0;
}
