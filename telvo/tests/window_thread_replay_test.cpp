// The real program on the headless host: window thread and game thread in lockstep.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game_thread.h"
#include "platform/fs.h"
#include "platform/gdi/gdi.h"
#include "platform/image/image.h"
#include "platform/keys.h"
#include "platform/window.h"
#include "program_harness.h"
#include "win_main.h"

namespace telvo {
namespace {

namespace gdi = platform::gdi;
using testing::MemoryPixel;
using testing::ProgramRun;
using testing::ScratchDir;

// A pixel of a picture file, as 0x00BBGGRR.
std::uint32_t FilePixel(const char* file, int x, int y) {
    // The picture is selected into a fresh compatible DC to read the pixel; the DC is deleted
    // before the bitmap, so the bitmap is no longer selected when it goes.
    const auto bitmap =
        gdi::LoadImage(nullptr, file, gdi::kImageBitmap, 0, 0, gdi::kLrLoadFromFile);
    const gdi::DcHandle dc = gdi::CreateCompatibleDC(nullptr);
    gdi::SelectObject(dc, bitmap);
    const std::uint32_t pixel = gdi::GetPixel(dc, x, y);
    gdi::DeleteDC(dc);
    gdi::DeleteObject(bitmap);
    return pixel;
}

// The window's client size is read on frame 5. Sounds count as loaded only if they are there once
// the stage select has been reached within 30 frames.
TEST(WindowThread, FirstPaintLoadsSoundsAndLeavesLoading) {
    ProgramRun run;
    std::int32_t scene_at_end = -1;
    bool sounds_loaded = false;
    platform::Rect client;
    const int result = run.Run(
        [&](ProgramRun&, RunState& state, std::uint64_t frame) {
            if (frame == 5) {
                platform::GetClientRect(state.params.window, &client);
            }
            scene_at_end = state.scene_id.load();
            if (scene_at_end == kSceneStageSelect) {
                sounds_loaded = state.sounds.HasSegment(SoundId::MenuMove) &&
                                state.sounds.HasSegment(SoundId::Spear);
            }
        },
        30);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(scene_at_end, kSceneStageSelect);
    EXPECT_TRUE(sounds_loaded);
    EXPECT_EQ(client.right, 640);  // the 646 x 512 window
    EXPECT_EQ(client.bottom, 480);
    EXPECT_EQ(run.Host().FrameCount() > 0, true);  // the first paint showed the memory picture
}

TEST(LoadingScene, MemoryPictureShowsTheLoadingPictures) {
    const std::uint32_t loading_pixel = FilePixel("loading.bmp", 320, 200);
    const std::uint32_t out_pixel = FilePixel("out.bmp", 1, 0);
    // The two pictures must differ at these points, or the cases could not tell which picture was
    // drawn.
    ASSERT_NE(loading_pixel, out_pixel);
    std::vector<std::uint8_t> out_bytes;
    ASSERT_TRUE(platform::ReadDataFile("out.bmp", platform::kPictureFileMaxBytes, &out_bytes).ok());
    // Writing only these 40 bytes back as out.bmp gives the damaged_out case a cut-off file.
    out_bytes.resize(40);  // the file header and part of the bitmap header
    struct Case {
        const char* name;
        std::vector<std::string> files;
        bool damaged_out;
        std::uint32_t want;
        std::vector<std::string> lines;  // what stderr says, one line per file not loaded
    };
    // Each case lists the files present, the expected pixel at 320, 200 and the stderr lines. The
    // loading picture wins when present, out.bmp otherwise, and black when neither loads.
    const Case cases[] = {
        {"both", {"out.bmp", "loading.bmp"}, false, loading_pixel, {}},
        {"no_loading",
         {"out.bmp"},
         false,
         out_pixel,
         {"loading.bmp: not loaded: No such file or directory\n"}},
        {"neither",
         {},
         false,
         0x000000,
         {"out.bmp: not loaded: No such file or directory\n",
          "loading.bmp: not loaded: No such file or directory\n"}},
        {"damaged_out",
         {"loading.bmp"},
         true,
         loading_pixel,
         {"out.bmp: not loaded: damaged or unsupported picture data\n"}},
    };
    for (const Case& c : cases) {
        ScratchDir dir(std::string("pictures_") + c.name, c.files);
        if (c.damaged_out) {
            ASSERT_TRUE(platform::image::WriteFileBytes("out.bmp", out_bytes));
        }
        RunState state;
        // A memory DC with a 646 x 512 bitmap, the window's size, stands in the place the program
        // draws its memory picture.
        state.params.memory_dc = gdi::CreateCompatibleDC(nullptr);
        const auto memory_bitmap = gdi::CreateCompatibleBitmap(state.params.memory_dc, 646, 512);
        gdi::SelectObject(state.params.memory_dc, memory_bitmap);
        ::testing::internal::CaptureStderr();
        for (const auto& [file, slot] : {std::pair{"out.bmp", &state.out_bitmap},
                                         std::pair{"loading.bmp", &state.loading_bitmap}}) {
            *slot = gdi::LoadImage(nullptr, file, gdi::kImageBitmap, 0, 0, gdi::kLrLoadFromFile);
        }
        const std::string err = ::testing::internal::GetCapturedStderr();
        // The line count must match exactly, and each expected message must appear somewhere in
        // err.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), std::ssize(c.lines)) << err;
        for (const std::string& line : c.lines) {
            EXPECT_NE(err.find(line), std::string::npos) << c.name << ": " << err;
        }
        const gdi::DcHandle own_dc = gdi::CreateCompatibleDC(nullptr);
        // DrawLoadingScene gets its own scratch DC; the results are read from the memory picture.
        DrawLoadingScene(state, own_dc);
        EXPECT_EQ(MemoryPixel(state, 320, 200), c.want) << c.name;
        EXPECT_EQ(MemoryPixel(state, 640, 480), 0x000000u) << c.name;  // outside the 640 x 480
        // Both DCs are deleted before the memory bitmap, which stays selected into the memory DC
        // until then.
        gdi::DeleteDC(own_dc);
        gdi::DeleteDC(state.params.memory_dc);
        gdi::DeleteObject(memory_bitmap);
    }
}

TEST(WindowThread, FrameRateTextOnceAVirtualSecond) {
    ProgramRun run;
    std::vector<std::string> texts;
    std::vector<std::uint64_t> frames_between;
    std::uint64_t last_print_frame = 0;
    std::set<std::uint32_t> text_pixels;
    run.Run(
        [&](ProgramRun&, RunState& state, std::uint64_t frame) {
            // frames_between counts frames since the last print. Example: a first print seen at
            // frame 62 gives 62 - 1 - 0 = 61, so its text must read FPS=061.
            if (frame > 1 && state.frame.frame_in_second == 1) {  // printed this frame
                texts.push_back(state.frame.fps_text);
                frames_between.push_back(frame - 1 - last_print_frame);
                last_print_frame = frame - 1;
            }
            if (frame == 200) {
                // Row 16, x from 560 to 639, is sampled on frame 200; more than one colour there
                // means the text was drawn.
                for (int x = 560; x < 640; ++x) {
                    text_pixels.insert(MemoryPixel(state, x, 16));
                }
            }
        },
        200);
    // Frames at 0, 16, 33 ... ms: the print at 1000 ms counts the frames of the second before.
    ASSERT_GE(texts.size(), 2u);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        char want[32];
        // %03d pads the count to three digits, as in FPS=060.
        std::snprintf(want, sizeof want, "FPS=%03d", static_cast<int>(frames_between[i]));
        EXPECT_EQ(texts[i], want) << i;
        EXPECT_GE(frames_between[i], 60u);
        EXPECT_LE(frames_between[i], 61u);
    }
    EXPECT_GT(text_pixels.size(), 1u);  // the text is drawn over the loading picture
}

TEST(WindowThread, HeldKeyIsOnePressAndATapBetweenTicksIsUnseen) {
    ProgramRun run;
    int presses_taken = 0;
    std::int32_t z_after_tap = -1;
    run.Run(
        [&](ProgramRun& r, RunState& state, std::uint64_t frame) {
            {
                // The latch is taken under input_busy; presses_taken adds up every Take over the
                // whole run.
                std::lock_guard busy(state.input_busy);
                presses_taken += state.latch.Take(kLatchZ) ? 1 : 0;
            }
            if (frame == 10) {
                // A single press is expected over the 180 frames held, however many ticks read the
                // key in between.
                r.Press('Z');  // held for three seconds
            } else if (frame == 190) {
                r.Release('Z');
            } else if (frame == 200) {
                // Pressed and released within one frame, the key is never down when the keyboard
                // is read, so the latch at frame 230 must still be 0.
                r.Press('Z');  // down and up before the next tick reads the keyboard
                r.Release('Z');
            } else if (frame == 230) {
                z_after_tap = state.latch.Get(kLatchZ);
            }
        },
        240);
    EXPECT_EQ(presses_taken, 1);
    EXPECT_EQ(z_after_tap, 0);
}

TEST(WindowThread, NoPollWhileTheGameReadsLatches) {
    ProgramRun run;
    std::unique_lock<std::mutex> held;
    std::int32_t while_busy = -1;
    std::int32_t after = -1;
    run.Run(
        [&](ProgramRun& r, RunState& state, std::uint64_t frame) {
            if (frame == 5) {
                state.scene_id = 104;  // no scene: the lock is left to this hook
                // The hook holds input_busy from frame 5 to frame 30, and Up is pressed while the
                // lock is held.
                held = std::unique_lock(state.input_busy);
                r.Press(platform::kVkUp);
            } else if (frame == 30) {
                // Up is still 0 after 25 frames held down, so no poll went through while the lock
                // was held.
                while_busy = state.latch.Get(kLatchUp);
                held.unlock();
            } else if (frame == 40) {
                // Once the lock is released at frame 30, a poll by frame 40 has set the Up latch.
                after = state.latch.Get(kLatchUp);
            }
        },
        45);
    EXPECT_EQ(while_busy, 0);
    EXPECT_EQ(after, 1);
}

TEST(WindowThread, EscapeWaitsForTheTransitionLock) {
    ProgramRun run;
    const int result = run.Run(
        [&](ProgramRun& r, RunState& state, std::uint64_t frame) {
            if (frame == 10) {
                // Escape is pressed with the transition lock set; the run must go on until frame
                // 100 clears it.
                state.transition_lock = 1;
                r.Press(platform::kVkEscape);
            } else if (frame == 100) {
                state.transition_lock = 0;
            }
        },
        1000);
    EXPECT_EQ(result, 0);
    // Quit on one of the first ticks after the lock is cleared (ticks are two frames apart).
    EXPECT_GT(run.Frames(), 100u);
    EXPECT_LE(run.Frames(), 104u);
}

}  // namespace
}  // namespace telvo
