// Whole matches through the program's entry on the headless host: virtual clock, scripted keys.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

#include "game_harness.h"
#include "paddle_game.h"
#include "platform/clock.h"
#include "platform/keys.h"

namespace virek {
namespace {

using testing::GameRun;
using testing::KeyTaps;
using testing::ScratchDir;

constexpr int kEnter = platform::kVkReturn;
constexpr int kDown = platform::kVkDown;
// This is the allowance for getting from the title through the menu; each test adds its own match
// budget on top of it.
constexpr int kMaxTitleSteps = 400;

// Tracks whether the match update ran in the step just observed (the step that starts a match
// from the title shows the match screen without having run it).
class MatchSteps {
  public:
    // Call once per step; true when UpdateMatch ran in it.
    bool Observe(const PaddleGame& g) {
        // "Ran" depends on the screen seen in the previous step. The step that leaves the title
        // shows the match screen without running it. The step whose match update finishes the
        // match already shows the result screen, yet still counts as ran.
        const bool ran = previous_screen_ == kScreenMatch;
        previous_screen_ = g.Screen();
        if (ran) {
            ++count_;
        }
        return ran;
    }
    int Count() const { return count_; }

  private:
    // A run starts on the title screen, so the first observed step never counts as a match update.
    std::int32_t previous_screen_ = kScreenTitle;
    int count_ = 0;
};

// START, then START on the start page: Enter, Down, Enter once the menu is up.
void StartFromTitle(KeyTaps& taps, GameRun& run, const PaddleGame& g) {
    // Taps are offered only while the title sits in phase 3. Outside that phase KeyTaps is not
    // called, so its wait count pauses too.
    if (g.Screen() == kScreenTitle && g.Title().phase == 3) {
        taps.Step(run);
    }
}

const SparkBurst* LastBurst(const PaddleGame& g) {
    const auto& bursts = g.Sparks().Bursts();
    // This returns the last entry of the burst list, or null when the list is empty.
    return bursts.empty() ? nullptr : bursts.back().get();
}

TEST(MatchReplayTest, ServeAndFirstWallBounceReverseThePullWithABurst) {
    ScratchDir dir("serve_bounce", true);  // no config.txt: Festival, two players
    GameRun run;
    KeyTaps taps({kEnter, kDown, kEnter});
    MatchSteps steps;
    int serve_step = 0;
    int bounce_step = 0;
    // Values are captured inside the hook and checked after Run returns. An ASSERT inside the
    // lambda would only leave the lambda, not end the test.
    double serve_x = 0, serve_y = 0, serve_vx = 0, serve_vy = 0, serve_pull = 0;
    double bounce_x = 0, bounce_y = 0, bounce_vx = 0, bounce_pull = 0;
    int bursts_at_bounce = 0;
    std::size_t particles = 0;
    std::int32_t burst_red = 0, burst_green = 0, burst_blue = 0;
    run.Run(
        [&](GameRun& r, PaddleGame& g, int) {
            StartFromTitle(taps, r, g);
            if (!steps.Observe(g)) {
                return;
            }
            const Ball& b = g.GetBall();
            if (serve_step == 0) {
                EXPECT_EQ(g.Sparks().BurstCount(), 0);
                // The serve is taken as the first match update with in_play set. Because
                // serve_step is a match-update count, 120 here means 120 updates of waiting before
                // the serve.
                if (g.Match().in_play != 0) {
                    serve_step = steps.Count();
                    serve_x = b.GetX();
                    serve_y = b.GetY();
                    serve_vx = b.GetVX();
                    serve_vy = b.GetVY();
                    serve_pull = b.GetPull();
                }
                return;
            }
            // The pull changes sign at the first wall bounce, so this finds the bounce without
            // checking any position.
            if (b.GetPull() != serve_pull) {
                bounce_step = steps.Count();
                bounce_x = b.GetX();
                bounce_y = b.GetY();
                bounce_vx = b.GetVX();
                bounce_pull = b.GetPull();
                bursts_at_bounce = g.Sparks().BurstCount();
                if (const SparkBurst* burst = LastBurst(g)) {
                    particles = burst->Particles().size();
                    burst_red = burst->Red();
                    burst_green = burst->Green();
                    burst_blue = burst->Blue();
                }
                r.Stop();
            }
        },
        kMaxTitleSteps + 400);
    // Blue serves first, from 32 below its paddle, after 120 steps, pulled back toward itself.
    EXPECT_EQ(serve_step, 120);
    EXPECT_EQ(serve_x, 320);
    EXPECT_EQ(serve_y, 64);
    EXPECT_EQ(serve_vx, 4);
    EXPECT_EQ(serve_vy, 4);
    // The pull is stored as a float and read back as a double, so it is compared with 0.1f widened
    // to double rather than with 0.1.
    EXPECT_EQ(serve_pull, -static_cast<double>(0.1f));
    // 55 steps later its centre reaches the right wall at x 540.
    ASSERT_EQ(bounce_step - serve_step, 55);
    EXPECT_EQ(bounce_x, 539);
    // The 220 is 55 steps at vy 4. The 148.5 is the pull's 0.1 applied 0+1+…+54 = 1485 times. NEAR
    // allows for float rounding in that sum.
    EXPECT_NEAR(bounce_y, 64 + 220 - 148.5, 1e-4);
    EXPECT_EQ(bounce_vx, -4);
    EXPECT_EQ(bounce_pull, static_cast<double>(0.1f));
    EXPECT_EQ(bursts_at_bounce, 1);
    EXPECT_EQ(particles, 32u);
    EXPECT_EQ(burst_red, 255);
    EXPECT_EQ(burst_green, 128);
    EXPECT_EQ(burst_blue, 32);
}

// Red follows the ball with the arrow keys; the computer plays blue.
class RedBot {
  public:
    void Step(GameRun& run, const PaddleGame& g) {
        const double gap = g.GetBall().GetX() - g.RedPaddle().GetX();
        // The dead zone of 6 pixels either side stops the bot from switching keys on every step
        // while the ball is near the paddle centre.
        Set(run, platform::kVkLeft, gap < -6, left_);
        Set(run, platform::kVkRight, gap > 6, right_);
    }

