/*
 * Builds the game's clips from formulas and seeded noise and returns them as named sounds. The
 * tunes lay short functions of time on a LoopCanvas that is a whole number of beats long, while
 * the effects fill a Buffer sample by sample and fade its end. MakeAllSounds runs these
 * generators, turns each buffer into PCM with a level of its own, and appends the lists from the
 * car and classic generators. Noise, filters and phase counters are local to one generator call,
 * so no clip affects another, but inside a clip the samples must be computed in order.
 */
#include "SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>

#include "SynthKit.h"

namespace gensounds {
namespace {

using namespace synth;

// --- the background tune -------------------------------------------------------------------
// 120 beats a minute, four bars of C - Am - F - G: 8 s. Every note is written modulo the loop
// length, so tails that run past the end sound at its start and the loop has no seam.

Buffer BackgroundTune() {
    constexpr double beat = 0.5;
    LoopCanvas canvas(16 * beat);
    // One chord for each bar as Midi note numbers, with the root first, because the bass reads
    // only element 0.
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    // One generator feeds every snare and hat in turn, so adding or removing a drum hit changes
    // the noise of all the hits after it.
    Noise noise(0xb6e1u);

    for (int bar = 0; bar < 4; ++bar) {
        const double barStart = bar * 4 * beat;
        const int* chord = chords[bar];
        // Pad: soft sines, swelling over the bar.
        for (int k = 0; k < 3; ++k) {
            const double f = Midi(chord[k]);
            // A pad lasts 2.6 s in a 2 s bar, so it overlaps the next chord. The last one starts
            // at 6 s and runs 0.6 s past the end of the loop.
            canvas.Add(barStart, 4 * beat + 0.6, [f](double t) {
                // The pad rises for 0.4 s, holds to the end of its bar at 2.0 s and then dies
                // away. The max keeps the exponent at zero until then; at 2.6 s the level is down
                // to about 0.22.
                const double env = std::min(1.0, t / 0.4) * std::exp(-std::max(0.0, t - 2.0) / 0.4);
                return 0.07 * env * (std::sin(2 * kPi * f * t) + 0.3 * std::sin(4 * kPi * f * t));
            });
        }
        // Bass: root on each beat, an octave jump on the off-beats.
        for (int step = 0; step < 8; ++step) {
            // The root drops two octaves, and odd steps come back up one: for the C bar, 60 gives
            // 36 on the beat and 48 off it.
            const double f = Midi(chord[0] - 24 + (step % 2 ? 12 : 0));
            canvas.Add(barStart + step * beat / 2, 0.3, [f](double t) {
                const double phase = std::fmod(f * t, 1.0);
                // Turns the phase into a triangle wave between 1 and -1: phase 0 gives 1, 0.25
                // gives 0 and 0.5 gives -1.
                const double triangle = 4.0 * std::abs(phase - 0.5) - 1.0;
                return 0.22 * Envelope(t, 0.005, 0.12) * triangle;
            });
        }
        // Arpeggio: chord tones in sixteenths, a soft square wave.
        const int pattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
        for (int step = 0; step < 16; ++step) {
            // The eight-step pattern plays twice in a bar, the second time an octave higher. In
            // the C bar, step 9 takes chord[1] = 64 and plays 76.
            const int note = chord[pattern[step % 8]] + (step >= 8 ? 12 : 0);
            const double f = Midi(note);
            canvas.Add(barStart + step * beat / 4, 0.25, [f](double t) {
                // The first three terms of a square wave's series, the odd harmonics 1, 3 and 5.
                // Leaving out the rest keeps the tone soft.
                const double square = std::sin(2 * kPi * f * t) + std::sin(6 * kPi * f * t) / 3.0 +
                                      std::sin(10 * kPi * f * t) / 5.0;
                return 0.06 * Envelope(t, 0.004, 0.07) * square;
            });
        }
        // Drums: kick on 1 and 3, snare on 2 and 4, closed hat on every eighth.
        for (int b = 0; b < 4; ++b) {
            const double at = barStart + b * beat;
            if (b % 2 == 0) {
                canvas.Add(at, 0.3, [](double t) {
                    // The kick's f starts at 140 Hz and sinks quickly towards 50 Hz, which gives
                    // the knock at its front.
                    const double f = 50.0 + 90.0 * std::exp(-t / 0.03);
                    return 0.45 * Envelope(t, 0.002, 0.09) * std::sin(2 * kPi * f * t);
                });
            } else {
                // The burst is rendered before it is placed, so the lambda only looks samples up
                // and does not touch the shared noise. Its length matches the 0.2 s given to Add.
                Buffer burst(Samples(0.2));
                HighPass hp(900.0);
                for (double& v : burst)
                    v = hp(noise.Next());
                // burst is captured by value because it is a local of this branch; the function
                // carries its own copy.
                canvas.Add(at, 0.2, [burst](double t) {
                    // If Samples(t) reaches the table's length at the very end of the hit, the
                    // clamp repeats the last sample instead of reading past it.
                    const auto i = std::min(burst.size() - 1, Samples(t));
                    return 0.18 * Envelope(t, 0.001, 0.05) * burst[i] +
                           0.12 * Envelope(t, 0.001, 0.04) * std::sin(2 * kPi * 190.0 * t);
                });
            }
        }
        for (int e = 0; e < 8; ++e) {
            Buffer hat(Samples(0.06));
            // Each hat gets a new filter, so nothing carries over from the hat before.
            HighPass hp(5000.0);
            for (double& v : hat)
                v = hp(noise.Next());
            canvas.Add(barStart + e * beat / 2, 0.06, [hat](double t) {
                const auto i = std::min(hat.size() - 1, Samples(t));
                return 0.07 * Envelope(t, 0.001, 0.015) * hat[i];
            });
        }
    }
    return canvas.Data();
}

// --- the classic hub's tune ------------------------------------------------------------------
// 140 beats a minute, four bars of Am - F - C - G with a square-wave lead over a plucked bass:
// about 6.9 s, looped without a seam like the background tune.

Buffer ClassicTune() {
    // One beat is about 0.4286 s, so 16 beats make about 6.857 s. Nearly all the starts below are
    // fractions of this beat, while the note lengths are fixed seconds.
    constexpr double beat = 60.0 / 140.0;
    LoopCanvas canvas(16 * beat);
    const int chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}};
    // The lead: eighth notes, -1 a rest.
    const int lead[4][8] = {{76, -1, 72, 74, 76, -1, 79, 76},
                            {77, -1, 76, 74, 72, -1, 69, -1},
                            {72, 74, 76, -1, 79, 76, 74, 72},
                            {74, -1, 71, 74, 79, -1, 78, 79}};
    Noise noise(0xc1a5u);
    for (int bar = 0; bar < 4; ++bar) {
        const double barStart = bar * 4 * beat;
        const int* chord = chords[bar];
        for (int step = 0; step < 8; ++step) {
            // The bass walks the chord tones 0, 1, 2, 0, 1, 2, 0, 1, an octave down. Step restarts
            // with each bar, so every bar opens on its root.
            const double f = Midi(chord[step % 3] - 12);
            canvas.Add(barStart + step * beat / 2, 0.35, [f](double t) {
                const double phase = std::fmod(f * t, 1.0);
                // A plain sawtooth from -1 to 1; its many harmonics and the quick decay make the
                // pluck.
                return 0.20 * Envelope(t, 0.003, 0.10) * (2.0 * phase - 1.0);
            });
            // A rest skips only the lead. The bass for this step is already placed above, so it
            // must stay ahead of this line.
            if (lead[bar][step] < 0) continue;
            const double g = Midi(lead[bar][step]);
            canvas.Add(barStart + step * beat / 2, 0.28, [g](double t) {
                const double square = std::sin(2 * kPi * g * t) + std::sin(6 * kPi * g * t) / 3.0;
                const double vibrato = 1.0 + 0.004 * std::sin(2 * kPi * 6.0 * t);
                return 0.08 * Envelope(t, 0.01, 0.16) * square * vibrato;
            });
        }
        for (int b = 0; b < 4; ++b) {
            // Here the kick falls on all four beats, unlike the background tune's two, with f
            // sinking from 135 Hz towards 55 Hz.
            canvas.Add(barStart + b * beat, 0.25, [](double t) {
                const double f = 55.0 + 80.0 * std::exp(-t / 0.025);
                return 0.40 * Envelope(t, 0.002, 0.08) * std::sin(2 * kPi * f * t);
            });
            Buffer hat(Samples(0.05));
            HighPass hp(6000.0);
            for (double& v : hat)
                v = hp(noise.Next());
            // The hat falls halfway between two kicks, about 0.214 s after each.
            canvas.Add(barStart + b * beat + beat / 2, 0.05, [hat](double t) {
                const auto i = std::min(hat.size() - 1, Samples(t));
                return 0.08 * Envelope(t, 0.001, 0.012) * hat[i];
            });
        }
    }
    return canvas.Data();
}

