// The monster lab's thirteen clips (content/Sounds/Lab/), by the names the lab's sound player
// asks for.
#include "SoundSynth.h"
#include "SynthKit.h"

namespace gensounds {
namespace {

using namespace synth;

double Sine(double hz, double t) {
    return std::sin(2 * kPi * hz * t);
}

// A slow, eerie loop in A minor at 96 beats a minute: a pulsing bass, a glassy arpeggio and a
// bubbling lab texture, 8 bars (20 s), seamless.
Buffer LabTune() {
    // One beat is 0.625 s, so 32 beats make the 20 s. Starts are counted in beats and follow a
    // tempo change, while a bubble keeps its 0.09 s length.
    constexpr double beat = 60.0 / 96.0;
    LoopCanvas canvas(32 * beat);
    // Both tables hold note numbers for Midi, one row for each bar, so they must stay as long as
    // the bar loop.
    const int roots[8] = {45, 45, 41, 43, 45, 45, 40, 40};
    const int arps[8][4] = {{69, 72, 76, 72}, {69, 72, 76, 79}, {65, 69, 72, 69}, {67, 71, 74, 71},
                            {69, 72, 76, 72}, {69, 72, 77, 76}, {64, 68, 71, 68}, {64, 68, 71, 76}};
    Noise noise(0x1ab5u);
    for (int bar = 0; bar < 8; ++bar) {
        const double start = bar * 4 * beat;
        const double bass = Midi(roots[bar]);
        for (int b = 0; b < 4; ++b)
            canvas.Add(start + b * beat, beat, [bass](double t) {
                return 0.32 * Envelope(t, 0.01, 0.25) * (Sine(bass, t) + 0.3 * Sine(bass * 2, t));
            });
        for (int n = 0; n < 8; ++n) {
            // Eight eighth notes run through the bar's four-note row twice.
            const double hz = Midi(arps[bar][n % 4]);
            // A note lasts 1.5 beats and the next starts half a beat later, so up to three ring
            // together. The last one starts at 19.6875 s and ends at 20.625 s, so its tail has to
            // wrap to the start of the loop.
            canvas.Add(start + n * beat * 0.5, beat * 1.5, [hz](double t) {
                return 0.11 * Envelope(t, 0.004, 0.18) * (Sine(hz, t) + 0.25 * Sine(hz * 3, t));
            });
        }
        // Bubbles: short rising blips at fixed pseudo-random moments.
        for (int k = 0; k < 3; ++k) {
            // With Next() from -1 to 1 the bracket runs from 0.5 to 1.5, so the third bubble falls
            // 1.5 to 4.5 beats into the bar and may land in the next one. Each bubble takes two
            // draws, the time and then the pitch, so adding a draw shifts all later bubbles.
            const double at = start + (0.5 + 0.5 * (noise.Next() + 1.0)) * beat * (k + 1);
            const double base = 600.0 + 300.0 * (noise.Next() + 1.0);
            canvas.Add(at, 0.09, [base](double t) {
                // The phase is base * (t + 4t²), so the pitch heard is base * (1 + 8t): a 600 Hz
                // blip ends near 1032 Hz after 0.09 s.
                return 0.05 * Envelope(t, 0.002, 0.03) * Sine(base * (1.0 + 4.0 * t), t);
            });
        }
    }
    return canvas.Data();
}

Buffer Blip(double hz, double seconds, std::uint32_t seed) {
    Buffer b(Samples(seconds));
    Noise noise(seed);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The tone's decay scales with the clip, 0.014 for a length of 0.07 s, so a longer blip
        // also rings longer. The noise tick at the front keeps its fixed length.
        b[i] = Envelope(t, 0.001, seconds * 0.2) * (Sine(hz, t) + 0.4 * Sine(hz * 1.5, t)) +
               0.15 * Envelope(t, 0.0005, 0.003) * noise.Next();
    }
    FadeOut(b, 0.01);
    return b;
}

Buffer GlassClink() {
    Buffer b(Samples(0.35));
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Three tones with no simple ratio between them give the glassy ring. A second, softer
        // contact at 3150 Hz follows 70 ms later.
        b[i] = Envelope(t, 0.0008, 0.06) *
                   (Sine(2630, t) + 0.7 * Sine(3910, t) + 0.4 * Sine(5470, t)) +
               0.6 * Envelope(t - 0.07, 0.0008, 0.05) * Sine(3150, t);
    }
    FadeOut(b, 0.04);
    return b;
}

