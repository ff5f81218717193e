// The whole program on the headless host: virtual clock, scripted keys, fixed calendar time,
// the pictures the generator wrote.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "input.h"
#include "platform/clock.h"
#include "platform/crt.h"
#include "platform/keys.h"
#include "program_harness.h"

namespace tavulora {
namespace {

using testing::kCalendarTime;
using testing::ProgramRun;

// Script: a key pressed at one frame and released a few frames later.
struct KeyAt {
    int frame;
    int key;
    bool down;
};

// Pushes each scripted key after its frame; returns true while the script goes on.
void PushScript(ProgramRun& run, const std::vector<KeyAt>& script, int frame) {
    for (const KeyAt& k : script) {
        if (k.frame == frame) {
            run.Host().PushKey(k.key, k.down);
        }
    }
}

std::vector<KeyAt> Taps(std::initializer_list<std::pair<int, int>> frame_keys) {
    std::vector<KeyAt> script;
    for (const auto& [frame, key] : frame_keys) {
        script.push_back({frame, key, true});
        script.push_back({frame + 3, key, false});
    }
    return script;
}

// Positions ScatterCats gives for one seed.
std::vector<std::pair<int, int>> Scattered(std::int64_t seed) {
    platform::crt::srand(static_cast<std::uint32_t>(seed));
    std::vector<std::pair<int, int>> cats;
    for (int i = 0; i < kCatCount; ++i) {
        const int x = platform::crt::rand() % 600;
        const int y = -(platform::crt::rand() % 200);
        cats.push_back({x, y});
    }
    return cats;
}

std::vector<std::pair<int, int>> CatsOf(const Globals& g) {
    std::vector<std::pair<int, int>> cats;
    for (const Cat& c : g.cats) {
        cats.push_back({c.x, c.y});
    }
    return cats;
}

TEST(Replay, TitleStaysUntilZThenAGameCatchesAndCountsUp) {
    ProgramRun run;
    const auto script = Taps({{30, 'Z'}});
    int first_play = 0;
    const Globals& g = run.State();
    run.Run(40, [&](Globals& s, int frame) {
        PushScript(run, script, frame);
        if (frame < 30) {
            EXPECT_EQ(s.game_state, kMenu) << "frame " << frame;
        }
        if (s.game_state == kPlay && first_play == 0) {
            first_play = frame;
        }
        return true;
    });
    ASSERT_GT(first_play, 30);
    EXPECT_EQ(g.stage, 1);
    EXPECT_EQ(g.catcher.x, 32);
    EXPECT_EQ(g.catcher.y, 430);
    EXPECT_EQ(g.miss_gauge, 240);
    EXPECT_EQ(g.stages_cleared, 0) << "the title did not start a stage on its own";

    // A cat dropped onto the catcher: ten points, counted up one a frame.
    std::vector<int> scores;
    run.Run(14, [&](Globals& s, int frame) {
        if (frame == 1) {
            s.cats[0] = {s.catcher.x + 20, s.catcher.y - 30, 0};
        }
        scores.push_back(s.score);
        return true;
    });
    EXPECT_EQ(scores, (std::vector<int>{0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 10}));
    EXPECT_EQ(g.cats[0].y, -120 + 13);
}

TEST(Replay, SixHundredFramesTakeTenSecondsAndASlowFrameWaitsForTheNextRetrace) {
    ProgramRun run;
    run.Run(1);
    const std::uint32_t start = run.Host().Time();
    run.Run(600);
    EXPECT_NEAR(static_cast<double>(run.Host().Time() - start), 10000.0, 1.0);

    // A frame that takes 20 ms misses a retrace: it is shown at the next one, 33 ms later.
    std::vector<std::uint32_t> ends;
    run.Run(4, [&](Globals&, int frame) {
        ends.push_back(run.Host().Time());
        if (frame == 2) {
            run.Host().AdvanceTime(20);
        }
        return true;
    });
    ASSERT_EQ(ends.size(), 4u);
    EXPECT_NEAR(static_cast<double>(ends[1] - ends[0]), 16.7, 1.0);
    EXPECT_NEAR(static_cast<double>(ends[2] - ends[1]), 33.3, 1.0);
    EXPECT_NEAR(static_cast<double>(ends[3] - ends[2]), 16.7, 1.0);
}

TEST(Replay, ClearBannerRunsNinetySevenFramesThenTheResultWaitsForZ) {
    ProgramRun run;
    run.Run(20, [&](Globals&, int frame) {
        PushScript(run, Taps({{10, 'Z'}}), frame);
        return true;
    });
    ASSERT_EQ(run.State().game_state, kPlay);

    // Countdown after each clear-screen frame, and pixels in the banner's middle and beside
    // the result's first row, during the banner and once the result shows.
    std::vector<int> countdowns;
    std::uint32_t banner_middle = 0, banner_label = 0;
    run.Run(200, [&](Globals& s, int frame) {
        if (frame == 1) {
            for (Cat& cat : s.cats) {
                cat = {0, -5000, 0};
            }
            s.score = 249;
            s.pending_points = 1;
            s.miss_gauge = 330;
        } else if (s.game_state == kStageClear) {
            countdowns.push_back(s.clear_countdown);
            if (s.clear_countdown == 50) {
                banner_middle = run.Pixel(320, 240);
                banner_label = run.Pixel(20, 166);
            }
        }
        return true;
    });
    // The banner shows while the count runs 100 down to 4 (97 frames); the result panel from
    // the frame that reaches 3, and on every frame after it until Z.
    ASSERT_GE(countdowns.size(), 120u);
    EXPECT_EQ(countdowns[0], 99);
    EXPECT_EQ(countdowns[95], 4);
    for (std::size_t i = 96; i < countdowns.size(); ++i) {
        ASSERT_EQ(countdowns[i], 3) << i;
    }
    EXPECT_NE(run.Pixel(320, 240), banner_middle) << "the banner is gone";
    EXPECT_NE(run.Pixel(20, 166), banner_label) << "the result's labels are shown";

    const Globals& g = run.State();
    EXPECT_EQ(g.score, 250 + 62 + 100);
    EXPECT_EQ(g.bonus_digits, (std::array<std::int32_t, 3>{0, 6, 2}));
    // The calendar runs on with the virtual clock from the fixed time the run started at.
    EXPECT_GT(platform::CalendarTime(), kCalendarTime);
    EXPECT_EQ(CatsOf(g), Scattered(platform::CalendarTime()))
        << "cats scattered from the calendar time";

    // Cats are scattered again every frame, reseeded from the calendar time.
    run.Host().SetCalendarTime(kCalendarTime + 7777);
    run.Run(1);
    EXPECT_EQ(CatsOf(g), Scattered(kCalendarTime + 7777));

    run.Run(10, [&](Globals& s, int frame) {
        PushScript(run, Taps({{1, 'Z'}}), frame);
        if (frame == 2) {
            EXPECT_EQ(s.game_state, kPlay) << "Z starts the next stage in the same frame";
            EXPECT_EQ(s.stages_cleared, 1);
            EXPECT_EQ(s.clear_countdown, 50);
            EXPECT_EQ(s.stage, 2);
        }
        return true;
    });
}

// From the title into Play; the hook then arranges the situation.
void StartGame(ProgramRun& run) {
    run.Run(20, [&](Globals&, int frame) {
        PushScript(run, Taps({{10, 'Z'}}), frame);
        return true;
    });
    ASSERT_EQ(run.State().game_state, kPlay);
}

TEST(Replay, FailedBannerThenOverScreenRetryCarriesPendingPoints) {
    ProgramRun run;
    StartGame(run);
    std::vector<int> banner_counts;
    run.Run(120, [&](Globals& s, int frame) {
        if (frame == 1) {
            s.miss_gauge = 481;
            s.pending_points = 30;
        } else if (s.game_state == kFailed) {
            banner_counts.push_back(s.fail_countdown);
        }
        return true;
    });
    ASSERT_EQ(run.State().game_state, kFailed);
    // The banner frames count 75 down to 0; Over.bmp and the choice cursor follow.
    ASSERT_GE(banner_counts.size(), 100u);
    EXPECT_EQ(banner_counts.front(), 74);
    EXPECT_EQ(banner_counts[75], -1);
    EXPECT_EQ(banner_counts.back(), -1);
    // The loss frame counted one point up; the rest wait on the failed screen.
    const int carried = run.State().pending_points;
    EXPECT_EQ(carried, 29);
    ASSERT_TRUE(run.Host().SaveLastFramePng("failed_over.png"));
    const std::uint32_t retry_marker = run.Pixel(426 + 40, 358 + 50);

    // Down moves the cursor to Title, Up back to Retry, Z retries.
    std::vector<int> choices;
    int retried_at = 0;
    bool retry_frame_stepped = false;
    run.Run(60, [&](Globals& s, int frame) {
        PushScript(run, Taps({{1, platform::kVkDown}, {15, platform::kVkUp}, {30, 'Z'}}), frame);
        choices.push_back(s.fail_choice);
        if (retried_at == 0 && s.game_state == kPlay) {
            retried_at = frame;
            retry_frame_stepped = s.score == 1;
            EXPECT_EQ(s.score + s.pending_points, carried);
        }
        if (frame == 5) {
            EXPECT_EQ(run.Pixel(426 + 40, 390 + 50), retry_marker) << "cursor on TITLE";
            EXPECT_NE(run.Pixel(426 + 40, 358 + 50), retry_marker);
        }
        return true;
    });
    ASSERT_GT(retried_at, 30);
    EXPECT_EQ(choices[4], 2);
    EXPECT_EQ(choices[20], 1);
    const Globals& g = run.State();
    EXPECT_EQ(g.game_state, kPlay);
    EXPECT_EQ(g.miss_gauge, 240);
    // The frame after Retry places the catcher, which zeroes the score; the pending points of
    // the lost game count up in the new one.
    EXPECT_EQ(g.score + g.pending_points, retry_frame_stepped ? carried - 1 : carried);
    EXPECT_GT(g.score, 20);
}

TEST(Replay, FailedScreenTitleReturnsToTheMenuAsItWasLeft) {
    ProgramRun run;
    StartGame(run);
    run.Run(100, [&](Globals& s, int frame) {
        if (frame == 1) {
            s.miss_gauge = 481;
        }
        PushScript(run, Taps({{90, platform::kVkDown}}), frame);
        return true;
    });
    run.Run(20, [&](Globals&, int frame) {
        PushScript(run, Taps({{1, 'Z'}}), frame);
        return true;
    });
    EXPECT_EQ(run.State().game_state, kMenu);
    EXPECT_EQ(run.State().menu_page, 1);
    EXPECT_EQ(run.State().menu_cursor, 1);
}

TEST(Replay, SettingMessagesThenBackToTheMenu) {
    ProgramRun run;
    // Title: Down to OPTION, Z; options: Z opens PLAY MODE, Down to TIMED, Z.
    // Then Down twice to the third row, Z opens it, Z on its first item is refused.
    const auto script = Taps({{10, platform::kVkDown},
                              {20, 'Z'},
                              {30, 'Z'},
                              {40, platform::kVkDown},
                              {50, 'Z'},
                              {70, platform::kVkDown},
                              {80, platform::kVkDown},
                              {90, 'Z'},
                              {100, 'Z'}});
    std::vector<int> states;
    run.Run(120, [&](Globals& s, int frame) {
        PushScript(run, script, frame);
        states.push_back(s.game_state);
        return true;
    });
    const auto boxes = run.Host().MessageBoxesShown();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, kChangedText);
    EXPECT_EQ(boxes[0].caption, kChangedCaption);
    EXPECT_EQ(boxes[1].text, kRefusedText);
    EXPECT_EQ(boxes[1].caption, kRefusedCaption);
    const Globals& g = run.State();
    EXPECT_EQ(g.game_state, kMenu);
    EXPECT_EQ(g.menu_page, 2);
    EXPECT_EQ(g.menu_cursor, 6);
    EXPECT_EQ(g.play_mode, 2);
    EXPECT_EQ(g.difficulty, 1);
    for (int state : states) {
        EXPECT_EQ(state, kMenu) << "each message returns to the menu in its own frame";
    }
}

TEST(Replay, TimedGameCountsItsClockDown) {
    ProgramRun run;
    run.State().play_mode = 2;
    StartGame(run);
    run.Run(61, [&](Globals& s, int frame) {
        if (frame == 1) {
            s.timed_clock = 10801;
        }
        return true;
    });
    const Globals& g = run.State();
    EXPECT_EQ(g.timed_clock, 10741);
    EXPECT_EQ(g.clock_digits, (std::array<std::int32_t, 3>{1, 7, 9}));
}

TEST(Replay, QuitFromTheTitleEndsTheProgram) {
    ProgramRun run;
    const int frames = run.Run(500, [&](Globals&, int frame) {
        PushScript(run, Taps({{10, platform::kVkDown}, {20, platform::kVkDown}, {30, 'Z'}}), frame);
        return true;
    });
    EXPECT_LT(frames, 40);
    EXPECT_EQ(run.State().game_state, kQuit);
}

TEST(Replay, ClosingTheWindowEndsTheProgram) {
    ProgramRun run;
    run.Host().PushClose(run.Host().Time() + 200);
    EXPECT_LT(run.Run(500), 30);
}

TEST(Replay, HeldDownMovesTheOptionsCursorAboutEveryFiveAndAHalfFrames) {
    ProgramRun run;
    run.Run(20, [&](Globals&, int frame) {
        PushScript(run, Taps({{10, platform::kVkDown}}), frame);  // OPTION
        return true;
    });
    run.Run(10, [&](Globals&, int frame) {
        PushScript(run, Taps({{1, 'Z'}}), frame);
        return true;
    });
    ASSERT_EQ(run.State().menu_page, 2);
    ASSERT_EQ(run.State().menu_cursor, 4);
    std::vector<int> moves;
    int last = 4;
    run.Run(40, [&](Globals& s, int frame) {
        if (frame == 1) {
            run.Press(platform::kVkDown);
        }
        if (s.menu_cursor != last) {
            moves.push_back(frame);
            last = s.menu_cursor;
        }
        return true;
    });
    // Two reads a frame, eleven reads a step: 5.5 frames apart, stopping at the last row.
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_EQ(moves[1] - moves[0] + moves[2] - moves[1], 11);
    EXPECT_EQ(run.State().menu_cursor, 7);
}

}  // namespace
}  // namespace tavulora