// --- effects -------------------------------------------------------------------------------

// The classic hub's click: a short rising two-tone blip.
Buffer ClassicClick() {
    Buffer b(Samples(0.09));
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // 1320 Hz is three halves of 880 Hz, so the step up is a fifth.
        const double f = t < 0.035 ? 880.0 : 1320.0;
        b[i] = Envelope(t, 0.002, 0.03) * std::sin(2 * kPi * f * t);
    }
    FadeOut(b, 0.015);
    return b;
}

// The Invade result: a rising major arpeggio for a win, a falling minor one for a loss.
Buffer InvadeResult(bool win) {
    const int notes[2][4] = {{72, 76, 79, 84}, {67, 63, 60, 55}};
    const double step = 0.14;
    // Four steps and 0.5 s make 1.06 s. The last note starts at 0.42 s and ends at 0.97 s, so it
    // is over before the final 0.05 s fade.
    Buffer b(Samples(step * 4 + 0.5));
    for (int n = 0; n < 4; ++n) {
        const double f = Midi(notes[win ? 0 : 1][n]);
        const double start = n * step;
        // The first three notes run 0.05 s into the next one, and the last is held for 0.55 s.
        const double length = n == 3 ? 0.55 : step + 0.05;
        // The loop covers only this note's samples. The check against b.size() keeps it inside the
        // buffer if the step or lengths change.
        for (std::size_t i = Samples(start); i < b.size() && i < Samples(start + length); ++i) {
            const double t = static_cast<double>(i) / kRate - start;
            const double tone = std::sin(2 * kPi * f * t) + 0.3 * std::sin(4 * kPi * f * t);
            // Adds to the buffer instead of setting it, because neighbouring notes overlap; an
            // assignment would cut off the earlier note's tail.
            b[i] += 0.45 * Envelope(t, 0.005, length * 0.6) * tone;
        }
    }
    FadeOut(b, 0.05);
    return b;
}

