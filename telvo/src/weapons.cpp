/*
 * Runs the player's weapon each frame. RunWeapons first lets SwitchZoziMode turn a fresh Z press
 * into the handled state, so firing can start in the same frame. While Z is held, X is up and the
 * player is running, it raises fire_counter, and the character's routine acts on chosen counter
 * values and resets the counter to loop. Otherwise Idle sets the counter to the value the next
 * press starts from. Zozi's fireball fuse advances in both the firing path and the idle path.
 */
#include "weapons.h"

#include "platform/crt.h"
#include "player_shots.h"
#include "run_state.h"

namespace telvo {

namespace {

enum class FuseForm { Firing, Idle };

// Zozi's fireball: counted from the throw, it bursts into 34 pellets at 40.
void RunFuse(RunState& run, FuseForm form) {
    RunTables& t = run.tables;
    PlayerState& p = t.player;
    if (p.fireball_fuse < 1) {
        return;
    }
    // Set to 1 by the throw and raised once per call, the fuse bursts only on the call that
    // reaches exactly 40, the 39th call after the throw.
    p.fireball_fuse += 1;
    if (p.fireball_fuse != 40) {
        return;
    }
    WeaponState& w = t.weapons;
    const auto ball = static_cast<std::size_t>(w.fireball_slot);
    for (int s = 0; s < 34; ++s) {
        const int r1 = platform::crt::rand();
        const int r2 = platform::crt::rand();
        const int r3 = platform::crt::rand();
        const int r4 = platform::crt::rand();
        // Each pellet is jittered around the fireball by the difference of two rand() quotients,
        // and y also carries a fixed -4.
        const std::int32_t x = t.shots.x[ball] - r1 / 5000 + r2 / 5000;
        const std::int32_t y = t.shots.y[ball] - r3 / 7000 + r4 / 10000 - 4;
        // The firing form gives 34 neighbouring angles from 253 to 286; the idle form fans wider,
        // from 220 to 319 in steps of 3.
        const std::int32_t angle = form == FuseForm::Firing ? 253 + s : 220 + 3 * s;
        WriteShot(t, 5, static_cast<float>(x), static_cast<float>(y), angle);
    }
    // The fireball shot is removed, and its slot becomes the burst anchor.
    t.shots.type[ball] = 0;
    w.burst_frame = 1;
    w.burst_anchor = w.fireball_slot;
    run.sounds.Play(SoundId::Laser);
    t.shots.y[static_cast<std::size_t>(w.burst_anchor)] -= 6;
}

void FireZozi(RunState& run, std::int32_t c) {
    RunTables& t = run.tables;
    PlayerState& p = t.player;
    WeaponState& w = t.weapons;
    if (p.weapon_mode == 0) {
        // Fireball mode cycles through 70 counts, with a throw at 31 and a reset to 0 at 70.
        if (c == 31) {
            w.fireball_slot = WriteShot(t, 4, p.x, p.y - 8.0f, 270);
            p.fireball_fuse = 1;
            run.sounds.Play(SoundId::Halberd);
        }
        if (c == 70) {
            w.fire_counter = 0;
        }
    } else {
        // Rapid flame writes three shots at 116 and resets to 115 at 125, so it fires every 10
        // frames.
        if (c == 116) {
            WriteShot(t, 1, p.x, p.y - 8.0f, 270);
            WriteShot(t, 2, p.x - 8.0f, p.y, 255);
            WriteShot(t, 3, p.x + 8.0f, p.y, 285);
            run.sounds.Play(SoundId::Bullet);
        }
        if (c == 125) {
            w.fire_counter = 115;
        }
    }
    RunFuse(run, FuseForm::Firing);
}

// One column of vacuum waves from 28 pixels above Zadu to just above the field.
void WriteZaduColumn(RunTables& t, std::int32_t type) {
    const PlayerState& p = t.player;
    // With Zadu at y 400, this writes 34 shots for k from 0 to 396, the last one at y -24.
    for (int k = 0; p.y - 18.0f - static_cast<float>(k) > -24.0f; k += 12) {
        WriteShot(t, type, p.x, p.y - 28.0f - static_cast<float>(k), 270);
    }
}

void FireZadu(RunState& run, std::int32_t c) {
    RunTables& t = run.tables;
    if (c >= 31 && c <= 38) {
        // Counts 31 to 33 write type 7, 34 and 35 type 8, 36 and 37 type 9, and 38 type 10; the
        // reset to 30 at 60 repeats this every 30 frames.
        WriteZaduColumn(t, c <= 33 ? 7 : c <= 35 ? 8 : c <= 37 ? 9 : 10);
        if (c == 31) {
            run.sounds.Play(SoundId::Katana);
        }
    }
    if (c == 60) {
        t.weapons.fire_counter = 30;
    }
}

struct ShotOffset {
    std::int32_t type;
    float dx, dy;
    std::int32_t angle;
};

void WriteVolley(RunTables& t, const ShotOffset* shots, int count) {
    const PlayerState& p = t.player;
    for (int i = 0; i < count; ++i) {
        WriteShot(t, shots[i].type, p.x + shots[i].dx, p.y + shots[i].dy, shots[i].angle);
    }
}

void FireDuded(RunState& run, std::int32_t c) {
    static constexpr ShotOffset kFan[] = {
        {12, 0, -18, 270},  {12, -1, -17, 265}, {12, -2, -16, 260},
        {12, -3, -15, 255}, {12, -4, -14, 240}, {12, 1, -17, 275},
        {12, 2, -16, 280},  {12, 3, -15, 285},  {12, 4, -14, 300},
    };
    RunTables& t = run.tables;
    // Starting from Idle's 1, the counter runs 2 to 33, giving fans at 4, 8 and so on up to 32,
    // eight per cycle, with the spear sound only at 4.
    if (c % 4 == 0) {
        WriteVolley(t, kFan, 9);
    }
    if (c == 4) {
        run.sounds.Play(SoundId::Spear);
    }
    if (c == 33) {
        t.weapons.fire_counter = 1;
    }
}

void FireRez(RunState& run, std::int32_t c) {
    static constexpr ShotOffset kVulcan[] = {
        {15, 0, -18, 270},  {15, -8, -18, 270}, {15, -16, -18, 270}, {15, 8, -18, 270},
        {15, 16, -18, 270}, {16, -1, -17, 252}, {18, -2, -16, 240},  {20, -3, -15, 225},
        {22, -4, -14, 210}, {17, 1, -17, 288},  {19, 2, -16, 300},   {21, 3, -15, 315},
        {23, 4, -14, 330},
    };
    static constexpr ShotOffset kHandgun[] = {{24, 0, -14, 270}};
    RunTables& t = run.tables;
    // With armour, 13 shots at 5 and a reset at 6 repeat every 6 frames; without armour, the
    // handgun at 66 and the reset to 50 at 67 repeat every 17.
    if (t.player.armour_lost == 0) {
        if (c == 5) {
            WriteVolley(t, kVulcan, 13);
            run.sounds.Play(SoundId::Bullet);
        }
        if (c == 6) {
            t.weapons.fire_counter = 0;
        }
    } else {
        if (c == 66) {
            WriteVolley(t, kHandgun, 1);
            run.sounds.Play(SoundId::Laser);
        }
        if (c == 67) {
            t.weapons.fire_counter = 50;
        }
    }
}

// Z held with Shift switches Zozi to the rapid flame, Z without Shift back to the fireball.
void SwitchZoziMode(RunState& run) {
    RunTables& t = run.tables;
    PlayerState& p = t.player;
    const std::int32_t z = run.latch.Get(kLatchZ);
    const std::int32_t shift = run.latch.Get(kLatchShift);
    const bool zozi = p.character == kZozi;
    // Entering the flame needs Shift already handled while Z is down. Entering or leaving preloads
    // the counter value Idle would use and changes the player's speed.
    if (z != kLatchUpState && shift == kLatchHandled && zozi && p.weapon_mode == 0) {
        p.weapon_mode = 1;
        t.weapons.fire_counter = 117;
        t.player_speed = 2.0f;
        run.latch.Set(kLatchZ, kLatchHandled);
    } else if (z != kLatchUpState && shift == kLatchUpState && zozi && p.weapon_mode == 1) {
        p.weapon_mode = 0;
        t.weapons.fire_counter = 32;
        t.player_speed = 3.0f;
        run.latch.Set(kLatchZ, kLatchHandled);
    } else if (z == kLatchPressed) {
        run.latch.Set(kLatchZ, kLatchHandled);
    }
}

void Idle(RunState& run) {
    RunTables& t = run.tables;
    const PlayerState& p = t.player;
    WeaponState& w = t.weapons;
    // While idle, the fuse keeps running only for Zozi with C up; in any other state it stays
    // where it is.
    if (p.character == kZozi && run.latch.Get(kLatchC) == kLatchUpState) {
        w.fire_counter = p.weapon_mode == 1 ? 117 : 32;
        RunFuse(run, FuseForm::Idle);
    } else {
        // Rez without armour idles at 51 so that the handgun's first shot lands on count 66; every
        // other case idles at 1.
        w.fire_counter = p.character == kRez && p.armour_lost != 0 ? 51 : 1;
    }
}

}  // namespace

void RunWeapons(RunState& run) {
    SwitchZoziMode(run);
    RunTables& t = run.tables;
    const bool firing = run.latch.Get(kLatchZ) == kLatchHandled &&
                        run.latch.Get(kLatchX) == kLatchUpState && t.player.running == 1;
    if (!firing) {
        Idle(run);
        return;
    }
    // The counter is raised before dispatch, so each routine first sees its idle value plus one.
    const std::int32_t c = ++t.weapons.fire_counter;
    switch (t.player.character) {
        case kZozi:
            FireZozi(run, c);
            break;
        case kZadu:
            FireZadu(run, c);
            break;
        case kDuded:
            FireDuded(run, c);
            break;
        case kRez:
            FireRez(run, c);
            break;
        default:
            break;
    }
}

}  // namespace telvo
