#pragma once
// The synthesiser behind tools/gensounds: makes the city sandbox's twelve sound clips, the monster
// lab's thirteen and the classic hub's music and click from nothing but code (oscillators, noise,
// envelopes, filters), the same bytes on every run.
// The tool writes them to content/Sounds/; a test checks the packaged files still match.

#include <cstdint>
#include <string>
#include <vector>

namespace gensounds {

constexpr int kSampleRate = 22050;

struct Sound {
    /// File name under content/Sounds/, with extension (the classic hub's in classic/).
    std::string fileName;
    std::vector<std::int16_t> samples;
};

/// The city's, the classic hub's and the classic character's clips, in a fixed order.
std::vector<Sound> MakeAllSounds();

/// The classic character's clips (classic/char_*.wav), part of MakeAllSounds.
std::vector<Sound> MakeClassicCharSounds();

/// The city car's engine loop (city/car_engine.wav), part of MakeAllSounds.
std::vector<Sound> MakeCarSounds();
/// The free-roam scene's clips (classic/game_*.wav), part of MakeAllSounds.
std::vector<Sound> MakeClassicGameSounds();
/// The classic modes' own clips (classic/battle_*.wav), part of MakeAllSounds.
std::vector<Sound> MakeClassicModeSounds();

/// The monster lab's thirteen clips (written under Lab/), named as its sound player asks.
std::vector<Sound> MakeLabSounds();

}  // namespace gensounds