// A boss's footstep loop: two heavy thuds (a falling low tone and a burst of dull noise) in
// 0.9 s, so it loops at a slow stride.
Buffer StarBossStep() {
    Buffer b(Samples(0.9));
    Noise noise(0xb055u);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Time restarts at 0.45 s, so the second thud repeats the first one's tone and shape: t =
        // 0.5 gives local = 0.05. Only the noise differs.
        const double local = t < 0.45 ? t : t - 0.45;
        // f goes from 70 down to 40 over the first 0.2 s of a thud and then stays there, since the
        // min caps the fall.
        const double f = 70.0 - 30.0 * std::min(local / 0.2, 1.0);
        // The noise is scaled by both envelopes, so it fades well before the tone and only marks
        // the impact.
        b[i] = Envelope(local, 0.004, 0.16) *
               (std::sin(2 * kPi * f * local) + 0.25 * noise.Next() * Envelope(local, 0.001, 0.03));
    }
    FadeOut(b, 0.02);
    return b;
}

Buffer Click() {
    Buffer b(Samples(0.06));
    Noise noise(0xc11cu);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        b[i] = Envelope(t, 0.001, 0.008) * std::sin(2 * kPi * 1800.0 * t) +
               0.3 * Envelope(t, 0.0005, 0.002) * noise.Next();
    }
    FadeOut(b, 0.01);
    return b;
}

