#pragma once
// Everything one run of the program shares between its window thread and its game thread,
// made fresh by each WinMain so that tests start clean.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "game_frame_state.h"
#include "graphics.h"
#include "key_latch.h"
#include "platform/gdi/gdi.h"
#include "platform/window.h"
#include "sound_bank.h"
#include "stage_state.h"
#include "transitions.h"
#include "trig_tables.h"

namespace telvo {

inline constexpr std::int32_t kSceneLoading = 0;
inline constexpr std::int32_t kSceneStageSelect = 101;
inline constexpr std::int32_t kSceneCharacterSelect = 102;
inline constexpr std::int32_t kScenePlay = 103;
inline constexpr std::int32_t kSceneStageClear = 150;
inline constexpr std::int32_t kSceneGameOver = 151;

// Handed to the game thread; nobody changes it once the thread runs.
struct ThreadParams {
    platform::WindowHandle window = nullptr;
    platform::gdi::DcHandle memory_dc = nullptr;
    std::int32_t width = 646;
    std::int32_t height = 512;
    std::int32_t frames_per_second = 60;
};

struct RunState {
    TrigTables trig;
    KeyLatch latch;
    InputBusy input_busy;
    std::atomic<std::int32_t> transition_lock{0};
    // Storing StageSelect publishes the loaded sound bank to the game thread.
    std::atomic<std::int32_t> scene_id{kSceneLoading};
    std::int32_t first_paint_done = 0;

    ThreadParams params;
    // Drawn by the game thread, copied by WM_PAINT: whole pictures only.
    std::mutex memory_picture_guard;
    platform::gdi::BitmapHandle out_bitmap = nullptr;
    platform::gdi::BitmapHandle loading_bitmap = nullptr;

    SoundBank sounds;
    // The game thread's own.
    GameFrameState frame;
    Graphics graphics;
    Transition transition;
    RunTables tables;
    StageState stage;
    std::thread game_thread;
};

// The run of the WinMain in progress, or the last one after it returned.
RunState& CurrentRun();
RunState& StartNewRunState();

// Tests: called by the game thread at the end of every frame.
using FrameHook = std::function<void(RunState& run)>;
void SetFrameHook(FrameHook hook);
void CallFrameHook(RunState& run);

}  // namespace telvo