  private:
    static void Set(GameRun& run, int key, bool down, bool& held) {
        // A key is pressed or released only when the wanted state changes, so the host queue gets
        // one press per hold rather than one press per step.
        if (down != held) {
            down ? run.Press(key) : run.Release(key);
            held = down;
        }
    }
    bool left_ = false;
    bool right_ = false;
};

TEST(MatchReplayTest, PaddleHitsBounceTheBallWithinTheSpeedLimits) {
    ScratchDir dir("paddle_hits", true);
    // This config gives mode 0 (Festival) with computer flag 1, so the computer plays blue.
    dir.WriteFile("config.txt", "0\n1\n");
    GameRun run;
    run.SetDrawInterval(50);
    KeyTaps taps({kEnter, kDown, kEnter});
    MatchSteps steps;
    RedBot bot;
    double prev_vx = 0, prev_vy = 0;
    bool prev_in_play = false;
    int red_hits = 0, blue_hits = 0, red_capped = 0, down_capped = 0;
    run.Run(
        [&](GameRun& r, PaddleGame& g, int) {
            StartFromTitle(taps, r, g);
            if (!steps.Observe(g)) {
                return;
            }
            bot.Step(r, g);
            const Ball& b = g.GetBall();
            const MatchState& m = g.Match();
            EXPECT_LE(b.GetVY(), 7.0);  // the downward speed is capped
            if (b.GetVY() == 7.0) {
                ++down_capped;
            }
            // Near the walls the bounce changes vx, so the paddle-offset formula is checked only
            // away from them.
            const bool near_wall = b.GetX() <= 101 || b.GetX() >= 539;
            const SparkBurst* burst = LastBurst(g);
            // In play is required in both this step and the previous one, so the serve itself
            // never counts as a hit.
            const bool rally = m.in_play != 0 && prev_in_play;
            // A red hit is seen as vy turning from downward to upward while the ball is low. Red's
            // paddle sits at y 448, as the Setup calls further down show.
            if (rally && prev_vy > 0 && b.GetVY() < 0 && b.GetY() > 400) {
                ++red_hits;
                EXPECT_GE(b.GetVY(), -6.0);
                red_capped += b.GetVY() == -6.0;
                EXPECT_EQ(m.last_hitter, 1);
                ASSERT_NE(burst, nullptr);
                EXPECT_EQ(burst->Red(), 255);
                EXPECT_EQ(burst->Green(), 96);
                EXPECT_EQ(burst->Blue(), 96);
                if (!near_wall) {
                    const int d = static_cast<int>(b.GetX() - g.RedPaddle().GetX());
                    // The offset is truncated to an int before use. For example, the ball 16
                    // pixels right of the paddle centre adds 4.0 * 16 / 32 = 2 to vx.
                    EXPECT_DOUBLE_EQ(b.GetVX(), prev_vx + 4.0 * d / 32);
                }
            }
            if (rally && prev_vy < 0 && b.GetVY() > 0 && b.GetY() < 80) {
                ++blue_hits;
                EXPECT_LE(b.GetVY(), 6.0);
                EXPECT_EQ(m.last_hitter, 2);
                ASSERT_NE(burst, nullptr);
                EXPECT_EQ(burst->Red(), 96);
                EXPECT_EQ(burst->Blue(), 255);
                if (!near_wall) {
                    const int d = static_cast<int>(b.GetX() - g.BluePaddle().GetX());
                    EXPECT_DOUBLE_EQ(b.GetVX(), prev_vx + 4.0 * d / 32);
                }
            }
            prev_vx = b.GetVX();
            prev_vy = b.GetVY();
            prev_in_play = m.in_play != 0;
            // The red paddle stays inside the court whatever the keys ask.
            EXPECT_GE(g.RedPaddle().GetX() - 32, 100);
            EXPECT_LE(g.RedPaddle().GetX() + 32, 540);
        },
        kMaxTitleSteps + 4000);
    EXPECT_GE(red_hits, 3);
    EXPECT_GE(blue_hits, 3);
    EXPECT_GT(red_capped, 0);
    EXPECT_GT(down_capped, 0);
}

TEST(MatchReplayTest, ComputerPlayerReturnsTheBall) {
    ScratchDir dir("computer_returns", true);
    dir.WriteFile("config.txt", "0\n1\n");
    GameRun run;
    run.SetDrawInterval(10);
    KeyTaps taps({kEnter, kDown, kEnter});
    MatchSteps steps;
    RedBot bot;  // red sends the ball back up; blue is left to the computer
    int return_step = 0;
    double max_gap = 0;
    double vy_after = 0, y_at = 0;
    run.Run(
        [&](GameRun& r, PaddleGame& g, int) {
            StartFromTitle(taps, r, g);
            if (!steps.Observe(g)) {
                return;
            }
            bot.Step(r, g);
            const Ball& b = g.GetBall();
            // Only steps with |vx| at most 4 are measured, since a faster ball can outrun the
            // computer's 4-per-step paddle.
            if (g.Match().in_play != 0 && std::abs(b.GetVX()) <= 4) {
                // Moving 4 a step, the computer keeps up with a ball no faster than that.
                max_gap = std::max(max_gap, std::abs(b.GetX() - g.BluePaddle().GetX()));
            }
            const SparkBurst* burst = LastBurst(g);
            // Red 96 with blue 255 are the blue-hit colours checked in the previous test.
            // Requiring Life 29 picks a single step of that burst, so the return is recorded once.
            if (burst != nullptr && burst->Life() == 29 && burst->Blue() == 255 &&
                burst->Red() == 96) {
                return_step = steps.Count();
                vy_after = b.GetVY();
                y_at = b.GetY();
                EXPECT_EQ(g.Match().last_hitter, 2);
                r.Stop();
            }
        },
        kMaxTitleSteps + 3000);
    // Being past step 120 places the return after the serve wait.
    ASSERT_GT(return_step, 120);
    EXPECT_GT(vy_after, 0);  // sent back down toward red
    EXPECT_LT(y_at, 80);
    EXPECT_LE(max_gap, 5.0);  // a wall bounce moves the ball one pixel more
}

TEST(MatchReplayTest, FestivalMatchEndsOnTheClock) {
    ScratchDir dir("festival_clock", true);
    dir.WriteFile("config.txt", "0\n0\n");
    GameRun run;
    run.SetDrawInterval(50);
    KeyTaps taps({kEnter, kDown, kEnter});
    MatchSteps steps;
    std::uint32_t start_ms = 0, stop_ms = 0;
    int stop_step = 0, result_step = 0;
    int bursts_at_stop = 0, bursts_ten_later = -1;
    int last_seconds_bursts_checked = 0;
    run.Run(
        [&](GameRun& r, PaddleGame& g, int) {
            StartFromTitle(taps, r, g);
            const bool ran = steps.Observe(g);
            // Because of how MatchSteps counts, this is the step whose match update ended the
            // match and switched to the result screen.
            if (ran && g.Screen() == kScreenResult) {
                result_step = steps.Count();
                r.Stop();
                return;
            }
            if (!ran) {
                return;
            }
            const MatchState& m = g.Match();
            if (steps.Count() == 1) {
                start_ms = platform::GetTime();
                EXPECT_EQ(m.time_left, 181);  // the clock shows 180
            }
            if (m.running != 0 && m.time_left <= 30 && m.time_left > 1) {
                const SparkBurst* burst = LastBurst(g);
                ASSERT_NE(burst, nullptr);
                // Only bursts of 10 particles are checked. Their red is 255 after a red hit and 16
                // otherwise.
                if (burst->Particles().size() == 10) {
                    ++last_seconds_bursts_checked;
                    EXPECT_EQ(burst->Red(), m.last_hitter == 1 ? 255 : 16);
                }
            }
            // This is the first match update in which the clock has stopped. The time must read 1
            // here, the value the running check above excludes.
            if (stop_step == 0 && m.running == 0) {
                stop_step = steps.Count();
                stop_ms = platform::GetTime();
                bursts_at_stop = g.Sparks().BurstCount();
                EXPECT_EQ(m.time_left, 1);
            }
            if (stop_step != 0 && steps.Count() == stop_step + 10) {
                bursts_ten_later = g.Sparks().BurstCount();  // added, never updated
            }
        },
        kMaxTitleSteps + 13000);
    ASSERT_NE(stop_step, 0);
    // 180 counted seconds, each counted on the first 16 ms step at least 1000 ms after the last.
    EXPECT_GE(stop_ms - start_ms, 180000u);
    EXPECT_LE(stop_ms - start_ms, 182000u);
    EXPECT_GT(last_seconds_bursts_checked, 1000);
    EXPECT_EQ(bursts_ten_later, bursts_at_stop + 10);
    // The gap from the clock stopping to the step that switched to the result screen is fixed at
    // 119 match updates.
    EXPECT_EQ(result_step - stop_step, 119);
}

TEST(MatchReplayTest, FirstToElevenEndsOnPointsAndTheResultReturnsToTitle) {
    ScratchDir dir("first_to_11", true);
    dir.WriteFile("config.txt", "1\n0\n");
    GameRun run;
    run.SetDrawInterval(50);
    KeyTaps taps({kEnter, kDown, kEnter});
    // These taps are used only on the result screen, after the score drop has started.
    KeyTaps result_taps({kEnter, kEnter});
    MatchSteps steps;
    int stop_step = 0, result_step = 0, result_first_step = 0, title_again_step = 0;
    std::int32_t red_points = -1, blue_points = -1;
    int phase3_step = 0, exit_step = 0;
    run.Run(
        [&](GameRun& r, PaddleGame& g, int step) {
            StartFromTitle(taps, r, g);
            const bool ran = steps.Observe(g);
            if (ran && g.Screen() == kScreenMatch) {
                // In first-to-11 the match clock is never set, so every match update reads 0.
                EXPECT_EQ(g.Match().time_left, 0);
                if (stop_step == 0 && g.Match().running == 0) {
                    stop_step = steps.Count();
                    red_points = g.RedPaddle().GetPoints();
                    blue_points = g.BluePaddle().GetPoints();
                }
            }
            if (g.Screen() == kScreenResult) {
                if (result_step == 0) {
                    result_step = steps.Count();
                    result_first_step = step;
                }
                if (step - result_first_step > 20) {  // after a little of the drop
                    result_taps.Step(r);  // the first tap skips the drop, the second leaves
                }
                if (g.Result().phase == 3 && phase3_step == 0) {
                    phase3_step = step;
                    EXPECT_EQ(g.Result().heading_y, 48);
                    EXPECT_EQ(g.Result().winner_y, 192);
                }
                if (g.Result().exit_countdown > 0 && exit_step == 0) {
                    exit_step = step;
                }
            }
            if (result_step != 0 && g.Screen() == kScreenTitle && title_again_step == 0) {
                title_again_step = step;
                EXPECT_EQ(g.Title().phase, 0);
                EXPECT_EQ(g.Title().title_y, -128);
                r.Stop();
            }
        },
        kMaxTitleSteps + 30000);
    ASSERT_NE(stop_step, 0);
    // Exactly one paddle must have reached 11 points.
    EXPECT_TRUE((red_points == 11) != (blue_points == 11)) << red_points << " " << blue_points;
    EXPECT_LT(std::min(red_points, blue_points), 11);
    EXPECT_EQ(result_step - stop_step, 120);
    // Skipped well before the winner landed (320 steps); the skipping press did not also leave.
    EXPECT_LT(phase3_step - result_first_step, 100);
    EXPECT_GE(exit_step - phase3_step, 6);
    EXPECT_EQ(title_again_step - exit_step, 59);  // counted down from 60 in the step it started
}

}  // namespace
}  // namespace virek

