// The screens around the match through the program's entry: title menu and settings page,
// config.txt, the introduction, the hidden sequence and the welcome screen, the random sequence.
#include <gtest/gtest.h>

#include <vector>

#include "game_harness.h"
#include "paddle_game.h"
#include "platform/keys.h"

namespace virek {
namespace {

using testing::GameRun;
using testing::KeyTaps;
using testing::ScratchDir;

// Virtual key codes that the run's host feeds to the game as key presses.
constexpr int kEnter = platform::kVkReturn;
constexpr int kDown = platform::kVkDown;
constexpr int kLeft = platform::kVkLeft;
constexpr int kRight = platform::kVkRight;

TEST(TitleReplayTest, StartUpReadsConfigAndAsksAboutFullScreen) {
    ScratchDir dir("start_up", true);
    dir.WriteFile("config.txt", "2\n1\n");
    GameRun run;
    Settings seen;
    std::int32_t screen = -1;
    // config.txt holds the match mode on its first line and the computer player on its second, so
    // "2\n1\n" must load as kModeMatch99 with computer player 1.
    const int result = run.Run(
        [&](GameRun&, PaddleGame& g, int) {
            seen = g.GetSettings();
            screen = g.Screen();
        },
        3);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(seen.match_mode, kModeMatch99);
    EXPECT_EQ(seen.computer_player, 1);
    EXPECT_EQ(screen, kScreenTitle);
    // Exactly one message box appears, the full-screen question with its caption.
    const auto boxes = run.Host().MessageBoxesShown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "フルスクリーンで起動しますか？");
    EXPECT_EQ(boxes[0].caption, "質問");
}

TEST(TitleReplayTest, EnterSkipsTheDropOnlyAfter32Steps) {
    ScratchDir dir("skip_drop", true);
    GameRun run;
    int phase_at_20 = -1, skipped_at = 0;
    run.Run(
        [&](GameRun& r, PaddleGame& g, int step) {
            // The first hold covers steps 1 to 20, inside the first 32 steps, so it must not skip
            // the drop.
            if (step == 1) {
                r.Hold(kEnter, 20);
            }
            if (step == 20) {
                phase_at_20 = g.Title().phase;
            }
            if (step == 40) {
                // A fresh press at step 40 comes after the first 32 steps and must skip the drop
                // within steps 41 to 44.
                r.Hold(kEnter, 3);
            }
            if (skipped_at == 0 && g.Title().phase != 0) {
                skipped_at = step;
                EXPECT_EQ(g.Title().title_y, 64);
                EXPECT_EQ(g.Title().menu_latch, 1);
                r.Stop();
            }
        },
        300);
    EXPECT_EQ(phase_at_20, 0);
    EXPECT_GT(skipped_at, 40);
    EXPECT_LT(skipped_at, 45);
}

TEST(TitleReplayTest, SettingsPageStepsValuesAndWritesConfigOnBack) {
    ScratchDir dir("settings_page", true);
    dir.WriteFile("config.txt", "3\n2\n");  // out of range: "NULL" and no computer player
    GameRun run;
    // CONFIG; mode: Right (3 -> 0), Left (0 -> 2); computer: Left (2 -> 1); BACK.
    KeyTaps taps({kDown, kEnter, kRight, kLeft, kDown, kLeft, kDown, kEnter});
    std::vector<std::int32_t> modes;
    std::string written_while_on_page;
    int page_after = -1, cursor_after = -1;
    run.Run(
        [&](GameRun& r, PaddleGame& g, int) {
            // Nothing is fed or recorded until the menu phase; earlier steps belong to the drop.
            if (g.Title().phase != 3) {
                return;
            }
            if (g.Title().page == 1) {
                // The file is read on every settings-page step, so the last value seen is the file
                // just before the page was left.
                written_while_on_page = dir.ReadFile("config.txt");
                if (modes.empty() || modes.back() != g.GetSettings().match_mode) {
                    modes.push_back(g.GetSettings().match_mode);
                }
            }
            // Step returns true once the last tap has been sent, and page and cursor are read at
            // that moment.
            if (taps.Step(r)) {
                page_after = g.Title().page;
                cursor_after = g.Title().cursor;
                r.Stop();
            }
        },
        600);
    // The out-of-range 3 is shown first, unchanged, until a key steps it.
    EXPECT_EQ(modes, (std::vector<std::int32_t>{3, 0, 2}));
    EXPECT_EQ(written_while_on_page, "3\n2\n");  // written only when the page is left
    // After BACK the file holds mode 2 and computer player 1, the values the page was left at.
    EXPECT_EQ(dir.ReadFile("config.txt"), "2\n1\n");
    EXPECT_EQ(page_after, 0);
    EXPECT_EQ(cursor_after, 1);  // back on CONFIG
}

TEST(TitleReplayTest, HeldKeyMovesTheCursorOnce) {
    ScratchDir dir("held_key", true);
    GameRun run;
    int cursor_after_hold = -1;
    int menu_steps = 0;
    run.Run(
        [&](GameRun& r, PaddleGame& g, int) {
            if (g.Title().phase != 3) {
                return;
            }
            ++menu_steps;
            if (menu_steps == 1) {
                // Down is held for 50 steps while 45 menu steps pass; a held key must count once,
                // with no repeat.
                r.Hold(kDown, 50);
            }
            if (menu_steps == 45) {
                cursor_after_hold = g.Title().cursor;
                r.Stop();
            }
        },
        600);
    EXPECT_EQ(cursor_after_hold, 1);
}

TEST(TitleReplayTest, ExitEndsTheProgram) {
    ScratchDir dir("exit", true);
    GameRun run;
    // Two Downs from the first line reach the third, EXIT.
    KeyTaps taps({kDown, kDown, kEnter});
    const int result = run.Run(
        [&](GameRun& r, PaddleGame& g, int) {
            if (g.Title().phase == 3) {
                taps.Step(r);
            }
        },
        2000);
    EXPECT_EQ(result, 0);
    // With a limit of 2000 steps, ending well under 400 shows the program stopped itself.
    EXPECT_LT(run.Steps(), 400);  // ended by EXIT, not by the step limit
}

// Through INTRO: four pages, then the match. Returns the frames of pages 2 and 3 at full fade.
void RunIntroduction(GameRun& run, std::vector<platform::HeadlessHost::CapturedFrame>* frames,
                     bool* reached_match) {
    // Two Enters on the first lines lead from the title menu into the introduction.
    KeyTaps taps({kEnter, kEnter});
    int page_seen = -1;
    bool grab = false;
    run.SetDrawInterval(0);  // only the frames looked at are drawn
    run.Run(
        [&](GameRun& r, PaddleGame& g, int) {
            // Drawing turns on from fade 254 so that the step reaching 255 is drawn; that frame is
            // collected on the following callback.
            const bool near_full = g.Screen() == kScreenIntro && g.Intro().fade >= 254;
            r.SetDrawInterval(near_full ? 1 : 0);
            if (grab) {  // drawn after the step that reached full fade
                frames->push_back(r.Host().LastFrame());
                grab = false;
            }
            if (g.Screen() == kScreenTitle && g.Title().phase == 3) {
                taps.Step(r);
            }
            if (g.Screen() == kScreenMatch) {
                *reached_match = true;
                r.Stop();
                return;
            }
            // page_seen gives each page one 3-step Enter hold, although fade stays at 255 for
            // several steps. Pages 0 and 1 advance without a grab; pages 2 and 3 are grabbed.
            if (g.Screen() == kScreenIntro && g.Intro().fade == 255 &&
                page_seen != g.Intro().page) {
                page_seen = g.Intro().page;
                r.Hold(kEnter, 3);
                grab = page_seen >= 2;
            }
        },
        2000);
}

TEST(TitleReplayTest, IntroductionPagesLeadToTheMatch) {
    ScratchDir dir("intro", true);
    GameRun run;
    std::vector<platform::HeadlessHost::CapturedFrame> frames;
    bool reached_match = false;
    RunIntroduction(run, &frames, &reached_match);
    EXPECT_TRUE(reached_match);
    // Exactly two grabs are expected, for pages 2 and 3.
    ASSERT_EQ(frames.size(), 2u);
    // The picture's text is light on black; the banner shows at the bottom right.
    EXPECT_GT(testing::CountPixelsNot(frames[0], 0x000000), 2000);
}

TEST(TitleReplayTest, MissingIntroductionPicturesDrawUprightRectangles) {
    ScratchDir dir("intro_missing", false);  // no data/ at all
    GameRun run;
    std::vector<platform::HeadlessHost::CapturedFrame> frames;
    bool reached_match = false;
    RunIntroduction(run, &frames, &reached_match);
    EXPECT_TRUE(reached_match);
    ASSERT_FALSE(frames.empty());
    // The third and fourth pages: the square pages untextured at (64, 0), upright: their
    // corners are covered.
    for (const auto& f : frames) {
        // (66, 2) and (573, 2) lie just inside the top corners of a 512-wide square spanning x
        // 64..575, points a diamond would leave dark; (62, 240) lies left of the square.
        EXPECT_EQ(f.Pixel(66, 2) & 0xFFFFFF, 0xFFFFFFu);
        EXPECT_EQ(f.Pixel(573, 2) & 0xFFFFFF, 0xFFFFFFu);
        EXPECT_EQ(f.Pixel(62, 240) & 0xFFFFFF, 0u);
    }
}

TEST(TitleReplayTest, HiddenSequenceReachesTheWelcomeScreen) {
    ScratchDir dir("hidden", true);
    GameRun run;
    // Q twice (counted once), then W E R T Y U I O P.
    KeyTaps taps({'Q', 'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P'});
    KeyTaps after({kEnter, kDown, kEnter});
    int index_after_qq = -1;
    int stage = 0;
    int welcome_step = 0;
    std::size_t particles_after_click = 0;
    bool all_at_mouse = true;
    int motion_after_right = -1;
    int moved = 0;
    platform::HeadlessHost::CapturedFrame frame;
    run.Run(
        [&](GameRun& r, PaddleGame& g, int step) {
            switch (stage) {
                case 0:  // the sequence, typed while the title is still dropping
                    // At step 14 the index must be 1: the repeated Q does not advance it.
                    if (step == 14) {
                        index_after_qq = g.Title().sequence_index;
                    }
                    if (taps.Step(r)) {
                        stage = 1;
                    }
                    // The welcome screen begins when HiddenMode turns nonzero, and the sequence
                    // index must be back at 0 by then.
                    if (g.HiddenMode() != 0 && welcome_step == 0) {
                        welcome_step = step;
                        EXPECT_EQ(g.Title().sequence_index, 0);
                    }
                    break;
                case 1:  // the menu keys do nothing any more
                    // Once the sequence is complete, these menu keys must leave the screen on the
                    // title.
                    if (after.Step(r)) {
                        EXPECT_EQ(g.Screen(), kScreenTitle);
                        // The left button is held at (300, 200) until at least 10 particles exist,
                        // then released.
                        r.Host().PushMouseMove(300, 200);
                        r.Host().PushMouseButton(platform::kVkLButton, true);
                        stage = 2;
                    }
                    break;
                case 2:
                    if (g.Welcome().particles.size() >= 10) {
                        r.Host().PushMouseButton(platform::kVkLButton, false);
                        stage = 3;
                    }
                    break;
                case 3:
                    particles_after_click = g.Welcome().particles.size();
                    for (const WelcomeParticle& p : g.Welcome().particles) {
                        all_at_mouse = all_at_mouse && p.x == 300 && p.y == 200;
                    }
                    // The frame kept here is checked at the end, while the cursor is still at
                    // (300, 200).
                    frame = r.Host().LastFrame();
                    // The right button changes the motion mode; stage 4 waits for it to leave 0,
                    // and it must be 1.
                    r.Host().PushMouseButton(platform::kVkRButton, true);
                    stage = 4;
                    break;
                case 4:
                    if (g.Welcome().motion_mode != 0) {
                        r.Host().PushMouseButton(platform::kVkRButton, false);
                        motion_after_right = g.Welcome().motion_mode;
                        stage = 5;
                    }
                    break;
                default:
                    // One step in mode 1 must have moved some particles off (300, 200).
                    for (const WelcomeParticle& p : g.Welcome().particles) {
                        moved += (p.x != 300 || p.y != 200);
                    }
                    r.Stop();
                    break;
            }
        },
        1500);
    EXPECT_EQ(index_after_qq, 1);
    EXPECT_GT(welcome_step, 0);
    EXPECT_GE(particles_after_click, 10u);
    EXPECT_TRUE(all_at_mouse);  // motion mode 0: nothing moves
    EXPECT_EQ(motion_after_right, 1);
    EXPECT_GT(moved, 0);
    // The welcome picture: the cursor square at the mouse in the last particle's colour.
    ASSERT_EQ(frame.width, 640);
    // The mouse point must be covered by the cursor square, while a far point shows the plain
    // background value 0x080808.
    EXPECT_NE(frame.Pixel(300, 200) & 0xFFFFFF, 0x080808u);
    EXPECT_EQ(frame.Pixel(600, 400) & 0xFFFFFF, 0x080808u);
}

// The first firework of the title menu, as the random generator places it.
std::vector<double> FirstFirework(std::uint32_t start_time) {
    GameRun run(start_time);
    std::vector<double> speeds;
    run.Run(
        [&](GameRun& r, PaddleGame& g, int) {
            for (const auto& burst : g.Sparks().Bursts()) {
                // The first 32-particle burst ends the run; its vx and x values, interleaved, give
                // 64 numbers.
                if (burst->Particles().size() == 32) {
                    for (const SparkParticle& p : burst->Particles()) {
                        speeds.push_back(p.vx);
                        speeds.push_back(p.x);
                    }
                    r.Stop();
                    return;
                }
            }
        },
        400);
    return speeds;
}

TEST(TitleReplayTest, GeneratorIsNeverSeededSoEveryRunDrawsTheSameSequence) {
    ScratchDir dir("no_seed", true);
    const std::vector<double> first = FirstFirework(1000);
    // Two very different start times must produce the same firework, so the sequence does not
    // depend on the time.
    const std::vector<double> second = FirstFirework(98'765'432);
    ASSERT_EQ(first.size(), 64u);
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace virek