// A heavy door sliding: a low rumble under a hiss, ending in a thud.
Buffer DoorSlide(double seconds, std::uint32_t seed, double pitch) {
    Buffer b(Samples(seconds));
    Noise noise(seed);
    // pitch scales both the rumble's cutoff and the closing thud's tone, so a lower value makes
    // the whole door heavier. The hiss stays as it is.
    LowPass rumble(120.0 * pitch);
    HighPass hiss(3000.0);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The slide swells over 0.1 s and then fades in a straight line to nothing at 85 percent
        // of the clip. The thud starts at 82 percent, so for 1.3 s it comes at 1.066 s, just
        // before the slide ends at 1.105 s.
        const double body = std::min(1.0, t / 0.1) * std::max(0.0, 1.0 - t / (seconds * 0.85));
        const double endT = t - seconds * 0.82;
        b[i] = body * (2.5 * rumble(noise.Next()) + 0.15 * hiss(noise.Next())) +
               Envelope(endT, 0.002, 0.06) * Sine(60.0 * pitch, t) * 0.9;
    }
    FadeOut(b, 0.05);
    return b;
}

Buffer MetalClank() {
    Buffer b(Samples(0.8));
    Noise noise(0x3e7au);
    HighPass hp(1200.0);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double ring = Sine(420, t) + 0.6 * Sine(1130, t) + 0.4 * Sine(1870, t);
        // The main strike is the ring with a short noisy edge. A duller 300 Hz rebound follows at
        // 0.25 s.
        b[i] = Envelope(t, 0.001, 0.18) * ring + 0.8 * Envelope(t, 0.001, 0.01) * hp(noise.Next()) +
               0.5 * Envelope(t - 0.25, 0.002, 0.08) * (Sine(300, t) + hp(noise.Next()) * 0.4);
    }
    FadeOut(b, 0.05);
    return b;
}

// "Hey!": a voiced buzz through two formants gliding from "e" towards "i", pitch falling.
Buffer Hey() {
    Buffer b(Samples(0.55));
    Noise noise(0x4e11u);
    double phase = 0.0;
    LowPass f1(700.0), f2(2300.0);
    HighPass breath(1500.0);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double pitch = 230.0 - 70.0 * t;
        // Adding pitch / kRate for each sample makes the pitch heard equal to pitch itself, from
        // 230 Hz down to 191.5 Hz at 0.55 s, with no jump in the wave.
        phase += pitch / kRate;
        // The fraction of the phase becomes a sawtooth from -1 to 1: a fraction of 0.25 gives
        // -0.5.
        const double saw = 2.0 * (phase - std::floor(phase)) - 1.0;
        // The coefficients are set anew for each sample, so the cutoffs given to the constructors
        // do not last. The first glides from 550 to 440 Hz and the second from 1900 to 2175 Hz.
        f1.a = 1.0 - std::exp(-2.0 * kPi * (550.0 - 200.0 * t) / kRate);
        f2.a = 1.0 - std::exp(-2.0 * kPi * (1900.0 + 500.0 * t) / kRate);
        // Taking the low-passed saw away from the saw leaves its upper part, which adds the
        // brighter formant to the dull one.
        const double voiced = f1(saw) * 2.0 + (saw - f2(saw)) * 0.3;
        const double h = t < 0.06 ? 0.5 * breath(noise.Next()) * (t / 0.06) : 0.0;
        b[i] = Envelope(t, 0.05, 0.22) * voiced + h;
    }
    FadeOut(b, 0.06);
    return b;
}

Buffer Ratchet() {
    Buffer b(Samples(0.42));
    Noise noise(0x7a7cu);
    HighPass hp(1800.0);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double v = 0.0;
        // Five clicks come 55 ms apart, at 0 to 220 ms, before the 520 Hz clunk at 300 ms.
        for (int k = 0; k < 5; ++k)
            v += Envelope(t - k * 0.055, 0.0005, 0.008);
        b[i] = v * hp(noise.Next()) + 0.9 * Envelope(t - 0.3, 0.001, 0.05) * Sine(520, t);
    }
    FadeOut(b, 0.03);
    return b;
}

Buffer BarsSlam() {
    Buffer b(Samples(0.9));
    Noise noise(0xba25u);
    LowPass lp(900.0);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The rush of falling bars grows for 0.2 s and stops where the slam begins. The two times
        // must change together.
        const double fall = t < 0.2 ? (t / 0.2) * 0.2 * lp(noise.Next()) : 0.0;
        const double hitT = t - 0.2;
        const double ring =
            Sine(180, t) + 0.8 * Sine(455, t) + 0.5 * Sine(990, t) + 0.3 * Sine(1630, t);
        b[i] =
            fall + Envelope(hitT, 0.001, 0.22) * ring + Envelope(hitT, 0.001, 0.02) * noise.Next();
    }
    FadeOut(b, 0.08);
    return b;
}

Buffer Swoosh() {
    Buffer b(Samples(0.4));
    Noise noise(0x5005u);
    LowPass band(500.0);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The cutoff goes from 400 Hz up to 5400 Hz at 0.2 s and back, in step with the loudness.
        // The 0.4 is the clip's length here and in the next line, so it must follow the buffer's
        // size.
        band.a = 1.0 - std::exp(-2.0 * kPi * (400.0 + 5000.0 * std::sin(kPi * t / 0.4)) / kRate);
        b[i] = std::sin(kPi * t / 0.4) * band(noise.Next());
    }
    FadeOut(b, 0.02);
    return b;
}

