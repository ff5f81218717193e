// The whole program on a headless host: title, serve, play frames drawn from the atlas, game
// over in the play colour, refused stage files, and the single instance.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/image/image.h"
#include "platform/instance_lock.h"
#include "platform/keys.h"
#include "platform/resources.h"
#include "program_harness.h"
#include "win_main.h"

namespace brickfall {
namespace {

using namespace platform;
using testing::FramePixel;
using testing::ProgramRun;
using testing::StageDir;

image::Image Resource(const char* name) {
    image::Image picture;
    for (const platform::Resource& r : EmbeddedResources()) {
        if (r.name == name) {
            EXPECT_TRUE(image::DecodeBmp(r.data, r.size, &picture));
        }
    }
    return picture;
}

struct Rgb {
    int r, g, b;
};
Rgb Split(std::uint32_t p) {
    return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
            static_cast<int>(p & 0xFF)};
}
// Status-line pixels that are clearly red, or clearly cyan (rows y0 ... y1 - 1 of it).
int CountStatus(const HeadlessHost& host, bool cyan, int y0 = 400, int y1 = 445) {
    const HeadlessHost::CapturedFrame f = host.LastFrame();
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = 0; x < 640; ++x) {
            const Rgb c = Split(f.Pixel(x, y));
            n += cyan ? (c.g > 150 && c.b > 150 && c.r < 90) : (c.r > 150 && c.g < 90 && c.b < 90);
        }
    }
    return n;
}

// The frame's 40 x 20 cell equals the atlas area at (ax, ay).
bool CellShows(const HeadlessHost& host, int cell, const image::Image& atlas, int ax, int ay) {
    const HeadlessHost::CapturedFrame f = host.LastFrame();
    const int x0 = 40 * (cell % 16);
    const int y0 = 20 * (cell / 16);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 40; ++x) {
            if ((f.Pixel(x0 + x, y0 + y) & 0xFFFFFF) != (atlas.At(ax + x, ay + y) & 0xFFFFFF)) {
                return false;
            }
        }
    }
    return true;
}

// A sprite at (x, y): its atlas pixels, and the background wherever the atlas is white.
bool SpriteShows(const HeadlessHost& host, const image::Image& atlas, const image::Image& bg,
                 int ax, int w, int h, int x, int y, int* keyed) {
    const HeadlessHost::CapturedFrame f = host.LastFrame();
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            const std::uint32_t a = atlas.At(ax + i, j) & 0xFFFFFF;
            const std::uint32_t want = a == 0xFFFFFF ? bg.At(x + i, y + j) & 0xFFFFFF : a;
            *keyed += a == 0xFFFFFF;
            if ((f.Pixel(x + i, y + j) & 0xFFFFFF) != want) {
                return false;
            }
        }
    }
    return true;
}

