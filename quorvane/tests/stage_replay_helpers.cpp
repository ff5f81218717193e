/*
 * Implements the replay driver and its helpers. The constructor points the platform layer at the
 * driver's own headless host, opens a window, starts the engine on it and initializes the scene,
 * and the destructor undoes these steps in reverse. Every step is built from Frame, which drains
 * queued messages, moves the virtual clock, then runs one update and one draw. StartRun, PlayStage
 * and LeaveStageResult chain frames and key presses to walk the scene's phases, and a steering
 * closure is asked for motion only in Play frames before the ball finishes.
 */
#include "launch_settings.h"
#include "platform/keys.h"
#include "platform/message.h"
#include "stage_replay.h"

namespace quorvane::testing {

void CopyRunFiles(const std::filesystem::path& from, const std::filesystem::path& to) {
    for (const char* sub : {"image", "map"}) {
        std::filesystem::copy(from / sub, to / sub, std::filesystem::copy_options::recursive);
    }
}

std::string MousePathFile(int stage) {
    return std::string(GAME_SOURCE_DIR) + "/tests/data/mouse_paths/stage" + std::to_string(stage) +
           ".txt";
}

platform::WindowHandle OpenGameWindow(const char* class_name) {
    platform::WindowClass wc;
    wc.procedure = platform::DefWindowProc;
    wc.class_name = class_name;
    platform::RegisterClassEx(wc);
    return platform::CreateWindowEx(0, class_name, "Quorvane",
                                    platform::kWsPopup | platform::kWsVisible, 0, 0, 640, 480,
                                    nullptr, nullptr);
}

int SceneFrame(platform::HeadlessHost& host, TimeAttackScene& scene) {
    platform::Message msg{};
    while (platform::PeekMessage(&msg, nullptr, 0, 0, platform::kPmRemove)) {
        platform::DispatchMessage(&msg);
    }
    host.AdvanceTime(16);  // with the 1 ms of the empty peek: 17 ms a frame
    const int result = scene.Update();
    scene.Draw();
    return result;
}

// Order matters: the host must be current before the window and engine are created on it, and the
// scene's Init needs the finished engine.
SceneDriver::SceneDriver() {
    platform::SetCurrentHost(&host);
    window = OpenGameWindow("QuorvaneReplay");
    engine = std::make_unique<GameEngine>();
    engine->InitDirect3D(window, 0, 640, 480, LaunchSettings{});
    scene.Init(engine.get());
}

// The engine, built on the window, goes first, and the host is detached last because the other
// calls still go through it.
SceneDriver::~SceneDriver() {
    engine.reset();
    platform::DestroyWindow(window);
    platform::UnregisterClass("QuorvaneReplay");
    platform::SetCurrentHost(nullptr);
}

int SceneDriver::Frame() {
    return SceneFrame(host, scene);
}

int SceneDriver::FramesWhile(ScenePhase phase, int limit) {
    int n = 0;
    while (scene.Phase() == phase && n < limit) {
        Frame();
        ++n;
    }
    return n;
}

int SceneDriver::Press(int virtual_key) {
    host.PushKey(virtual_key, true);
    const int result = Frame();
    host.PushKey(virtual_key, false);
    return result;
}

// Enter stays held through every opening frame because the opening only ends while it is held.
// Returns false if the opening does not reach the menu.
bool SceneDriver::StartRun(int practice_stage) {
    host.PushKey(platform::kVkReturn, true);
    FramesWhile(ScenePhase::kOpening);
    host.PushKey(platform::kVkReturn, false);
    if (scene.Phase() != ScenePhase::kMenu) {
        return false;
    }
    for (int i = 0; i < 110; ++i) {
        Frame();  // the menu fades in
    }
    if (practice_stage > 0) {
        Press(platform::kVkRight);
        for (int i = 0; i < 20; ++i) {
            Frame();  // the panel turns
        }
        // Stage n takes n - 1 Up presses, so stage 3 gets two.
        for (int i = 1; i < practice_stage; ++i) {
            Press(platform::kVkUp);
            Frame();  // released for a frame, so the next one is a new press
        }
    }
    Press(platform::kVkReturn);
    FramesWhile(ScenePhase::kMenu);
    Frame();
    return scene.Phase() == ScenePhase::kStageIntro;
}

int SceneDriver::PlayStage(const Steer& steer, int limit) {
    int play_frames = 0;
    int finished_after = 0;
    for (int n = 0; n < limit && scene.Phase() != ScenePhase::kStageResult; ++n) {
        if (scene.Phase() == ScenePhase::kPlay && scene.Ball().finished == 0) {
            const MouseStep step = steer(scene);
            // The motion is given relative to the centre of the 640 x 480 window.
            host.PushMouseMove(320 + step.dx, 240 + step.dy);
            ++play_frames;
        }
        Frame();
        // Only steered frames are counted, so a ball that finishes in the update of its fifth
        // steered frame yields 5.
        if (finished_after == 0 && scene.Ball().finished != 0) {
            finished_after = play_frames;
        }
    }
    return scene.Phase() == ScenePhase::kStageResult ? finished_after : 0;
}

void SceneDriver::LeaveStageResult() {
    Press(platform::kVkReturn);
    FramesWhile(ScenePhase::kFadeOut);
    Frame();
}

SceneDriver::Steer Replay(const MousePath& path) {
    // The counter is shared, so copies of the returned function advance the same position.
    auto next = std::make_shared<std::size_t>(0);
    return [path, next](const TimeAttackScene&) {
        return *next < path.size() ? path[(*next)++] : MouseStep{};
    };
}

}  // namespace quorvane::testing
