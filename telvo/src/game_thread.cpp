#include "game_thread.h"

#include <cstdio>

#include "platform/clock.h"

namespace telvo {

namespace gdi = platform::gdi;

std::uint32_t FrameTargetMs(std::uint32_t frame_in_second, int frames_per_second) {
    return static_cast<std::uint32_t>(static_cast<double>(frame_in_second) * 1000.0 /
                                      static_cast<double>(frames_per_second));
}

void DrawLoadingScene(RunState& run, gdi::DcHandle own_dc) {
    const gdi::DcHandle memory = run.params.memory_dc;
    std::lock_guard guard(run.memory_picture_guard);
    if (run.out_bitmap != nullptr) {
        gdi::SelectObject(own_dc, run.out_bitmap);
        gdi::StretchBlt(memory, 0, 0, 640, 480, own_dc, 1, 0, 1, 1, gdi::kSrcCopy);
    }
    if (run.loading_bitmap != nullptr) {
        gdi::SelectObject(own_dc, run.loading_bitmap);
        gdi::BitBlt(memory, 0, 0, 640, 480, own_dc, 0, 0, gdi::kSrcCopy);
    }
}

namespace {

void RunScene(RunState& run, std::int32_t scene, gdi::DcHandle own_dc) {
    switch (scene) {
        case kSceneLoading:
            DrawLoadingScene(run, own_dc);
            break;
        default:
            break;
    }
}

void WriteFrameRate(RunState& run) {
    char text[256];
    std::snprintf(text, sizeof text, "FPS=%03d", static_cast<int>(run.frame.frame_in_second));
    run.frame.fps_text = text;
    std::lock_guard guard(run.memory_picture_guard);
    gdi::TextOut(run.params.memory_dc, 560, 10, text);
}

}  // namespace

int GameThreadProc(RunState& run) {
    const ThreadParams& params = run.params;
    GameFrameState& frame = run.frame;
    const gdi::DcHandle own_dc = gdi::CreateCompatibleDC(nullptr);
    frame.second_start = platform::GetTime();
    while (platform::IsWindow(params.window)) {
        frame.frame_time = platform::GetTime();
        const std::uint32_t elapsed = frame.frame_time - frame.second_start;
        const std::uint32_t target = FrameTargetMs(frame.frame_in_second, params.frames_per_second);

        // Acquire: a scene past Loading sees the sound bank the window thread loaded.
        RunScene(run, run.scene_id.load(std::memory_order_acquire), own_dc);

        if (target > elapsed) {
            platform::Sleep(target - elapsed);
        }
        if (elapsed >= 1000) {
            WriteFrameRate(run);
            frame.second_start = frame.frame_time;
            frame.frame_in_second = 0;
        }
        ++frame.frame_in_second;
        ++frame.frames_run;
        CallFrameHook(run);
    }
    gdi::DeleteDC(own_dc);
    return 1;
}

}  // namespace telvo
