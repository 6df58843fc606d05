// The classic character's clips (content/Sounds/classic/char_*.wav): footsteps, the jetpack's
// hiss, a gun shot, the reload, the death, the gravity gun's zap, the syringe's puff, the water
// spray and the flame (both loops), and the explosion.
#include "SoundSynth.h"
#include "SynthKit.h"

namespace gensounds {
namespace {

using namespace synth;

// The phase is hz * t with no running sum, so when a caller lets hz change with t, the pitch heard
// is the slope of the whole product, not hz itself.
double Sine(double hz, double t) {
    return std::sin(2 * kPi * hz * t);
}

Buffer Step() {
    Buffer b(Samples(0.2));
    Noise noise(0xc1a5u);
    LowPass lp(600.0);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        b[i] = Envelope(t, 0.002, 0.03) * lp(noise.Next()) * 2.2 +
               0.4 * Envelope(t, 0.002, 0.05) * Sine(95.0, t);
    }
    FadeOut(b, 0.03);
    return b;
}

// A seamless hiss with a low rumble (a loop).
Buffer Hiss(double seconds, double cutoff, double rumble, std::uint32_t seed) {
    LoopCanvas canvas(seconds);
    Noise noise(seed);
    LowPass lp(cutoff);
    // The noise is drawn and filtered into a clip-long table first, so the function below gives
    // the same value for the same t, however often or in whatever order it is called.
    Buffer grain(Samples(seconds));
    for (double& x : grain)
        x = lp(noise.Next());
    canvas.Add(0.0, seconds, [grain, rumble](double t) {
        // If Samples(t) reaches the table's length, the clamp holds the index on the last sample.
        // An empty table would make size() - 1 wrap, so seconds must cover at least one sample.
        const auto i = std::min(grain.size() - 1, Samples(t));
        // 55 Hz makes 55 whole cycles in a 1.0 s clip, so the rumble meets itself at the join.
        // Another length needs 55 * seconds to be whole.
        return 0.6 * grain[i] + rumble * Sine(55.0, t);
    });
    return canvas.Data();
}

Buffer Shot() {
    Buffer b(Samples(0.25));
    Noise noise(0x5407u);
    LowPass lp(2500.0);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The phase is 140t - 200t², so the pitch heard is 140 - 400t: 140 Hz at the start and 40
        // Hz at 0.25 s.
        b[i] = Envelope(t, 0.0008, 0.04) * lp(noise.Next()) * 1.6 +
               0.6 * Envelope(t, 0.001, 0.05) * Sine(140.0 - 200.0 * t, t);
    }
    FadeOut(b, 0.05);
    return b;
}

Buffer Reload() {
    Buffer b(Samples(0.7));
    Noise noise(0x7e10u);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Magazine out, magazine in, the bolt.
        const double clicks = Envelope(t - 0.05, 0.0005, 0.01) + Envelope(t - 0.35, 0.0005, 0.012) +
                              1.3 * Envelope(t - 0.55, 0.0005, 0.015);
        // One noise and one 2400 Hz tone run through the whole clip; clicks only opens them three
        // times.
        b[i] = clicks * (0.6 * noise.Next() + 0.5 * Sine(2400.0, t));
    }
    FadeOut(b, 0.05);
    return b;
}

Buffer Death() {
    Buffer b(Samples(0.8));
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The pitch heard falls faster than f: at 0.1 s f is about 337 Hz, but the slope of f * t
        // gives about 263 Hz.
        const double f = 420.0 * std::exp(-2.2 * t);
        b[i] = Envelope(t, 0.01, 0.35) * (Sine(f, t) + 0.3 * Sine(2 * f, t));
    }
    FadeOut(b, 0.1);
    return b;
}

Buffer Zap() {
    Buffer b(Samples(0.3));
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The pitch heard is 300 + 3600t, so it climbs from 300 Hz to 1380 Hz at 0.3 s, with the
        // second partial a fifth above throughout.
        const double f = 300.0 + 1800.0 * t;
        b[i] = Envelope(t, 0.003, 0.12) * (Sine(f, t) + 0.4 * Sine(f * 1.5, t));
    }
    FadeOut(b, 0.05);
    return b;
}

Buffer Puff() {
    Buffer b(Samples(0.25));
    Noise noise(0x9b1fu);
    HighPass hp(900.0);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        b[i] = Envelope(t, 0.01, 0.06) * hp(noise.Next());
    }
    FadeOut(b, 0.05);
    return b;
}

Buffer Boom() {
    Buffer b(Samples(1.2));
    Noise noise(0xb00bu);
    LowPass lp(420.0);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        b[i] = Envelope(t, 0.003, 0.3) * lp(noise.Next()) * 3.0 +
               0.7 * Envelope(t, 0.002, 0.25) * Sine(48.0, t);
    }
    FadeOut(b, 0.2);
    return b;
}

}  // namespace

std::vector<Sound> MakeClassicCharSounds() {
    return {
        {"classic/char_step.wav", ToPcm(Step(), 0.7)},
        {"classic/char_jetpack.wav", ToPcm(Hiss(1.0, 1800.0, 0.2, 0x1e7u), 0.6)},
        {"classic/char_shot.wav", ToPcm(Shot(), 0.85)},
        {"classic/char_reload.wav", ToPcm(Reload(), 0.7)},
        {"classic/char_death.wav", ToPcm(Death(), 0.75)},
        {"classic/char_gravity.wav", ToPcm(Zap(), 0.7)},
        {"classic/char_syringe.wav", ToPcm(Puff(), 0.6)},
        {"classic/char_water.wav", ToPcm(Hiss(1.0, 5000.0, 0.0, 0x3a7e7u), 0.5)},
        {"classic/char_flame.wav", ToPcm(Hiss(1.0, 900.0, 0.35, 0xf1a3eu), 0.7)},
        {"classic/char_explosion.wav", ToPcm(Boom(), 0.9)},
    };
}

}  // namespace gensounds
