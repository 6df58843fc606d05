// genmodels: writes the demo models and their README to a folder (by default the source tree's
// content/demo/). Deterministic: running it again rewrites the same bytes.
#include <CLI/CLI.hpp>
#include <iostream>

#include "DemoModels.h"

int main(int argc, char** argv) {
    CLI::App app{"Writes the demo voxel models"};
    std::string out = BRICKFALL_SOURCE_DIR "/content/demo";
    app.add_option("--out", out, "Folder to write the .vox files to");
    CLI11_PARSE(app, argc, argv);

    std::string error;
    const std::vector<genmodels::WrittenFile> files = genmodels::WriteDemoFolder(out, error);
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