Buffer Footstep() {
    Buffer b(Samples(0.22));
    Noise noise(0x57e9u);
    LowPass lp(700.0);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // A heel strike, then the softer roll of the sole 40 ms later.
        const double grit = lp(noise.Next());
        b[i] = (Envelope(t, 0.003, 0.03) + 0.5 * Envelope(t - 0.04, 0.004, 0.04)) * grit * 2.0 +
               0.5 * Envelope(t, 0.002, 0.04) * std::sin(2 * kPi * 85.0 * t);
    }
    FadeOut(b, 0.03);
    return b;
}

Buffer WeaponSwitch() {
    Buffer b(Samples(0.3));
    Noise noise(0x5a17u);
    HighPass hp(2500.0);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double n = hp(noise.Next());
        // Two metal clicks: the old weapon out, the new one locked in, a little lower.
        const double first = Envelope(t, 0.001, 0.012) * (n + 0.6 * std::sin(2 * kPi * 3100.0 * t));
        // t - 0.13 is negative for the first 130 ms and nothing here guards it, so the silence
        // before the second click rests on how Envelope treats negative time. The other delayed
        // hits in these effects work the same way.
        const double second =
            Envelope(t - 0.13, 0.001, 0.02) * (n + 0.8 * std::sin(2 * kPi * 2300.0 * t));
        b[i] = first + second;
    }
    FadeOut(b, 0.03);
    return b;
}

Buffer HammerBlow() {
    Buffer b(Samples(0.55));
    Noise noise(0x4a33u);
    LowPass swoosh(400.0);
    LowPass body(300.0);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The air noise opens from 300 Hz to 660 Hz in the first 0.12 s and then stays, because
        // the min stops the sweep.
        swoosh.a = 1.0 - std::exp(-2.0 * kPi * (300.0 + 3000.0 * std::min(t, 0.12)) / kRate);
        // The swing grows in a straight line and is cut to zero at 0.14 s, the moment the thud
        // starts. All the 0.14 values must move together.
        const double swing = (t < 0.14 ? t / 0.14 : 0.0) * swoosh(noise.Next()) * 0.6;
        const double hitT = t - 0.14;
        // The max holds the tone at 115 Hz until the hit, after which it sinks towards 55 Hz.
        // Without it, hitT = -0.14 would give exp(7), about 1097, and a frequency of some 65,900
        // Hz.
        const double thud =
            Envelope(hitT, 0.002, 0.09) *
            (std::sin(2 * kPi * (55.0 + 60.0 * std::exp(-std::max(hitT, 0.0) / 0.02)) * t) +
             1.5 * body(noise.Next()));
        b[i] = swing + thud;
    }
    FadeOut(b, 0.05);
    return b;
}

Buffer RifleShot() {
    Buffer b(Samples(0.4));
    Noise noise(0xa4a4u);
    LowPass lp(3000.0);
    LowPass tail(600.0);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // One draw feeds both filters: the brighter one makes the short crack, the duller one the
        // longer tail.
        const double n = noise.Next();
        b[i] = Envelope(t, 0.0005, 0.015) * lp(n) * 1.5 + Envelope(t, 0.001, 0.09) * tail(n) * 2.0 +
               0.6 * Envelope(t, 0.001, 0.05) * std::sin(2 * kPi * 70.0 * t);
    }
    FadeOut(b, 0.05);
    return b;
}

