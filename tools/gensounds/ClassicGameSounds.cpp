// The free-roam scene's clips (content/Sounds/classic/game_*.wav): a ship's engine hum and its
// boost (both loops), the ship gun's zap, the turret beam's buzz (a loop) and a pickup's chime.
#include "SoundSynth.h"
#include "SynthKit.h"

namespace gensounds {
namespace {

using namespace synth;

double Sine(double hz, double t) {
    return std::sin(2 * kPi * hz * t);
}

// A seamless engine drone: a low tone with two overtones and a breath of filtered noise.
Buffer Engine(double hz, double noiseAmount, std::uint32_t seed) {
    const double seconds = 1.0;
    LoopCanvas canvas(seconds);
    Noise noise(seed);
    LowPass lp(700.0);
    Buffer grain(Samples(seconds));
    for (double& x : grain)
        x = lp(noise.Next());
    canvas.Add(0.0, seconds, [grain, hz, noiseAmount](double t) {
        const auto i = std::min(grain.size() - 1, Samples(t));
        return 0.45 * Sine(hz, t) + 0.2 * Sine(2 * hz, t) + 0.1 * Sine(3 * hz, t) +
               noiseAmount * grain[i];
    });
    return canvas.Data();
}

Buffer ShipGun() {
    Buffer b(Samples(0.18));
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        b[i] = Envelope(t, 0.001, 0.05) * Sine(1400.0 - 5000.0 * t, t) * 0.8;
    }
    FadeOut(b, 0.04);
    return b;
}

// A buzzing beam: a square-ish tone with a slow wobble, whole cycles so it loops.
Buffer Beam() {
    const double seconds = 1.0;
    LoopCanvas canvas(seconds);
    canvas.Add(0.0, seconds, [](double t) {
        const double wobble = 1.0 + 0.3 * Sine(4.0, t);
        const double tone = Sine(220.0, t) + 0.33 * Sine(660.0, t) + 0.2 * Sine(1100.0, t);
        return 0.4 * wobble * tone;
    });
    return canvas.Data();
}

Buffer Pickup() {
    Buffer b(Samples(0.45));
    const double notes[] = {660.0, 880.0, 1320.0};
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double x = 0.0;
        for (int n = 0; n < 3; ++n) {
            const double start = 0.08 * n;
            if (t >= start) x += Envelope(t - start, 0.004, 0.12) * Sine(notes[n], t - start);
        }
        b[i] = 0.5 * x;
    }
    FadeOut(b, 0.06);
    return b;
}

}  // namespace

std::vector<Sound> MakeClassicGameSounds() {
    return {
        {"classic/game_engine.wav", ToPcm(Engine(70.0, 0.25, 0xe9e1u), 0.6)},
        {"classic/game_sprint.wav", ToPcm(Engine(110.0, 0.45, 0x5e17u), 0.65)},
        {"classic/game_ship_gun.wav", ToPcm(ShipGun(), 0.75)},
        {"classic/game_beam.wav", ToPcm(Beam(), 0.6)},
        {"classic/game_pickup.wav", ToPcm(Pickup(), 0.7)},
    };
}

}  // namespace gensounds
