// genmodels: writes the demo models, the figure parts, the city's item models and the monster
// lab's models, each folder with its README (by default the source tree's content/demo/,
// content/figures/, content/city/items/ and content/lab/).
// Deterministic: running it again rewrites the same bytes.
#include <CLI/CLI.hpp>
#include <iostream>

#include "DemoModels.h"
#include "FigureParts.h"
#include "ItemModels.h"
#include "LabModels.h"

int main(int argc, char** argv) {
    CLI::App app{"Writes the demo voxel models"};
    std::string out = BRICKFALL_SOURCE_DIR "/content/demo";
    std::string figures = BRICKFALL_SOURCE_DIR "/content/figures";
    std::string items = BRICKFALL_SOURCE_DIR "/content/city/items";
    app.add_option("--out", out, "Folder to write the demo .vox files to");
    app.add_option("--figures", figures, "Folder to write the figure part .vox files to");
    app.add_option("--items", items, "Folder to write the city item .vox files to");
    std::string lab = BRICKFALL_SOURCE_DIR "/content/lab";
    app.add_option("--lab", lab, "Folder to write the monster lab's .vox files to");
    CLI11_PARSE(app, argc, argv);

    std::string error;
    std::vector<genmodels::WrittenFile> files = genmodels::WriteDemoFolder(out, error);
    if (!files.empty()) {
        const auto parts = genmodels::WriteFigureFolder(figures, error);
        if (parts.empty()) files.clear();
        files.insert(files.end(), parts.begin(), parts.end());
    }
    if (!files.empty()) {
        const auto made = genmodels::WriteItemFolder(items, error);
        if (made.empty()) files.clear();
        files.insert(files.end(), made.begin(), made.end());
        const auto labFiles = genmodels::WriteLabFolder(lab, error);
        if (labFiles.empty()) files.clear();
        files.insert(files.end(), labFiles.begin(), labFiles.end());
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