Buffer RocketLaunch() {
    Buffer b(Samples(1.2));
    Noise noise(0x70c3u);
    LowPass lp(800.0);
    double phase = 0.0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Ignition pop, then a roaring whoosh whose rumble climbs as the rocket leaves.
        lp.a = 1.0 - std::exp(-2.0 * kPi * (500.0 + 2500.0 * std::exp(-t / 0.3)) / kRate);
        // The rumble's pitch goes from 60 Hz to 228 Hz at 1.2 s. Summing it sample by sample keeps
        // the wave unbroken and makes that the pitch heard.
        phase += (60.0 + 140.0 * t) / kRate;
        const double saw = 2.0 * (phase - std::floor(phase)) - 1.0;
        b[i] = Envelope(t, 0.001, 0.02) * noise.Next() +
               std::min(1.0, t / 0.05) * std::exp(-t / 0.5) * (1.6 * lp(noise.Next()) + 0.25 * saw);
    }
    FadeOut(b, 0.15);
    return b;
}

Buffer Laser() {
    Buffer b(Samples(0.32));
    double phase = 0.0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The pitch drops from 2200 Hz towards 300 Hz, with a 40 Hz wobble 35 times a second. It
        // stays above 260 Hz, so the phase only moves forward.
        const double f = 300.0 + 1900.0 * std::exp(-t / 0.08) + 40.0 * std::sin(2 * kPi * 35.0 * t);
        phase += f / kRate;
        const double p = phase - std::floor(phase);
        // Square and sine are read from the same phase and change sign together. At half strength
        // each, their sum stays between -1 and 1.
        b[i] = Envelope(t, 0.002, 0.1) *
               ((p < 0.5 ? 1.0 : -1.0) * 0.5 + std::sin(2 * kPi * phase) * 0.5);
    }
    FadeOut(b, 0.04);
    return b;
}

Buffer BlockPlaced() {
    Buffer b(Samples(0.16));
    Noise noise(0xb10cu);
    LowPass lp(1500.0);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // 870 Hz lies a little above the octave of 420 Hz, which would be 840, so the knock does
        // not sound like a pure note.
        b[i] = Envelope(t, 0.001, 0.03) *
                   (std::sin(2 * kPi * 420.0 * t) + 0.5 * std::sin(2 * kPi * 870.0 * t)) +
               0.5 * Envelope(t, 0.0005, 0.006) * lp(noise.Next());
    }
    FadeOut(b, 0.02);
    return b;
}

Buffer UnitAttack() {
    Buffer b(Samples(0.3));
    Noise noise(0xa77au);
    HighPass hp(1200.0);
    LowPass lp(900.0);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // One draw feeds both filters, and both run on every sample even while their part is
        // silent. The low-pass has therefore settled by the time the hit lands at 0.09 s.
        const double n = noise.Next();
        // A quick swipe, then the hit landing.
        const double swipe =
            std::sin(kPi * std::min(t / 0.09, 1.0)) * (t < 0.09 ? 0.5 : 0.0) * hp(n);
        // The hit begins where the swipe's half sine has come back to zero, at 0.09 s, so one
        // hands over to the other without a gap.
        const double hit =
            Envelope(t - 0.09, 0.001, 0.04) * (1.2 * lp(n) + 0.7 * std::sin(2 * kPi * 160.0 * t));
        b[i] = swipe + hit;
    }
    FadeOut(b, 0.03);
    return b;
}

Buffer Explosion() {
    Buffer b(Samples(1.6));
    Noise noise(0xe8e8u);
    LowPass lp(1200.0);
    LowPass rumble(150.0);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The blast starts bright, with a cutoff of 2700 Hz, and closes towards 200 Hz; at 0.15 s
        // it is near 1120 Hz.
        lp.a = 1.0 - std::exp(-2.0 * kPi * (200.0 + 2500.0 * std::exp(-t / 0.15)) / kRate);
        const double n = noise.Next();
        // Three layers share the time: the closing blast, a longer rumble under 150 Hz, and a deep
        // tone whose frequency term sinks from 68 towards 38 Hz. The rumble's gain of 4.0 makes up
        // for how little noise so low a cutoff lets through.
        b[i] = Envelope(t, 0.002, 0.35) * lp(n) * 1.5 + Envelope(t, 0.005, 0.6) * rumble(n) * 4.0 +
               0.8 * Envelope(t, 0.002, 0.25) *
                   std::sin(2 * kPi * (38.0 + 30.0 * std::exp(-t / 0.1)) * t);
    }
    FadeOut(b, 0.2);
    return b;
}

