// gensounds: writes the city sandbox's and the lab's (Lab/) sound clips to a folder (by default the
// source tree's content/Sounds/). Deterministic: running it again rewrites the same bytes.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "SoundSynth.h"
#include "engine/audio/Wav.h"

// Returns 1 at the first file that cannot be written, and the files written before it stay in the
// folder. CLI11_PARSE returns by itself on bad arguments or --help, before any folder is made.
int main(int argc, char** argv) {
    CLI::App app{"Writes the synthesised sound clips"};
    std::string out = BRICKFALL_SOURCE_DIR "/content/Sounds";
    app.add_option("--out", out, "Folder to write the WAV files to");
    CLI11_PARSE(app, argc, argv);

    std::filesystem::create_directories(out);
    std::uintmax_t total = 0;
    std::vector<gensounds::Sound> sounds = gensounds::MakeAllSounds();
    // An output stream does not create folders, so Lab/ has to exist before the write loop reaches
    // the lab's clips.
    std::filesystem::create_directories(std::filesystem::path(out) / "Lab");
    for (gensounds::Sound& sound : gensounds::MakeLabSounds()) {
        // The lab's names come without their folder; the prefix is added here so that one loop can
        // write both lists.
        sound.fileName = "Lab/" + sound.fileName;
        sounds.push_back(std::move(sound));
    }
    for (const gensounds::Sound& sound : sounds) {
        const engine::ByteBuffer wav =
            engine::EncodeWav16Mono(sound.samples, gensounds::kSampleRate);
        const std::filesystem::path path = std::filesystem::path(out) / sound.fileName;
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(wav.data()),
                   static_cast<std::streamsize>(wav.size()));
        // Tested after the write, so a failed open and a failed write both end up here.
        if (!file) {
            std::cerr << "gensounds: cannot write " << path << "\n";
            return 1;
        }
        total += wav.size();
        std::cout << path.string() << "  "
                  << static_cast<double>(sound.samples.size()) / gensounds::kSampleRate << " s\n";
    }
    // Whole division rounds down: 2047 bytes print as 1 KiB.
    std::cout << "gensounds: " << total / 1024 << " KiB in total\n";
    return 0;
}