TEST(ProgramReplay, TitleServePlayAndGameOverFrames) {
    StageDir dir("frames");
    // Stage 1 here: a gap, a normal block, a bonus, a 7-hit bonus, a penalty, a 6-hit wall.
    dir.Write("StageData/stage01.dat",
              "2510"
              "01BGc6");
    const image::Image atlas = Resource("SOURCE");
    const image::Image bg = Resource("BG");
    ASSERT_EQ(atlas.width, 120);
    ASSERT_EQ(bg.width, 640);

    ProgramRun run;
    int served_at = 0;
    int hit_at = 0;
    const int result = run.Run(
        [&](ProgramRun& r, Game& game, int tick) {
            HeadlessHost& host = r.Host();
            if (tick == 1) {
                EXPECT_EQ(game.state, kTitle);
                EXPECT_GT(CountStatus(host, false), 100);  // the red title line
                EXPECT_EQ(CountStatus(host, true), 0);
                EXPECT_EQ(FramePixel(host, 5, 5), bg.At(5, 5) & 0xFFFFFF);  // BG, no blocks
                EXPECT_EQ(FramePixel(host, 20, 10), bg.At(20, 10) & 0xFFFFFF);
                r.MoveMouse(200);
                r.Press(kVkReturn);
            } else if (tick == 2) {
                EXPECT_EQ(game.state, kServe);
                EXPECT_EQ(game.StageNumber, 1);
                EXPECT_EQ(game.stage.lives, 3);
                r.Release(kVkReturn);
                EXPECT_GT(CountStatus(host, true), 100);         // cyan status line
                EXPECT_TRUE(CellShows(host, 1, atlas, 0, 20));   // 1 hit point
                EXPECT_TRUE(CellShows(host, 2, atlas, 40, 60));  // bonus overlay over tile 2
                EXPECT_TRUE(CellShows(host, 3, atlas, 40, 60));  // 7 hit points: overlay only
                EXPECT_TRUE(CellShows(host, 4, atlas, 80, 60));  // penalty overlay
                EXPECT_TRUE(CellShows(host, 5, atlas, 80, 40));  // 6 hit points
                EXPECT_TRUE(CellShows(host, 6, bg, 240, 0));     // empty: the background
            } else if (tick == 3) {
                EXPECT_EQ(game.ball.x, 0);  // the first serve tick: where the paddle was
                EXPECT_EQ(game.PaddleX, 200);
            } else if (tick == 4) {
                // The served ball sits where the paddle was a tick ago.
                EXPECT_EQ(game.ball.x, 200);
                EXPECT_EQ(game.ball.y, 420);
                int keyed = 0;
                EXPECT_TRUE(
                    SpriteShows(host, atlas, bg, 0, 80, 10, game.PaddleX - 40, 460, &keyed));
                EXPECT_TRUE(SpriteShows(host, atlas, bg, 80, 5, 5, game.ball.x - 2, game.ball.y - 2,
                                        &keyed));
                EXPECT_GT(keyed, 0);  // the key colour lets the background through
                r.Press(kVkSpace);
                served_at = tick;
            } else if (served_at && tick == served_at + 1) {
                EXPECT_EQ(game.state, kPlay);
                r.Release(kVkSpace);
                game.ball = {140, 12, 0, 30, 0};  // into the 7-hit block, and away from it
            } else if (served_at && tick == served_at + 2) {
                EXPECT_EQ(game.stage.cells[3].hitPoints, 6);
                EXPECT_EQ(game.stage.cells[3].kind, kNormal);
                EXPECT_TRUE(CellShows(r.Host(), 3, atlas, 80, 40));  // now drawn as tile 6
                for (const int k : {kVkControl, kVkShift, kVkMenu, kVkA + ('G' - 'A')}) {
                    r.Press(k);
                }
                hit_at = tick;
            } else if (hit_at && tick == hit_at + 1) {
                EXPECT_EQ(game.state, kGameOver);
                EXPECT_GT(CountStatus(host, true), 100);  // game over keeps the play colour
                EXPECT_EQ(CountStatus(host, false), 0);
                EXPECT_EQ(FramePixel(host, 20, 10), bg.At(20, 10) & 0xFFFFFF);  // no blocks
                for (const int k : {kVkControl, kVkShift, kVkMenu, kVkA + ('G' - 'A')}) {
                    r.Release(k);
                }
                r.Press(kVkSpace);
            } else if (hit_at && tick == hit_at + 2) {
                EXPECT_EQ(game.state, kTitle);
                EXPECT_GT(CountStatus(host, false), 100);
                r.Stop();
            }
        },
        200);
    EXPECT_EQ(result, 0);
    EXPECT_GT(hit_at, 0);
    EXPECT_LT(run.Ticks(), 20);
}

TEST(ProgramReplay, TimerTicksEvery25Milliseconds) {
    StageDir dir("timer");
    ProgramRun run;
    std::uint32_t first = 0;
    run.Run(
        [&](ProgramRun& r, Game&, int tick) {
            if (tick == 1) {
                first = r.Host().Time();
            } else if (tick == 41) {
                EXPECT_EQ(r.Host().Time() - first, 1000u);
            }
        },
        41);
}

// The program's stderr lines while `run` runs.
template <typename F>
std::string BrickfallLines(F run) {
    ::testing::internal::CaptureStderr();
    run();
    std::string lines;
    std::istringstream err(::testing::internal::GetCapturedStderr());
    for (std::string line; std::getline(err, line);) {
        if (line.rfind("StageData/", 0) == 0) {
            lines += line + "\n";
        }
    }
    return lines;
}