Buffer UnitPlaced() {
    Buffer b(Samples(0.45));
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // A rising two-note chime: E5 then B5.
        auto bell = [](double f, double tt) {
            // The overtone at 2.76 times the note is no whole multiple of it, which gives the
            // metallic ring: E5 at about 659 Hz gets one near 1820 Hz.
            return Envelope(tt, 0.003, 0.12) *
                   (std::sin(2 * kPi * f * tt) + 0.3 * std::sin(2 * kPi * 2.76 * f * tt));
        };
        // bell works from the time it is given, so the second note starts its own wave from zero,
        // 90 ms after the first, while the first still rings.
        b[i] = bell(Midi(76), t) + bell(Midi(83), t - 0.09);
    }
    FadeOut(b, 0.05);
    return b;
}

// The boss's arrival: a war horn in two low notes over a drum boom, with a siren rising behind.
Buffer BossArrival() {
    Buffer b(Samples(2.4));
    Noise noise(0xb055u);
    LowPass boom(90.0);
    LowPass brass(1400.0);
    double horn = 0.0;
    double siren = 0.0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // A1 for the first beat, then up to E2, with a slow vibrato.
        const double note = t < 0.9 ? Midi(33) : Midi(40);
        // The horn's phase is summed, so the step to the second note at 0.9 s changes the pitch
        // without a break in the wave. The vibrato moves it by 0.6 percent, five times a second.
        horn += note * (1.0 + 0.006 * std::sin(2 * kPi * 5.0 * t)) / kRate;
        const double saw = 2.0 * (horn - std::floor(horn)) - 1.0;
        // The horn swells for 0.12 s, drops to 0.6 at 0.85 s, just before the new note, and dies
        // away from 0.9 s on.
        const double hornEnv = std::min(1.0, t / 0.12) * (t < 0.85 ? 1.0 : 0.6) *
                               std::exp(-std::max(0.0, t - 0.9) / 0.9);
        // The siren climbs from 500 to 1000 Hz over 2 s and then holds. It too sums its phase, so
        // this is the pitch heard.
        siren += (500.0 + 500.0 * std::min(1.0, t / 2.0)) / kRate;
        const double sirenEnv = 0.18 * std::min(1.0, t / 0.6) * std::exp(-t / 1.6);
        // The second drum hit comes at 0.9 s, together with the horn's step to E2; the two times
        // belong together.
        b[i] = 0.9 * hornEnv * brass(saw) + sirenEnv * std::sin(2 * kPi * siren) +
               2.5 * Envelope(t, 0.003, 0.4) * boom(noise.Next()) +
               1.8 * Envelope(t - 0.9, 0.003, 0.35) * boom(noise.Next());
    }
    FadeOut(b, 0.3);
    return b;
}

// The placed units' attacks: a punch for the allies, a lower growl-and-thump for the enemies,
// a heavy slam for the brute, a paper slap for the paper figures.
Buffer Punch(double pitch, double length, std::uint32_t seed, double growl) {
    Buffer b(Samples(length));
    Noise noise(seed);
    // pitch scales this cutoff and the base tones of the thump and voice, so 0.5 for the brute
    // puts its thump at 55 Hz. The whoosh's high-pass does not change.
    LowPass lp(700.0 * pitch);
    HighPass hp(2000.0);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double n = noise.Next();
        const double whoosh = Envelope(t, 0.02, 0.05) * 0.35 * hp(n);
        // The thump's decay grows with the clip: 0.07 for a length of 0.3 s, about 0.117 for 0.5
        // s, so longer punches also land heavier.
        const double thump = Envelope(t - 0.06, 0.002, 0.07 * length / 0.3) *
                             (1.1 * lp(n) + 0.8 * std::sin(2 * kPi * 110.0 * pitch * t));
        // growl is the voice's level, and 0.0 removes it, as in the first of the Punch clips
        // below. The 9 Hz wobble is multiplied by t in the phase, so it deepens as the clip runs.
        const double voice =
            growl * Envelope(t, 0.03, 0.18) *
            std::sin(2 * kPi * (90.0 * pitch + 30.0 * std::sin(2 * kPi * 9 * t)) * t);
        b[i] = whoosh + thump + voice;
    }
    FadeOut(b, 0.03);
    return b;
}

