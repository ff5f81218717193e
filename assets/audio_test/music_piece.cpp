// A short piece for the music tests: two bars of 4/4 at 120 bpm (4 s) that loop without a
// click. Every note dies away inside its beat, so the end meets the start at silence.
#include "assets/registry.h"
#include "assets/sound.h"

namespace {

void LoopPiece(std::vector<std::uint8_t>& out) {
    assets::SoundBuffer s(4.0);
    const double melody[] = {523.3, 659.3, 784.0, 659.3, 587.3, 698.5, 880.0, 698.5};
    for (int beat = 0; beat < 8; ++beat) {
        const double at = 0.5 * beat;
        s.Tone(at, 0.45, melody[beat], melody[beat], 0.6, 0.005, 0.08);
        s.Tone(at, 0.45, melody[beat] / 2, melody[beat] / 2, 0.3, 0.005, 0.1, 3);
        if (beat % 2 == 0) {
            s.Tone(at, 0.2, 110, 50, 0.8, 0.002, 0.04);  // kick
        }
    }
    out = assets::FinishWave(s, 0.02);
}

}  // namespace

ASSET_BYTES("audio-test", "loop120.wav", LoopPiece);