constexpr int kChord[] = {kVkControl, kVkShift, kVkMenu};

TEST(ProgramReplay, RefusedStageFilesAreNamedOnTheTitleAndWhy) {
    StageDir dir("refused", {1});                                        // stage 3 missing
    dir.Write("StageData/stage04.dat", "0520" + std::string(256, '1'));  // start speed 0
    dir.Write("StageData/stage05.dat", "35");                            // no whole parameter
    struct Step {
        int digit;
        const char* file;
    };
    const Step steps[] = {
        {3, "StageData\\stage03.dat"},
        {4, "StageData\\stage04.dat"},
        {5, "StageData\\stage05.dat"},
    };
    ProgramRun run;
    int red_one_line = 0;
    bool served = false;
    const std::string lines = BrickfallLines([&] {
        run.Run(
            [&](ProgramRun& r, Game& game, int tick) {
                // Each digit is held with the chord for two ticks: asked twice, refused twice.
                const int step = (tick - 2) / 2;
                if (tick == 1) {
                    red_one_line = CountStatus(r.Host(), false);
                    EXPECT_EQ(CountStatus(r.Host(), false, 412, 424), 0);  // one line
                } else if (step < 3) {
                    const Step& s = steps[step];
                    SCOPED_TRACE(s.file);
                    EXPECT_EQ(game.state, kTitle);
                    EXPECT_EQ(game.refused_file, s.file);
                    // Two red lines now: the refusal above the title's line.
                    EXPECT_GT(CountStatus(r.Host(), false), red_one_line + 100);
                    EXPECT_GT(CountStatus(r.Host(), false, 412, 424), 100);
                } else {
                    EXPECT_EQ(game.state, kServe);  // stage 1 is there
                    EXPECT_TRUE(game.refused_file.empty());
                    EXPECT_EQ(CountStatus(r.Host(), false), 0);
                    served = true;
                    r.Stop();
                    return;
                }
                if (tick == 1) {
                    for (const int k : kChord) {
                        r.Press(k);
                    }
                    r.Press(kVk0 + steps[0].digit);
                } else if (tick % 2 == 1) {
                    r.Release(kVk0 + steps[step].digit);
                    if (step + 1 < 3) {
                        r.Press(kVk0 + steps[step + 1].digit);
                    } else {
                        for (const int k : kChord) {
                            r.Release(k);
                        }
                        r.Press(kVkReturn);
                    }
                }
            },
            50);
    });
    EXPECT_TRUE(served);
    // One line per refusal however long the keys are held, each with its reason.
    EXPECT_EQ(lines,
              "StageData/stage03.dat: not loaded: No such file or directory\n"
              "StageData/stage04.dat: not loaded: start speed 0 (the thousands digit of the "
              "parameter)\n"
              "StageData/stage05.dat: not loaded: 2 characters, fewer than the 4 digits of the "
              "stage parameter\n");
}

// A key pressed and released between two ticks is seen by the next tick, once: a short tap of
// Enter or Space as it arrives from a person or a scripted input tool.
TEST(ProgramReplay, ATapBetweenTwoTicksCountsOnce) {
    StageDir dir("tap");
    const int key_l = kVkA + ('L' - 'A');
    ProgramRun run;
    run.Run(
        [&](ProgramRun& r, Game& game, int tick) {
            if (tick == 1) {
                EXPECT_EQ(game.state, kTitle);
                r.Press(kVkReturn);
                r.Release(kVkReturn);
            } else if (tick == 2) {
                EXPECT_EQ(game.state, kServe);
                EXPECT_EQ(game.StageNumber, 1);
                r.Press(kVkSpace);
                r.Release(kVkSpace);
            } else if (tick == 3) {
                EXPECT_EQ(game.state, kPlay);
                EXPECT_EQ(game.stage.lives, 3);
                for (const int k : kChord) {
                    r.Press(k);
                }
                r.Press(key_l);
                r.Release(key_l);
            } else if (tick == 4 || tick == 5) {
                EXPECT_EQ(game.stage.lives, 4) << tick;  // one life for one tap
            } else if (tick == 6) {
                r.Stop();
            }
        },
        10);
}

