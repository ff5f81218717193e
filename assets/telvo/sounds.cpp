// Telvo's eleven sound effects.
#include "assets/registry.h"
#include "assets/sound.h"

namespace {

using assets::FinishWave;
using assets::SoundBuffer;

void MenuBlip(std::vector<std::uint8_t>& out) {
    SoundBuffer s(0.06);
    // The tone's span, from 0 for 0.06, equals the value the buffer was built with.
    s.Tone(0, 0.06, 1200, 1700, 1.0, 0.002, 0.025);
    out = FinishWave(s, 0.015);
}

void StartChime(std::vector<std::uint8_t>& out) {
    SoundBuffer s(0.7);
    const double notes[] = {1046.5, 1318.5, 1568.0};
    for (int i = 0; i < 3; ++i) {
        // The first argument steps by 0.05 per note, so the three notes start staggered and
        // overlap; the second call adds a copy at 2.76 times the note's value, with 0.12 in place
        // of 0.5.
        s.Tone(0.05 * i, 0.35, notes[i], notes[i], 0.5, 0.004, 0.12);
        s.Tone(0.05 * i, 0.35, notes[i] * 2.76, notes[i] * 2.76, 0.12, 0.002, 0.05);
    }
    s.Echo(0.11, 0.45, 4);  // the room's reverb, baked in
    out = FinishWave(s, 0.08);
}

void BossAlarm(std::vector<std::uint8_t>& out) {
    SoundBuffer s(2.0);
    for (int i = 0; i < 8; ++i) {
        // Even steps use 660 and odd steps 880; eight steps of 0.25 reach 2.0, the value the
        // buffer was built with.
        const double hz = i % 2 == 0 ? 660 : 880;
        s.Tone(0.25 * i, 0.25, hz, hz, 0.6, 0.01, 0, 7);
    }
    out = FinishWave(s, 0.05);
}

void BulletPop(std::vector<std::uint8_t>& out) {
    SoundBuffer s(0.08);
    s.Tone(0, 0.08, 900, 260, 1.0, 0.003, 0.02);
    out = FinishWave(s, 0.02);
}

void LaserZap(std::vector<std::uint8_t>& out) {
    SoundBuffer s(0.25);
    s.Tone(0, 0.25, 2200, 180, 1.0, 0.002, 0.09, 5);
    out = FinishWave(s, 0.04);
}

void HalberdWhoosh(std::vector<std::uint8_t>& out) {
    SoundBuffer s(0.3);
    s.Noise(0, 0.3, 300, 2500, 1.0, 0.12, 0.1);
    out = FinishWave(s, 0.06);
}

void HitCrunch(std::vector<std::uint8_t>& out) {
    SoundBuffer s(0.3);
    s.Noise(0, 0.3, 2500, 400, 1.0, 0.002, 0.06);
    s.Tone(0, 0.3, 160, 60, 0.8, 0.002, 0.08, 3);
    out = FinishWave(s, 0.05);
}

void KatanaSwish(std::vector<std::uint8_t>& out) {
    SoundBuffer s(0.25);
    s.Noise(0, 0.25, 1200, 6000, 1.0, 0.06, 0.07, true);
    out = FinishWave(s, 0.05);
}

void Explosion(std::vector<std::uint8_t>& out) {
    SoundBuffer s(1.0);
    s.Noise(0, 1.0, 1800, 150, 1.0, 0.004, 0.28);
    s.Tone(0, 1.0, 70, 35, 0.7, 0.004, 0.3);
    out = FinishWave(s, 0.15);
}

void Bomb(std::vector<std::uint8_t>& out) {
    SoundBuffer s(1.5);
    s.Tone(0, 0.2, 120, 40, 1.0, 0.002, 0.08);
    // After the 0.2-long opening tone, the later layers begin at 0.05 and run for 1.45, ending at
    // 1.5 to match the buffer.
    s.Noise(0.05, 1.45, 1200, 90, 1.0, 0.01, 0.45);
    s.Tone(0.05, 1.45, 55, 30, 0.6, 0.01, 0.5);
    out = FinishWave(s, 0.2);
}

void SpearPing(std::vector<std::uint8_t>& out) {
    SoundBuffer s(0.2);
    s.Tone(0, 0.2, 2400, 2400, 0.8, 0.001, 0.05);
    s.Tone(0, 0.2, 3600, 3600, 0.3, 0.001, 0.03);
    out = FinishWave(s, 0.03);
}

}  // namespace

// Each registration pairs a file name under "telvo" with the function that writes its bytes; the
// eleven calls give the eleven sounds.
ASSET_BYTES("telvo", "menu03.wav", MenuBlip);
ASSET_BYTES("telvo", "start.wav", StartChime);
ASSET_BYTES("telvo", "WAV_Boss.wav", BossAlarm);
ASSET_BYTES("telvo", "WAV_Bullet00.wav", BulletPop);
ASSET_BYTES("telvo", "WAV_Laser01.wav", LaserZap);
ASSET_BYTES("telvo", "WAV_Halberd.wav", HalberdWhoosh);
ASSET_BYTES("telvo", "WAV_Hit.wav", HitCrunch);
ASSET_BYTES("telvo", "WAV_Katana.wav", KatanaSwish);
// WAV_Machine00 is filled by Explosion and WAV_Machine01 by Bomb, so these file names do not
// follow the function names.
ASSET_BYTES("telvo", "WAV_Machine00.wav", Explosion);
ASSET_BYTES("telvo", "WAV_Machine01.wav", Bomb);
ASSET_BYTES("telvo", "WAV_Spear.wav", SpearPing);
