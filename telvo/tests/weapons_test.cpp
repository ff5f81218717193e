/*
 * Calls the weapons step directly on a new play run for each case and checks which frames write
 * shots, how many, where and at what angles, for each character. HoldZ is the shared driver. It
 * runs idle frames with Z up, latches one Z press, and then compares the shot ring's write index
 * before and after each step, so a volley is any frame that moves the index. A callback runs
 * before every step to set other keys or watch sounds. The tests then read the shot ring, the
 * player's fuse and weapon mode, the weapons counters and the sound start counts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "play_fixture.h"
#include "player_shots.h"
#include "weapons.h"

namespace telvo {
namespace {

using testing::NewPlayRun;

// One frame that wrote shots, as seen by HoldZ; only the first written shot's type is kept.
struct Volley {
    int frame;          // frame of holding Z, from 1
    std::int32_t type;  // type of its first shot
    int count;          // shots written
};

// Runs the weapons step for `frames` frames with Z held (and whatever `before` sets each frame)
// after `idle` frames with Z up, and lists the frames that wrote shots.
std::vector<Volley> HoldZ(RunState& run, int idle, int frames,
                          const std::function<void(RunState&, int)>& before = {}) {
    // Idle frames pass 0, -1, -2, ... to the callback, so a callback can test frame <= 0 to act
    // only while idle.
    for (int i = 0; i < idle; ++i) {
        if (before) {
            before(run, -i);
        }
        RunWeapons(run);
    }
    std::vector<Volley> volleys;
    // Latched once, not each frame: RunWeapons moves the latch on itself (to handled, as
    // ZoziSwitchesOnlyWhileZIsHeld shows).
    run.latch.Set(kLatchZ, kLatchPressed);
    for (int frame = 1; frame <= frames; ++frame) {
        if (before) {
            before(run, frame);
        }
        const int from = run.tables.shots.write_index;
        RunWeapons(run);
        const int to = run.tables.shots.write_index;
        if (to != from) {
            // The count wraps around the ring. For example, from = kShotSlots - 3 and to = 2 gives
            // (2 - kShotSlots + 3 + kShotSlots) % kShotSlots = 5.
            volleys.push_back({frame, run.tables.shots.type[static_cast<std::size_t>(from)],
                               (to - from + kShotSlots) % kShotSlots});
        }
    }
    return volleys;
}

// Keeps frame order and drops volleys that start with another type, such as the fireball burst's
// type 5 pellets.
std::vector<int> FramesOf(const std::vector<Volley>& volleys, std::int32_t type) {
    std::vector<int> frames;
    for (const Volley& v : volleys) {
        if (v.type == type) {
            frames.push_back(v.frame);
        }
    }
    return frames;
}

TEST(Weapons, FirstShotAndPeriodFromIdle) {
    struct Case {
        std::string name;
        std::int32_t character;
        bool armour_lost;
        bool shift;  // Shift held with Z: Zozi's rapid flame
        bool c_while_idle;
        std::int32_t type;
        int count;
        std::vector<int> frames;
    };
    // A C press while idle moves Zozi's first fireball from frame 69 to 30. Zadu writes three
    // volleys on consecutive frames every 30, and Duded fires every 4 frames from frame 3.
    const Case cases[] = {
        {"zozi_fireball", kZozi, false, false, false, 4, 1, {69, 139, 209}},
        {"zozi_fireball_after_c", kZozi, false, false, true, 4, 1, {30, 100, 170}},
        {"zozi_rapid_flame", kZozi, false, true, false, 1, 3, {9, 19, 29}},
        {"zadu", kZadu, false, false, false, 7, 21, {30, 31, 32, 60, 61, 62}},
        {"duded", kDuded, false, false, false, 12, 9, {3, 7, 11, 15, 19, 23, 27, 31, 35}},
        {"rez_vulcan", kRez, false, false, false, 15, 13, {4, 10, 16, 22, 28}},
        {"rez_handgun", kRez, true, false, false, 24, 1, {15, 32, 49}},
    };
    for (const Case& c : cases) {
        auto run = NewPlayRun(c.character);
        // Lost armour with weapon mode 1 selects Rez's handgun (type 24) in place of the vulcan.
        run->tables.player.armour_lost = c.armour_lost ? 1 : 0;
        run->tables.player.weapon_mode = c.armour_lost ? 1 : 0;
        run->tables.player.y = 240.0f;
        const auto keys = [&](RunState& r, int frame) {
            r.latch.Set(kLatchShift, c.shift ? kLatchHandled : kLatchUpState);
            r.latch.Set(kLatchC, c.c_while_idle && frame <= 0 ? kLatchPressed : kLatchUpState);
        };
        // Only enough frames to reach the last expected volley are run, and extra matches are cut
        // off. If fewer than expected arrive, the size differs and the check fails.
        const int frames = c.frames.back();
        const std::vector<Volley> volleys = HoldZ(*run, 3, frames, keys);
        std::vector<int> got = FramesOf(volleys, c.type);
        got.resize(std::min(got.size(), c.frames.size()));
        EXPECT_EQ(got, c.frames) << c.name;
        for (const Volley& v : volleys) {
            if (v.type == c.type) {
                EXPECT_EQ(v.count, c.count) << c.name << " frame " << v.frame;
            }
        }
    }
}

TEST(Weapons, ZaduSlashesEightColumnsOfTwentyOneAtTheMiddle) {
    auto run = NewPlayRun(kZadu);
    run->tables.player.x = 100.0f;
    run->tables.player.y = 240.0f;
    // One idle frame, then eight columns on frames 30 to 37, each of 21 shots.
    const std::vector<Volley> volleys = HoldZ(*run, 1, 37);
    ASSERT_EQ(volleys.size(), 8u);
    const std::int32_t types[] = {7, 7, 7, 8, 8, 9, 9, 10};
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(volleys[i].frame, 30 + static_cast<int>(i));
        EXPECT_EQ(volleys[i].type, types[i]);
        EXPECT_EQ(volleys[i].count, 21);
    }
    // The last column's shots from 28 above Zadu up to y -28.
    const PlayerShotRing& ring = run->tables.shots;
    const int first = ring.write_index - 21;
    for (int k = 0; k < 21; ++k) {
        // At y 240, k = 0 gives 212 (28 above) and k = 20 gives 212 - 240 = -28.
        EXPECT_EQ(ring.y[static_cast<std::size_t>(first + k)], 212 - 12 * k);
        EXPECT_EQ(ring.x[static_cast<std::size_t>(first + k)], 100);
    }
    EXPECT_EQ(run->sounds.Starts(SoundId::Katana), 1);
    // Near the top the column is shorter: y - 18 - k must stay above -24.
    auto high = NewPlayRun(kZadu);
    high->tables.player.y = 30.0f;
    // At y 30, k = 0, 12 and 24 give 12, 0 and -12. k = 36 would give -24, which is not above -24,
    // so only three shots are written.
    EXPECT_EQ(HoldZ(*high, 1, 30).back().count, 3);  // k = 0, 12, 24
}

TEST(Weapons, DudedSpearSoundEveryEightVolleys) {
    auto run = NewPlayRun(kDuded);
    std::vector<int> spear_frames;
    int last = 0;
    // The callback runs before each step, so a Spear sound started by the previous frame's step is
    // first seen now, which is why frame - 1 is recorded. Volleys every 4 frames and a sound every
    // 32 frames means one sound per eight volleys.
    HoldZ(*run, 1, 100, [&](RunState& r, int frame) {
        if (r.sounds.Starts(SoundId::Spear) != last) {
            last = r.sounds.Starts(SoundId::Spear);
            spear_frames.push_back(frame - 1);
        }
    });
    EXPECT_EQ(spear_frames, (std::vector<int>{3, 35, 67, 99}));
    // The fan's fixed offsets and angles.
    auto fan = NewPlayRun(kDuded);
    fan->tables.player.x = 200.0f;
    fan->tables.player.y = 300.0f;
    // The first fan comes on held frame 3 into an empty ring, so it fills slots 0 to 8. For
    // example, slot 4 is at (200 - 4, 300 - 14) with angle 240.
    HoldZ(*fan, 1, 3);
    const PlayerShotRing& ring = fan->tables.shots;
    const std::int32_t want[9][3] = {{200, 282, 270}, {199, 283, 265}, {198, 284, 260},
                                     {197, 285, 255}, {196, 286, 240}, {201, 283, 275},
                                     {202, 284, 280}, {203, 285, 285}, {204, 286, 300}};
    for (std::size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(ring.x[i], want[i][0]);
        EXPECT_EQ(ring.y[i], want[i][1]);
        EXPECT_EQ(ring.angle[i], want[i][2]);
    }
}

TEST(Weapons, ZoziSwitchesOnlyWhileZIsHeld) {
    auto run = NewPlayRun(kZozi);
    RunTables& t = run->tables;
    t.player_speed = 3.0f;
    // Shift alone does nothing.
    run->latch.Set(kLatchShift, kLatchHandled);
    // Without Z, Shift leaves the weapon mode at 0.
    RunWeapons(*run);
    EXPECT_EQ(t.player.weapon_mode, 0);
    // Z with Shift: rapid flame at once.
    run->latch.Set(kLatchZ, kLatchPressed);
    RunWeapons(*run);
    EXPECT_EQ(t.player.weapon_mode, 1);
    EXPECT_EQ(t.player_speed, 2.0f);
    EXPECT_EQ(t.weapons.fire_counter, 118);  // 117, then this frame's count
    EXPECT_EQ(run->latch.Get(kLatchZ), kLatchHandled);
    // Shift released while Z is held: back to the fireball.
    run->latch.Set(kLatchShift, kLatchUpState);
    RunWeapons(*run);
    EXPECT_EQ(t.player.weapon_mode, 0);
    EXPECT_EQ(t.player_speed, 3.0f);
    // Switching back to the fireball while Z is held resets the counter to 33, not to the idle
    // fireball value.
    EXPECT_EQ(t.weapons.fire_counter, 33);
    // Back to rapid flame, then Z released first: the mode stays.
    run->latch.Set(kLatchShift, kLatchHandled);
    RunWeapons(*run);
    run->latch.Set(kLatchZ, kLatchUpState);
    run->latch.Set(kLatchShift, kLatchUpState);
    RunWeapons(*run);
    EXPECT_EQ(t.player.weapon_mode, 1);
    // Releasing Z first leaves the mode at rapid flame, and the counter shows rapid flame's idle
    // value.
    EXPECT_EQ(t.weapons.fire_counter, 117);  // idle rapid-flame count
}

TEST(Weapons, HoldingXOrNotRunningStopsFire) {
    for (const bool x_held : {true, false}) {
        auto run = NewPlayRun(kDuded);
        // Both cases stop fire: X latched as bomb-done each frame with the player running, or the
        // player not running with X untouched. In both, the counter stays at its idle value 1.
        run->tables.player.running = x_held ? 1 : 0;
        const std::vector<Volley> volleys = HoldZ(*run, 1, 20, [&](RunState& r, int) {
            if (x_held) {
                r.latch.Set(kLatchX, kBombLatchDone);
            }
        });
        EXPECT_TRUE(volleys.empty()) << (x_held ? "X held" : "not running");
        EXPECT_EQ(run->tables.weapons.fire_counter, 1);  // idle
    }
}

// The fireball bursts 39 frames after the throw into 34 pellets around its last position.
TEST(Weapons, FireballBurstsAtItsLastPositionEvenAfterLeavingTheField) {
    for (const bool firing : {true, false}) {
        auto run = NewPlayRun(kZozi);
        RunTables& t = run->tables;
        t.player.x = 240.0f;
        t.player.y = 100.0f;
        // The throw comes on frame 69, setting the fuse to 1, and the same call counts it to 2.
        // The ball starts 8 above the player (y 92).
        HoldZ(*run, 1, 69);  // the throw: fuse 1, counted once in the same frame
        ASSERT_EQ(t.player.fireball_fuse, 2);
        const auto ball = static_cast<std::size_t>(t.weapons.fireball_slot);
        EXPECT_EQ(t.shots.type[ball], 4);
        EXPECT_EQ(t.shots.y[ball], 92);
        EXPECT_EQ(run->sounds.Starts(SoundId::Halberd), 1);
        // It flies off the top and is removed before the fuse runs out.
        for (int i = 0; i < 37; ++i) {
            MovePlayerShot(t, run->trig, static_cast<int>(ball));
            if (!firing) {
                run->latch.Set(kLatchZ, kLatchUpState);
            }
            RunWeapons(*run);
        }
        ASSERT_EQ(t.shots.type[ball], 0);
        const std::int32_t last_x = t.shots.x[ball];
        const std::int32_t last_y = t.shots.y[ball];
        EXPECT_LT(last_y, -48);
        EXPECT_EQ(t.player.fireball_fuse, 39);
        // Seeding 11 both before the prediction and before the step makes the step draw the same
        // four rand values per pellet, in the order x-minus, x-plus, y-minus, y-plus.
        platform::crt::srand(11);
        std::vector<std::int32_t> want_x, want_y;
        for (int s = 0; s < 34; ++s) {
            const int r1 = platform::crt::rand(), r2 = platform::crt::rand();
            const int r3 = platform::crt::rand(), r4 = platform::crt::rand();
            want_x.push_back(last_x - r1 / 5000 + r2 / 5000);
            want_y.push_back(last_y - r3 / 7000 + r4 / 10000 - 4);
        }
        platform::crt::srand(11);
        const int first = t.shots.write_index;
        RunWeapons(*run);
        ASSERT_EQ(t.shots.write_index - first, 34);
        for (int s = 0; s < 34; ++s) {
            const auto slot = static_cast<std::size_t>(first + s);
            EXPECT_EQ(t.shots.type[slot], 5);
            EXPECT_EQ(t.shots.x[slot], want_x[static_cast<std::size_t>(s)]);
            EXPECT_EQ(t.shots.y[slot], want_y[static_cast<std::size_t>(s)]);
            // With Z held the 34 pellets fan over angles 253 to 286 in steps of 1; with Z up they
            // span 220 to 319 in steps of 3.
            EXPECT_EQ(t.shots.angle[slot], firing ? 253 + s : 220 + 3 * s);
        }
        EXPECT_EQ(t.weapons.burst_frame, 1);
        EXPECT_EQ(t.weapons.burst_anchor, static_cast<std::int32_t>(ball));
        // The fireball's slot becomes the burst's anchor, and its y is moved 6 up for the
        // animation.
        EXPECT_EQ(t.shots.y[ball], last_y - 6);  // the animation sits 6 above
        EXPECT_EQ(run->sounds.Starts(SoundId::Laser), 1);
        // The fuse counts on and never bursts again.
        run->latch.Set(kLatchZ, kLatchUpState);
        // A hundred more steps with Z up bring no second Laser sound, so the burst happens once
        // per throw.
        for (int i = 0; i < 100; ++i) {
            RunWeapons(*run);
        }
        EXPECT_EQ(run->sounds.Starts(SoundId::Laser), 1);
    }
}

// With C held while idle, the fuse stays at 2 and the counter at 1. After C is released, 38 steps
// take the fuse from 2 to 40, and the burst starts as the fuse passes 39.
TEST(Weapons, CHeldWhileIdleStopsTheFuse) {
    auto run = NewPlayRun(kZozi);
    RunTables& t = run->tables;
    HoldZ(*run, 1, 69);
    run->latch.Set(kLatchZ, kLatchUpState);
    run->latch.Set(kLatchC, kLatchPressed);
    for (int i = 0; i < 100; ++i) {
        RunWeapons(*run);
    }
    EXPECT_EQ(t.player.fireball_fuse, 2);
    EXPECT_EQ(t.weapons.fire_counter, 1);
    run->latch.Set(kLatchC, kLatchUpState);
    for (int i = 0; i < 38; ++i) {
        RunWeapons(*run);
    }
    EXPECT_EQ(t.player.fireball_fuse, 40);
    EXPECT_EQ(t.weapons.burst_frame, 1);
}

}  // namespace
}  // namespace telvo