namespace virek {
namespace {

// Runs a match from the title without players, calling arrange on its first step and
// observe on every step the match update ran.
void RunUnattendedMatch(const char* config, int max_steps,
                        const std::function<void(PaddleGame&)>& arrange,
                        const std::function<void(GameRun&, PaddleGame&, int)>& observe) {
    // A directory per test: these tests may run side by side.
    ScratchDir dir(::testing::UnitTest::GetInstance()->current_test_info()->name(), true);
    // The config is written before GameRun exists, so the game reads it at start-up.
    dir.WriteFile("config.txt", config);
    GameRun run;
    run.SetDrawInterval(25);
    KeyTaps taps({kEnter, kDown, kEnter});
    MatchSteps steps;
    run.Run(
        [&](GameRun& r, PaddleGame& g, int) {
            StartFromTitle(taps, r, g);
            if (!steps.Observe(g)) {
                return;
            }
            if (steps.Count() == 1) {
                // The arrangement is applied on the first match update, after the game's own match
                // set-up has run, so it is not overwritten.
                arrange(g);
            }
            observe(r, g, steps.Count());
        },
        max_steps);
}

TEST(MatchReplayTest, ModeFromTheFileOutsideTheMenuNeverEnds) {
    // The config test shows modes outside the menu are kept as read. Here each of them should
    // leave the match running with no clock and no points limit.
    for (const char* config : {"3\n0\n", "-1\n0\n", "2147483647\n0\n"}) {
        int last_step = 0;
        std::int32_t time_left = 0;
        std::int32_t goals = 0;
        RunUnattendedMatch(
            config, kMaxTitleSteps + 4000, [](PaddleGame&) {},
            [&](GameRun&, PaddleGame& g, int step) {
                EXPECT_EQ(g.Screen(), kScreenMatch);
                EXPECT_EQ(g.Match().running, 1);
                last_step = step;
                time_left = g.Match().time_left;
                goals = g.RedPaddle().GetPoints() + g.BluePaddle().GetPoints();
            });
        // More than 3500 match updates means the match was still going close to the end of the
        // step budget.
        EXPECT_GT(last_step, 3500) << config;
        EXPECT_EQ(time_left, 181) << config;  // no clock runs
        EXPECT_GE(goals, 11) << config;       // more goals than a first-to-11 would allow
    }
}

TEST(MatchReplayTest, ConcededPointsStopAt99WithoutAFlash) {
    bool checked = false;
    RunUnattendedMatch(
        "3\n0\n", kMaxTitleSteps + 3000,
        [](PaddleGame& g) { PaddleGameTestAccess::RedOf(g).Setup(320, 448, 64, 16, 4, 99); },
        [&](GameRun& r, PaddleGame& g, int) {
            // The first goal of an unattended match passes the red line.
            if (g.Match().last_hitter == 2 && g.Match().in_play == 0) {
                // The goal that blue scores leaves red at 99, with no goal flash shown.
                EXPECT_EQ(g.RedPaddle().GetPoints(), 99);
                EXPECT_EQ(g.Match().goal_flash_side, 0);
                EXPECT_EQ(g.Match().server, 1);  // blue scored and serves
                EXPECT_EQ(g.Match().serve_countdown, 120);
                checked = true;
                r.Stop();
            }
        });
    EXPECT_TRUE(checked);
}

TEST(MatchReplayTest, FirstTo99EndsWhenAPaddleReaches99) {
    int stop_step = 0, result_step = 0;
    std::int32_t red = 0;
    RunUnattendedMatch(
        "2\n2\n",  // a computer flag of 2: no computer player
        kMaxTitleSteps + 3000,
        [](PaddleGame& g) { PaddleGameTestAccess::RedOf(g).Setup(320, 448, 64, 16, 4, 98); },
        [&](GameRun& r, PaddleGame& g, int step) {
            EXPECT_EQ(g.BluePaddle().GetX(), 320);  // nobody moves blue
            if (stop_step == 0 && g.Match().running == 0) {
                stop_step = step;
                red = g.RedPaddle().GetPoints();
            }
            if (g.Screen() == kScreenResult) {
                result_step = step;
                r.Stop();
            }
        });
    EXPECT_EQ(red, 99);
    ASSERT_NE(stop_step, 0);
    // The result screen follows 120 match updates after the match stops, the same wait as in
    // first-to-11.
    EXPECT_EQ(result_step - stop_step, 120);
}

}  // namespace
}  // namespace virek
