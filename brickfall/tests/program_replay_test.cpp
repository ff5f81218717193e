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
// Status-line pixels that are clearly red, or clearly cyan.
int CountStatus(const HeadlessHost& host, bool cyan) {
    const HeadlessHost::CapturedFrame f = host.LastFrame();
    int n = 0;
    for (int y = 400; y < 445; ++y) {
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

TEST(ProgramReplay, RefusedStageFileKeepsTheTitleAndNamesIt) {
    StageDir dir("refused", {1});  // no stage 3, no stage 2
    dir.Write("StageData/stage01.dat", "2510" + std::string(256, '1'));
    ProgramRun run;
    int red_one_line = 0;
    const int chord_3[] = {kVkControl, kVkShift, kVkMenu, kVk0 + 3};
    const int chord_c[] = {kVkControl, kVkShift, kVkMenu, kVkA + ('C' - 'A')};
    ::testing::internal::CaptureStderr();
    run.Run(
        [&](ProgramRun& r, Game& game, int tick) {
            switch (tick) {
                case 1:
                    red_one_line = CountStatus(r.Host(), false);
                    for (const int k : chord_3) {
                        r.Press(k);
                    }
                    break;
                case 2:
                case 3:  // still held: asked again, still refused
                    EXPECT_EQ(game.state, kTitle);
                    EXPECT_EQ(game.refused_file, "StageData\\stage03.dat");
                    // Two red lines now: the refusal above the title's line.
                    EXPECT_GT(CountStatus(r.Host(), false), red_one_line + 100);
                    if (tick == 3) {
                        for (const int k : chord_3) {
                            r.Release(k);
                        }
                        r.Press(kVkReturn);
                    }
                    break;
                case 4:
                    EXPECT_EQ(game.state, kServe);  // stage 1 is there
                    EXPECT_TRUE(game.refused_file.empty());
                    r.Release(kVkReturn);
                    game.state = kPlay;
                    for (const int k : chord_c) {
                        r.Press(k);
                    }
                    break;
                case 5:
                    EXPECT_EQ(game.state, kStageClear);
                    EXPECT_EQ(game.StageNumber, 2);
                    for (const int k : chord_c) {
                        r.Release(k);
                    }
                    r.Press(kVkReturn);
                    break;
                case 6:
                    // The next stage cannot be read: back on the title, never a frozen serve.
                    EXPECT_EQ(game.state, kTitle);
                    EXPECT_EQ(game.refused_file, "StageData\\stage02.dat");
                    r.Stop();
                    break;
                default:
                    break;
            }
        },
        50);
    // One line per refusal, however long the keys are held.
    std::string lines;
    std::istringstream err(::testing::internal::GetCapturedStderr());
    for (std::string line; std::getline(err, line);) {
        if (line.rfind("brickfall:", 0) == 0) {
            lines += line + "\n";
        }
    }
    EXPECT_EQ(lines,
              "brickfall: cannot read StageData\\stage03.dat\n"
              "brickfall: cannot read StageData\\stage02.dat\n");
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
