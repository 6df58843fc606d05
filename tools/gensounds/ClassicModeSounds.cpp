// The classic modes' own clips (content/Sounds/classic/battle_*.wav): the Battle clock's tick of
// its last ten seconds, a short two-tone beep; a fighter's shot, a dry crack lighter than the
// player's gun; a fighter's fall, a short falling grunt over a thud.
#include "SoundSynth.h"
#include "SynthKit.h"

namespace gensounds {
namespace {

using namespace synth;

double Sine(double hz, double t) {
    return std::sin(2 * kPi * hz * t);
}

Buffer CountdownTick() {
    Buffer b(Samples(0.3));
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double hz = t < 0.08 ? 1320.0 : 880.0;
        b[i] = Envelope(t, 0.002, 0.12) * std::sin(2 * kPi * hz * t);
    }
    FadeOut(b, 0.05);
    return b;
}

Buffer FighterShot() {
    Buffer b(Samples(0.18));
    Noise noise(0xba7705u);
    LowPass lp(4200.0);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        b[i] = Envelope(t, 0.0005, 0.025) * lp(noise.Next()) * 1.4 +
               0.4 * Envelope(t, 0.001, 0.03) * Sine(220.0 - 400.0 * t, t);
    }
    FadeOut(b, 0.04);
    return b;
}

Buffer FighterDeath() {
    Buffer b(Samples(0.6));
    Noise noise(0xdea7bu);
    LowPass lp(600.0);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // A voice sliding down, then the body meeting the ground at 0.35 s.
        const double voice = Envelope(t, 0.01, 0.25) * Sine(260.0 - 220.0 * t, t) * 0.7;
        const double fall =
            t > 0.35 ? Envelope(t - 0.35, 0.002, 0.08) * lp(noise.Next()) * 2.0 : 0.0;
        b[i] = voice + fall;
    }
    FadeOut(b, 0.08);
    return b;
}

}  // namespace

std::vector<Sound> MakeClassicModeSounds() {
    return {{"classic/battle_countdown.wav", ToPcm(CountdownTick(), 0.7)},
            {"classic/battle_shot.wav", ToPcm(FighterShot(), 0.75)},
            {"classic/battle_death.wav", ToPcm(FighterDeath(), 0.75)}};
}

}  // namespace gensounds