// A rising shimmer of detuned partials over a swelling hum: the fusion's aura.
Buffer Aura() {
    Buffer b(Samples(2.6));
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double rise = 1.0 + 0.6 * t / 2.6;
        double v = 0.0;
        for (int k = 0; k < 5; ++k) {
            // The five partials start 110 Hz apart and climb together. As rise is multiplied by t
            // again inside Sine, the pitch heard ends at 2.2 times its start, not 1.6.
            const double hz = (330.0 + 110.0 * k) * rise;
            // Each partial trembles at its own rate, from 4 to 8 Hz, and higher ones are quieter,
            // so the shimmer does not pulse as one.
            v += Sine(hz + 3.0 * k, t) * (1.0 + 0.5 * Sine(4.0 + k, t)) / (1.0 + k);
        }
        // The swell climbs to its peak at 1.2 s and then falls in a straight line to zero at 2.6
        // s, the end of the clip.
        const double swell = std::min(1.0, t / 1.2) * std::max(0.0, 1.0 - (t - 2.0) / 0.6);
        b[i] = swell * (v + 0.6 * Sine(110.0 * rise, t));
    }
    FadeOut(b, 0.1);
    return b;
}

Buffer Hydraulic() {
    Buffer b(Samples(0.9));
    Noise noise(0x61a5u);
    HighPass hp(2500.0);
    LowPass lp(6000.0);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The two filters in a row keep a band of about 2500 to 6000 Hz for the hiss. The 140 Hz
        // thump at 0.6 s is the stop.
        b[i] = Envelope(t, 0.02, 0.35) * lp(hp(noise.Next())) +
               0.5 * Envelope(t - 0.6, 0.003, 0.06) * Sine(140, t);
    }
    FadeOut(b, 0.05);
    return b;
}

// Gas hissing out of the nozzles, made to loop: the same noise at the start and the end.
Buffer GasLoop() {
    LoopCanvas canvas(2.0);
    Noise noise(0x6a5u);
    HighPass hp(1800.0);
    LowPass lp(7000.0);
    // The lambda holds the noise and filters by reference, so each call moves them on and the
    // result depends on the order of calls. The 3 Hz flutter makes six whole cycles in 2 s and so
    // meets itself at the join.
    canvas.Add(0.0, 2.0,
               [&](double t) { return lp(hp(noise.Next())) * (0.8 + 0.2 * Sine(3.0, t)) * 0.6; });
    return canvas.Data();
}

// The monster's cry when a test ends: a growl rising into a shriek.
Buffer Ga() {
    Buffer b(Samples(0.85));
    Noise noise(0x6a6au);
    double phase = 0.0;
    LowPass body(1200.0);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The pitch climbs from 110 to 490 Hz in 0.35 s and then holds, wavering by 20 Hz either
        // way 28 times a second.
        const double pitch = 110.0 + 380.0 * std::min(1.0, t / 0.35) + 20.0 * Sine(28.0, t);
        phase += pitch / kRate;
        const double saw = 2.0 * (phase - std::floor(phase)) - 1.0;
        // The factor 1 + Sine(30) swings between 0 and 2, so the noise comes in 30 bursts a second
        // and roughens the voice.
        const double growl = body(saw + 0.5 * noise.Next() * (1.0 + Sine(30.0, t)));
        b[i] = Envelope(t, 0.03, 0.35) * growl;
    }
    FadeOut(b, 0.08);
    return b;
}

}  // namespace

// MakeAllSounds does not gather this list, so a caller has to ask for it separately. The names
// carry no folder, so the caller must also choose where they go.
std::vector<Sound> MakeLabSounds() {
    return {
        {"bgm.wav", ToPcm(LabTune(), 0.75)},
        {"uiClick.wav", ToPcm(Blip(1500.0, 0.07, 0xc1u), 0.6)},
        {"capsuleClick.wav", ToPcm(GlassClink(), 0.7)},
        {"doorBeginning.wav", ToPcm(DoorSlide(1.3, 0xd00bu, 1.0), 0.85)},
        {"doorMetal.wav", ToPcm(MetalClank(), 0.8)},
        {"hey.wav", ToPcm(Hey(), 0.8)},
        {"lever.wav", ToPcm(Ratchet(), 0.7)},
        {"bars.wav", ToPcm(BarsSlam(), 0.85)},
        {"swoosh.wav", ToPcm(Swoosh(), 0.7)},
        {"aura.wav", ToPcm(Aura(), 0.75)},
        {"glass.wav", ToPcm(Hydraulic(), 0.7)},
        {"gas.wav", ToPcm(GasLoop(), 0.6)},
        {"ga.wav", ToPcm(Ga(), 0.85)},
    };
}

}  // namespace gensounds
