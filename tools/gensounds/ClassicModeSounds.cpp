// The classic modes' own clips (content/Sounds/classic/battle_*.wav): the Battle clock's tick of
// its last ten seconds, a short two-tone beep.
#include "SoundSynth.h"
#include "SynthKit.h"

namespace gensounds {
namespace {

using namespace synth;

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

}  // namespace

std::vector<Sound> MakeClassicModeSounds() {
    return {{"classic/battle_countdown.wav", ToPcm(CountdownTick(), 0.7)}};
}

}  // namespace gensounds