Buffer PaperSlap() {
    Buffer b(Samples(0.22));
    Noise noise(0x9a9e5u);
    HighPass hp(1800.0);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Two flaps of a sheet, the second the louder.
        b[i] =
            (0.5 * Envelope(t, 0.002, 0.02) + Envelope(t - 0.07, 0.002, 0.035)) * hp(noise.Next());
    }
    FadeOut(b, 0.02);
    return b;
}

}  // namespace

std::vector<Sound> MakeAllSounds() {
    // The names are the output paths, some under classic/, so whatever plays a clip has to use
    // exactly the same text. The second argument to ToPcm sets each clip's level apart from the
    // gains inside its generator.
    std::vector<Sound> sounds = {
        {"1背景音乐.wav", ToPcm(BackgroundTune(), 0.8)},
        {"2点击音效.wav", ToPcm(Click(), 0.7)},
        {"3角色脚步声.wav", ToPcm(Footstep(), 0.7)},
        {"4切换武器.wav", ToPcm(WeaponSwitch(), 0.7)},
        {"5锤子攻击.wav", ToPcm(HammerBlow(), 0.85)},
        {"6步枪射击.wav", ToPcm(RifleShot(), 0.85)},
        {"7火箭筒发射.wav", ToPcm(RocketLaunch(), 0.85)},
        {"13激光射击.wav", ToPcm(Laser(), 0.7)},
        {"14方块放置.wav", ToPcm(BlockPlaced(), 0.7)},
        {"8统一攻击.wav", ToPcm(UnitAttack(), 0.8)},
        {"9爆炸.wav", ToPcm(Explosion(), 0.9)},
        {"10放置单位.wav", ToPcm(UnitPlaced(), 0.7)},
        {"15友军攻击.wav", ToPcm(Punch(1.2, 0.3, 0xa11e5u, 0.0), 0.8)},
        {"16敌人攻击.wav", ToPcm(Punch(0.8, 0.35, 0xe7e7u, 0.25), 0.8)},
        {"17巨人攻击.wav", ToPcm(Punch(0.5, 0.5, 0xb707eu, 0.4), 0.85)},
        {"18纸人攻击.wav", ToPcm(PaperSlap(), 0.75)},
        {"19Boss出现.wav", ToPcm(BossArrival(), 0.85)},
        {"classic/hub_bgm.wav", ToPcm(ClassicTune(), 0.8)},
        {"classic/hub_click.wav", ToPcm(ClassicClick(), 0.7)},
        {"classic/invade_win.wav", ToPcm(InvadeResult(true), 0.8)},
        {"classic/invade_fail.wav", ToPcm(InvadeResult(false), 0.8)},
        {"classic/star_boss_step.wav", ToPcm(StarBossStep(), 0.9)},
    };
    // The loop keeps the returned vector alive until it ends, so its elements can be moved from,
    // which spares copying the sample data. The three loops after it do the same.
    for (Sound& sound : MakeClassicCharSounds())
        sounds.push_back(std::move(sound));
    for (Sound& sound : MakeClassicGameSounds())
        sounds.push_back(std::move(sound));
    for (Sound& sound : MakeClassicModeSounds())
        sounds.push_back(std::move(sound));
    for (Sound& sound : MakeCarSounds())
        sounds.push_back(std::move(sound));
    // The order is this file's clips, then character, game, mode and car. The lab's clips are not
    // among them.
    return sounds;
}

}  // namespace gensounds
