/*
 * Runs the game thread's frame loop until the window is gone or no device can be made. Each pass
 * clears the device, reads the scene with acquire ordering and creates the device on the first
 * pass past Loading. It then runs the scene and the description panel and sleeps until the frame's
 * due time. Next it handles the transition (pending action, fade start, fade drawing) and
 * presents. Timing restarts at each second, when the frame count is written as the FPS text.
 */
#include "game_thread.h"

#include <cstdio>

#include "description_panel.h"
#include "platform/clock.h"
#include "platform/message.h"
#include "platform/text/draw.h"
#include "play_scene.h"
#include "select_scenes.h"

namespace telvo {

namespace gdi = platform::gdi;

std::uint32_t FrameTargetMs(std::uint32_t frame_in_second, int frames_per_second) {
    // At 60 frames per second, frame 7 is due at 7000 / 60 = 116.67, which truncates to 116 ms
    // after the second's start.
    return static_cast<std::uint32_t>(static_cast<double>(frame_in_second) * 1000.0 /
                                      static_cast<double>(frames_per_second));
}

void DrawLoadingScene(RunState& run, gdi::DcHandle own_dc) {
    const gdi::DcHandle memory = run.params.memory_dc;
    std::lock_guard guard(run.memory_picture_guard);
    if (run.out_bitmap != nullptr) {
        gdi::SelectObject(own_dc, run.out_bitmap);
        // A 1-by-1 source stretched over 640 by 480 fills the memory picture with the colour of
        // the out bitmap's pixel at (1, 0); the loading picture is then copied over it.
        gdi::StretchBlt(memory, 0, 0, 640, 480, own_dc, 1, 0, 1, 1, gdi::kSrcCopy);
    }
    if (run.loading_bitmap != nullptr) {
        gdi::SelectObject(own_dc, run.loading_bitmap);
        gdi::BitBlt(memory, 0, 0, 640, 480, own_dc, 0, 0, gdi::kSrcCopy);
    }
}

namespace {

// StageClear and GameOver: the text, and Z back to the stage select. Only Z is advanced.
void RunEndScene(RunState& run, std::string_view text) {
    run.graphics.DrawText24(text, 166, 120, 167, 23, platform::text::kDtNoClip, kOpaqueWhite);
    // Marking the latch handled stops the same press from resetting the run again on later frames.
    std::lock_guard busy(run.input_busy);
    if (run.latch.Get(kLatchZ) == kLatchPressed) {
        ResetRunTables(run);
        run.scene_id = kSceneStageSelect;
        run.latch.Set(kLatchZ, kLatchHandled);
    }
}

void RunScene(RunState& run, std::int32_t scene, gdi::DcHandle own_dc) {
    switch (scene) {
        case kSceneLoading:
            DrawLoadingScene(run, own_dc);
            break;
        case kSceneStageSelect:
            RunStageSelect(run);
            break;
        case kSceneCharacterSelect:
            RunCharacterSelect(run);
            break;
        case kScenePlay:
            RunPlayScene(run);
            break;
        case kSceneStageClear:
            RunEndScene(run, "ステージクリア");
            break;
        case kSceneGameOver:
            RunEndScene(run, "ゲームオーバー");
            break;
        default:
            break;
    }
}

void WriteFrameRate(RunState& run) {
    char text[256];
    // At this point frame_in_second holds the frames counted in the second now closing, so the
    // text shows the rate actually reached.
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
        // The subtraction is unsigned, so elapsed stays right across a wrap of the 32-bit clock.
        const std::uint32_t elapsed = frame.frame_time - frame.second_start;
        const std::uint32_t target = FrameTargetMs(frame.frame_in_second, params.frames_per_second);

        Graphics& graphics = run.graphics;
        if (graphics.DeviceExists()) {
            graphics.Device()->Clear(0, nullptr, platform::gfx::kClearTarget, 0xFF000000, 0.0f, 0);
        }
        // Acquire: a scene past Loading sees the sound bank the window thread loaded.
        const std::int32_t scene = run.scene_id.load(std::memory_order_acquire);
        if (scene != kSceneLoading) {
            if (!graphics.DeviceExists() && !graphics.CreateDeviceAndAssets(params.window)) {
                // No device after every fallback: close the window rather than draw on nothing.
                platform::PostMessage(params.window, platform::kWmClose, 0, 0);
                break;
            }
            graphics.Device()->BeginScene();
        }
        RunScene(run, scene, own_dc);
        DrawDescriptionPanel(run);

        // A frame running late skips the sleep and runs at once.
        if (target > elapsed) {
            platform::Sleep(target - elapsed);
        }
        Transition& transition = run.transition;
        if (transition.fade_state == kFadeDone) {
            RunPendingAction(run);
        }
        StartRequestedFade(transition);
        if (graphics.DeviceExists()) {
            if (transition.fade_state == kFading) {
                DrawAndAdvanceFade(run);
            }
            graphics.Device()->EndScene();
            graphics.Device()->Present(nullptr, nullptr, nullptr, nullptr);
        }
        RunDelayTimer(transition, frame.frame_time);
        // The frame that closes a second becomes frame 0 of the next, with its time as the new
        // start; the increment below makes the following frame number 1.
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
