// The keys on their own (the keyboard already read): the catcher, the three direct keys, the
// paced menu, choice and skip actions.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "globals.h"
#include "input.h"
#include "platform/keys.h"
#include "play_rules.h"

namespace tavulora {
namespace {

// Clears every key first, so keys from an earlier Hold do not stay down; 0x80 marks a key as down.
void Hold(Globals& g, std::initializer_list<int> keys) {
    g.keyboard.fill(0);
    for (int key : keys) {
        g.keyboard[static_cast<std::size_t>(key)] = 0x80;
    }
}

Globals Playing(int catcher_x) {
    Globals g;
    StartNewGame(g);
    ResetCatcher(g);
    g.catcher.x = catcher_x;
    return g;
}

// One call with Left held starts a slide from 200 that keeps moving with no key held. After 60
// more calls it has stopped at 60, and catcher_slide is back to 0.
TEST(Input, LeftTapStartsASlideThatStopsBelow64) {
    Globals g = Playing(200);
    Hold(g, {platform::kVkLeft});
    ApplyKeys(g);
    Hold(g, {});
    for (int call = 0; call < 60; ++call) {
        ApplyKeys(g);
    }
    EXPECT_EQ(g.catcher.x, 60);
    EXPECT_EQ(g.catcher_slide, 0);
}

TEST(Input, CatcherLimits) {
    struct Case {
        const char* name;
        int start;
        std::vector<int> keys;
        int calls;
        int end;
    };
    // In the third case Left and Right are held together: ten calls move the catcher from 400 to
    // 380, two pixels left per call.
    const Case cases[] = {
        {"left held stops at 32", 200, {platform::kVkLeft}, 100, 32},
        {"right held stops at 512", 32, {platform::kVkRight}, 400, 512},
        {"right during a slide nets two left",
         400,
         {platform::kVkLeft, platform::kVkRight},
         10,
         400 - 10 * 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Globals g = Playing(c.start);
        g.keyboard.fill(0);
        for (int key : c.keys) {
            g.keyboard[static_cast<std::size_t>(key)] = 0x80;
        }
        for (int call = 0; call < c.calls; ++call) {
            ApplyKeys(g);
            // The limits are checked after every call, not only at the end.
            ASSERT_GE(g.catcher.x, 32);
            ASSERT_LE(g.catcher.x, 512);
        }
        EXPECT_EQ(g.catcher.x, c.end);
    }
}

TEST(Input, DirectKeysActOnEveryCallWhileHeld) {
    Globals g = Playing(100);
    g.fail_choice = 2;
    Hold(g, {'Q', 'W', 'E'});
    for (int call = 0; call < 3; ++call) {
        ApplyKeys(g);
    }
    // Three calls: Q adds 100 to the score per call, W raises the gauge by 1 from 240, and E takes
    // 75 from the timed clock.
    EXPECT_EQ(g.score, 300);
    EXPECT_EQ(g.miss_gauge, 243);
    EXPECT_EQ(g.timed_clock, 10800 - 225);
    EXPECT_EQ(g.fail_choice, 1) << "Play resets the failed screen's choice";
}

TEST(Input, HeldDownMovesTheOptionsCursorEveryElevenCalls) {
    Globals g;
    g.menu_page = 2;
    g.menu_cursor = 4;
    Hold(g, {platform::kVkDown});
    std::vector<int> moves;
    for (int call = 1; call <= 60; ++call) {
        const int before = g.menu_cursor;
        ApplyKeys(g);
        if (g.menu_cursor != before) {
            moves.push_back(call);
        }
    }
    // The default delay lets the held key act on calls 11, 22 and 33 only. The cursor then sits at
    // 7, where Down no longer moves it.
    EXPECT_EQ(moves, (std::vector<int>{11, 22, 33}));
    EXPECT_EQ(g.menu_cursor, 7);
}

// One paced key on the menu, with the delay run out.
Globals MenuAfter(int page, int cursor, int key) {
    Globals g;
    g.menu_page = page;
    g.menu_cursor = cursor;
    // A delay of 0 lets the key act on this first call, because it falls below 0 at once.
    g.repeat_delay = 0;
    Hold(g, {key});
    ApplyKeys(g);
    return g;
}

TEST(Input, MenuKeys) {
    struct Case {
        int page, cursor, key;
        int to_page, to_cursor, state, play_mode, difficulty;
    };
    const int z = 'Z', up = platform::kVkUp, down = platform::kVkDown;
    // On page 2, Z on cursors 4 to 6 opens the lists 8 to 9, 10 to 12 and 13 to 14, and Z on 7
    // returns to the title. A choice in a list sends the cursor back to the row that opened it: 9
    // sets play mode 2, 11 and 12 set difficulties 2 and 3, and 14 is refused.
    const Case cases[] = {
        {1, 1, down, 1, 2, kMenu, 1, 1},
        {1, 3, down, 1, 3, kMenu, 1, 1},
        {1, 1, up, 1, 1, kMenu, 1, 1},
        {1, 3, up, 1, 2, kMenu, 1, 1},
        {1, 1, z, 1, 1, kPlay, 1, 1},
        {1, 2, z, 2, 4, kMenu, 1, 1},
        {1, 3, z, 1, 3, kQuit, 1, 1},
        {2, 7, down, 2, 7, kMenu, 1, 1},
        {2, 9, down, 2, 9, kMenu, 1, 1},
        {2, 12, down, 2, 12, kMenu, 1, 1},
        {2, 10, up, 2, 10, kMenu, 1, 1},
        {2, 8, up, 2, 8, kMenu, 1, 1},
        {2, 14, up, 2, 13, kMenu, 1, 1},
        {2, 4, z, 2, 8, kMenu, 1, 1},
        {2, 5, z, 2, 10, kMenu, 1, 1},
        {2, 6, z, 2, 13, kMenu, 1, 1},
        {2, 7, z, 1, 1, kMenu, 1, 1},
        {2, 9, z, 2, 4, kSettingChanged, 2, 1},
        {2, 8, z, 2, 4, kSettingChanged, 1, 1},
        {2, 12, z, 2, 5, kSettingChanged, 1, 3},
        {2, 11, z, 2, 5, kSettingChanged, 1, 2},
        {2, 14, z, 2, 6, kSettingRefused, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "page " << c.page << " cursor " << c.cursor << " key " << c.key);
        const Globals g = MenuAfter(c.page, c.cursor, c.key);
        EXPECT_EQ(g.menu_page, c.to_page);
        EXPECT_EQ(g.menu_cursor, c.to_cursor);
        EXPECT_EQ(g.game_state, c.state);
        EXPECT_EQ(g.play_mode, c.play_mode);
        EXPECT_EQ(g.difficulty, c.difficulty);
    }
}

TEST(Input, MenuWaitsForTheDelayAndActsOncePerCall) {
    Globals g;
    g.menu_page = 1;
    g.menu_cursor = 2;
    g.repeat_delay = 1;
    Hold(g, {'Z'});
    // The first call takes the delay from 1 to 0, which is not yet below 0.
    ApplyKeys(g);
    EXPECT_EQ(g.menu_page, 1) << "delay not yet below 0";
    ApplyKeys(g);
    EXPECT_EQ(g.menu_page, 2);
    EXPECT_EQ(g.menu_cursor, 4) << "the title's Z does not also act on the options page";
    EXPECT_EQ(g.repeat_delay, kRepeatReload);
}

TEST(Input, FailedScreenChoice) {
    Globals g = Playing(100);
    for (int call = 0; call < 30; ++call) {
        // Thirty play calls run the delay down, so the failed screen's first key needs no wait.
        ApplyKeys(g);  // the delay keeps falling during play
    }
    g.game_state = kFailed;
    Hold(g, {platform::kVkDown});
    ApplyKeys(g);
    EXPECT_EQ(g.fail_choice, 2) << "the first key on the failed screen acts at once";
    Hold(g, {'Z'});
    ApplyKeys(g);
    EXPECT_EQ(g.game_state, kFailed) << "paced";
    // Z acts only once the delay reloaded by Down has run out again; choice 2 leads to the menu.
    for (int call = 0; call < 10; ++call) {
        ApplyKeys(g);
    }
    EXPECT_EQ(g.game_state, kMenu);

    g.game_state = kFailed;
    g.fail_choice = 1;
    g.score = 777;
    g.repeat_delay = -1;
    // A delay of -1 lets Z act at once. Choice 1 starts a new game: score 0 and gauge 240.
    ApplyKeys(g);
    EXPECT_EQ(g.game_state, kPlay) << "Retry";
    EXPECT_EQ(g.score, 0);
    EXPECT_EQ(g.miss_gauge, 240);
}

TEST(Input, ZEndsTheClearScreen) {
    Globals g;
    g.game_state = kStageClear;
    g.clear_countdown = 60;
    g.repeat_delay = 0;
    Hold(g, {'Z'});
    ApplyKeys(g);
    // Z cuts the clear screen's countdown to 0 and reloads the delay.
    EXPECT_EQ(g.clear_countdown, 0);
    EXPECT_EQ(g.repeat_delay, kRepeatReload);
}

}  // namespace
}  // namespace tavulora
