/*
 * Checks the player's per-frame steps. MovePlayerAndTriggerBomb moves the player from the key
 * latches, clamps the player to the field, advances the latches and may trigger a bomb.
 * RunBombFlash completes a triggered bomb, and ResolvePlayerHit spends armour or a life and counts
 * the protection after a hit. Each case starts from NewPlayRun for a chosen character and sets
 * latches directly or through UpdateLatches, always calling the trigger before the flash.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play_fixture.h"
#include "player_steps.h"

namespace telvo {
namespace {

using testing::NewPlayRun;
using testing::PutBullet;

// Marks each key as newly pressed, the state the move step reads and then advances.
void Hold(RunState& run, std::initializer_list<LatchKey> keys) {
    for (const LatchKey k : keys) {
        run.latch.Set(k, kLatchPressed);
    }
}

// Opposite keys cancel, and so does any set of three or four keys, so only the four single keys
// and the four diagonals move the player from its start at (240, 240).
TEST(PlayerMovement, OnlyTheEightKeySetsMove) {
    const double d = 4.3 / 1.414;  // Duded's diagonal step
    struct Case {
        std::string name;
        std::vector<LatchKey> keys;
        double dx, dy;
    };
    // A diagonal moves 4.3 / 1.414, about 3.04, on each axis, keeping its length near the straight
    // step of 4.3.
    const std::vector<Case> cases = {
        {"none", {}, 0, 0},
        {"down", {kLatchDown}, 0, 4.3},
        {"up", {kLatchUp}, 0, -4.3},
        {"right", {kLatchRight}, 4.3, 0},
        {"left", {kLatchLeft}, -4.3, 0},
        {"right down", {kLatchRight, kLatchDown}, d, d},
        {"right up", {kLatchRight, kLatchUp}, d, -d},
        {"left down", {kLatchLeft, kLatchDown}, -d, d},
        {"left up", {kLatchLeft, kLatchUp}, -d, -d},
        {"left right", {kLatchLeft, kLatchRight}, 0, 0},
        {"up down", {kLatchUp, kLatchDown}, 0, 0},
        {"up left right", {kLatchUp, kLatchLeft, kLatchRight}, 0, 0},
        {"down left right", {kLatchDown, kLatchLeft, kLatchRight}, 0, 0},
        {"all four", {kLatchUp, kLatchDown, kLatchLeft, kLatchRight}, 0, 0},
    };
    for (const Case& c : cases) {
        auto run = NewPlayRun(kDuded);
        run->tables.player_speed = 4.3f;
        run->tables.player.running = 0;  // movement does not need the stage
        for (const LatchKey k : c.keys) {
            run->latch.Set(k, kLatchHandled);  // held: any value but 0
        }
        MovePlayerAndTriggerBomb(*run);
        // EXPECT_FLOAT_EQ absorbs the rounding between the float position and the double
        // expectation.
        EXPECT_FLOAT_EQ(run->tables.player.x, static_cast<float>(240.0 + c.dx)) << c.name;
        EXPECT_FLOAT_EQ(run->tables.player.y, static_cast<float>(240.0 + c.dy)) << c.name;
    }
}

TEST(PlayerMovement, ClampsToTheField) {
    struct Case {
        float x, y;
        LatchKey key;
        float want_x, want_y;
    };
    // The field runs from 0 to 480 on both axes: 478 + 3 = 481 is clamped to 480, and a player
    // already on an edge stays there.
    const Case cases[] = {
        {478, 100, kLatchRight, 480, 100}, {480, 100, kLatchRight, 480, 100},
        {2, 100, kLatchLeft, 0, 100},      {0, 100, kLatchLeft, 0, 100},
        {100, 478, kLatchDown, 100, 480},  {100, 2, kLatchUp, 100, 0},
        {477, 100, kLatchRight, 480, 100},  // 480.0 exactly is clamped too
    };
    for (const Case& c : cases) {
        auto run = NewPlayRun(kZozi);
        run->tables.player_speed = 3.0f;
        run->tables.player.x = c.x;
        run->tables.player.y = c.y;
        Hold(*run, {c.key});
        MovePlayerAndTriggerBomb(*run);
        EXPECT_EQ(run->tables.player.x, c.want_x) << c.x << "," << c.y;
        EXPECT_EQ(run->tables.player.y, c.want_y) << c.x << "," << c.y;
    }
}

// Every latch starts pressed; the step advances each one to handled except Z and C, which it
// leaves pressed.
TEST(PlayerMovement, AdvancesEveryLatchButZAndC) {
    auto run = NewPlayRun();
    run->tables.player.running = 0;
    for (int k = 0; k < kLatchCount; ++k) {
        run->latch.Set(static_cast<LatchKey>(k), kLatchPressed);
    }
    MovePlayerAndTriggerBomb(*run);
    for (const LatchKey k :
         {kLatchEnter, kLatchShift, kLatchLeft, kLatchRight, kLatchUp, kLatchDown, kLatchX}) {
        EXPECT_EQ(run->latch.Get(k), kLatchHandled) << k;
    }
    EXPECT_EQ(run->latch.Get(kLatchZ), kLatchPressed);
    EXPECT_EQ(run->latch.Get(kLatchC), kLatchPressed);
}

// With the stage running and a bomb left, the trigger clears the bullets at once, sets the latch
// to flash and marks the flash due. After RunBombFlash the count is one lower and the sound has
// started once. With no bombs the latch goes straight to done; before the stage runs, X is only
// advanced to handled like any other key.
TEST(Bomb, TriggerClearsEveryBulletOrIsRefused) {
    struct Case {
        std::string name;
        std::int32_t running, bombs;
        std::int32_t want_latch;
        bool cleared;
    };
    const Case cases[] = {
        {"bomb", 1, 2, kBombLatchFlash, true},
        {"last bomb", 1, 1, kBombLatchFlash, true},
        {"none left", 1, 0, kBombLatchDone, false},
        {"before the stage runs", 0, 2, kLatchHandled, false},
    };
    for (const Case& c : cases) {
        auto run = NewPlayRun();
        RunTables& t = run->tables;
        t.player.running = c.running;
        t.player.bombs = c.bombs;
        PutBullet(t, 0, 0, 1, 10, 10, 0.0f);
        // A bullet in a far slot as well as the first shows that the clear covers the whole table.
        PutBullet(t, 99, 999, 110, 10, 10, 0.0f);
        run->latch.Set(kLatchX, kLatchPressed);
        MovePlayerAndTriggerBomb(*run);
        EXPECT_EQ(run->latch.Get(kLatchX), c.want_latch) << c.name;
        EXPECT_EQ(t.enemy_bullets->type[0][0], c.cleared ? 0 : 1) << c.name;
        EXPECT_EQ(t.enemy_bullets->type[99][999], c.cleared ? 0 : 110) << c.name;
        EXPECT_EQ(t.bomb_flash_due, c.cleared ? 1 : 0) << c.name;
        RunBombFlash(*run);
        EXPECT_EQ(t.player.bombs, c.cleared ? c.bombs - 1 : c.bombs) << c.name;
        EXPECT_EQ(run->sounds.Starts(SoundId::Bomb), c.cleared ? 1 : 0) << c.name;
        if (c.cleared) {
            EXPECT_EQ(run->latch.Get(kLatchX), kBombLatchDone) << c.name;
        }
    }
}

// The key poll may see X released between the weapons step and the flash: the bomb still counts.
TEST(Bomb, FlashIsRecordedWhateverThePollDoesToTheLatch) {
    auto run = NewPlayRun();
    run->latch.Set(kLatchX, kLatchPressed);
    MovePlayerAndTriggerBomb(*run);
    std::uint8_t keys[256] = {};
    UpdateLatches(run->latch, keys);  // X released
    EXPECT_EQ(run->latch.Get(kLatchX), kLatchUpState);
    // The poll reads a key as down from the 0x80 bit of its entry, indexed here by the character
    // 'X'.
    keys['X'] = 0x80;
    UpdateLatches(run->latch, keys);  // and pressed again before the flash
    // The latch went up and was pressed again in between, yet the bomb is spent and sounded once.
    RunBombFlash(*run);
    EXPECT_EQ(run->tables.player.bombs, 1);
    EXPECT_EQ(run->sounds.Starts(SoundId::Bomb), 1);
    EXPECT_EQ(run->latch.Get(kLatchX), kLatchPressed);  // the new press is kept for next frame
}

// Setting the counter to 1 makes ResolvePlayerHit take this as a new hit; after it the counter
// reads 2.
void Hit(RunState& run) {
    run.tables.invulnerability = 1;
    ResolvePlayerHit(run);
}

// Rez's first, third and fifth hits only take her armour and set weapon_mode 1, leaving bombs at
// 0. The second and fourth cost a life, restore the armour, set mode 0 and refill bombs to 2. The
// sixth drops lives to -1 with no refill and sets pending_action 101.
TEST(PlayerHits, RezTakesSixHitsWithHerArmour) {
    auto run = NewPlayRun(kRez);
    PlayerState& p = run->tables.player;
    struct After {
        std::int32_t lives, armour_lost, weapon_mode, bombs;
    };
    const After want[] = {{2, 1, 1, 2}, {1, 0, 0, 2}, {1, 1, 1, 2},
                          {0, 0, 0, 2}, {0, 1, 1, 2}, {-1, 1, 1, 2}};
    p.bombs = 0;
    for (int hit = 0; hit < 6; ++hit) {
        // Bombs are zeroed before each hit so that a refill shows as 2.
        p.bombs = 0;
        Hit(*run);
        const After& w = want[hit];
        EXPECT_EQ(p.lives, w.lives) << "hit " << hit + 1;
        EXPECT_EQ(p.armour_lost, w.armour_lost) << "hit " << hit + 1;
        EXPECT_EQ(p.weapon_mode, w.weapon_mode) << "hit " << hit + 1;
        const bool life_lost = hit == 1 || hit == 3;
        EXPECT_EQ(p.bombs, life_lost ? 2 : 0) << "hit " << hit + 1;
        EXPECT_EQ(run->tables.invulnerability, 2);
        EXPECT_EQ(run->transition.pending_action, hit == 5 ? 101 : 0);
    }
    // Game over also starts the fade out.
    EXPECT_EQ(run->transition.fade_state, kFadeStartOut);
}

// Zozi, Zadu and Duded have no armour step: each hit costs a life, leaving 2, 1 and 0, and the
// fourth leaves -1 and sets pending_action 101.
TEST(PlayerHits, OthersTakeFourAndTheCounterProtectsFiftyNineFrames) {
    for (const std::int32_t character : {kZozi, kZadu, kDuded}) {
        auto run = NewPlayRun(character);
        for (int hit = 1; hit <= 4; ++hit) {
            Hit(*run);
            EXPECT_EQ(run->tables.player.lives, hit < 4 ? 3 - hit : -1);
        }
        EXPECT_EQ(run->transition.pending_action, 101);
    }
    auto run = NewPlayRun();
    Hit(*run);
    int frames = 0;
    // Each further call counts the protection on until the counter returns to 0.
    while (run->tables.invulnerability != 0) {
        ResolvePlayerHit(*run);
        ++frames;
    }
    EXPECT_EQ(frames, 58);  // the hit's frame and 58 after it are protected
}

// A life lost while firing brings the vulcan back at its idle count, not the handgun's.
TEST(PlayerHits, VulcanReturnsReadyToFire) {
    auto run = NewPlayRun(kRez);
    RunTables& t = run->tables;
    t.player.armour_lost = 1;
    t.player.weapon_mode = 1;
    // A count of 60 stands for mid-firing; losing the life resets it to 1 and the mode to 0.
    t.weapons.fire_counter = 60;
    Hit(*run);
    EXPECT_EQ(t.player.weapon_mode, 0);
    EXPECT_EQ(t.weapons.fire_counter, 1);
    // Losing the armour keeps the vulcan's count: the handgun's first shot just comes later.
    t.invulnerability = 0;
    t.weapons.fire_counter = 3;
    Hit(*run);
    EXPECT_EQ(t.player.weapon_mode, 1);
    EXPECT_EQ(t.weapons.fire_counter, 3);
}

}  // namespace
}  // namespace telvo