TEST(ProgramReplay, MissingNextStageEndsTheRunOnItsClearScreen) {
    StageDir dir("missing_next", {1});  // no stage 2
    dir.Write("StageData/stage01.dat", "2510" + std::string(256, '1'));
    const int key_l = kVkA + ('L' - 'A');
    const int key_c = kVkA + ('C' - 'A');
    ProgramRun run;
    int clear_at = 0;
    int refused_at = 0;
    int two_lines = 0;
    const std::string lines = BrickfallLines([&] {
        run.Run(
            [&](ProgramRun& r, Game& game, int tick) {
                if (tick == 1) {
                    r.Press(kVkReturn);
                } else if (tick == 2) {
                    ASSERT_EQ(game.state, kServe);
                    r.Release(kVkReturn);
                    r.Press(kVkSpace);
                } else if (tick == 3) {
                    ASSERT_EQ(game.state, kPlay);
                    r.Release(kVkSpace);
                    for (const int k : kChord) {
                        r.Press(k);
                    }
                    r.Press(key_l);  // two lives more: 5
                } else if (tick == 5) {
                    r.Release(key_l);
                    r.Press(key_c);
                } else if (tick == 6) {
                    ASSERT_EQ(game.state, kStageClear);
                    ASSERT_EQ(game.StageNumber, 2);
                    ASSERT_EQ(game.stage.lives, 5);
                    two_lines = CountStatus(r.Host(), true);
                    EXPECT_EQ(CountStatus(r.Host(), true, 425, 445), 0);
                    r.Release(key_c);
                    for (const int k : kChord) {
                        r.Release(k);
                    }
                    r.Press(kVkReturn);  // held as a person holds it: many ticks
                    clear_at = tick;
                } else if (clear_at && tick <= clear_at + 6) {
                    // The run stays where it ended, however long Enter is held: never a new
                    // game behind the player's back.
                    EXPECT_EQ(game.state, kStageClear);
                    EXPECT_EQ(game.StageNumber, 2);
                    EXPECT_EQ(game.stage.lives, 5);
                    EXPECT_EQ(game.refused_file, "StageData\\stage02.dat");
                    // Three lines in the play colour: the file, the run's end, the way out.
                    EXPECT_GT(CountStatus(r.Host(), true), two_lines + 100);
                    EXPECT_GT(CountStatus(r.Host(), true, 425, 445), 100);
                    EXPECT_EQ(CountStatus(r.Host(), false), 0);
                    if (tick == clear_at + 6) {
                        r.Release(kVkReturn);
                        r.Press(kVkSpace);
                        refused_at = tick;
                    }
                } else if (refused_at && tick == refused_at + 1) {
                    // The title still names the file.
                    EXPECT_EQ(game.state, kTitle);
                    EXPECT_EQ(game.refused_file, "StageData\\stage02.dat");
                    EXPECT_GT(CountStatus(r.Host(), false, 412, 424), 100);  // two lines
                    r.Stop();
                }
            },
            50);
    });
    EXPECT_GT(refused_at, 0);
    EXPECT_EQ(lines, "StageData/stage02.dat: not loaded: No such file or directory\n");
}

TEST(ProgramReplay, SecondStartEndsAtOnce) {
    StageDir dir("second");
    {
        // Another copy holds the lock (it may not have made its window yet).
        ProgramRun run;
        const auto other =
            InstanceLock::TryAcquire(std::string(kClassName) + "\n" + std::string(kWindowTitle));
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(run.Run(nullptr, 10), 0);
        EXPECT_EQ(run.Ticks(), 0);
        EXPECT_EQ(run.Host().FrameCount(), 0u);
    }
    // Another copy's window is found.
    ProgramRun run;
    run.Host().AddForeignWindow(std::string(kClassName), std::string(kWindowTitle));
    EXPECT_EQ(run.Run(nullptr, 10), 0);
    EXPECT_EQ(run.Ticks(), 0);
    // With neither, it runs.
    ProgramRun free_run;
    EXPECT_EQ(free_run.Run(nullptr, 3), 0);
    EXPECT_EQ(free_run.Ticks(), 3);
}

}  // namespace
}  // namespace brickfall
