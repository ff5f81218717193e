#pragma once
// Whole stages on the headless host: a driver that runs the real scene, one update and one draw
// per frame, 17 virtual ms apart, with every key and mouse move going through the host's input
// queue, steered in Play by a recorded mouse path or a pilot.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game_engine.h"
#include "mouse_path.h"
#include "platform/headless_host.h"
#include "platform/window.h"
#include "time_attack_scene.h"

namespace quorvane::testing {

// A visible 640 x 480 popup window of a class of its own (registered here) on the current host.
platform::WindowHandle OpenGameWindow(const char* class_name);
// One frame of the scene: the queue read, the clock 17 ms on, one update, one draw. The
// update's result.
int SceneFrame(platform::HeadlessHost& host, TimeAttackScene& scene);

// Copies the pictures (image/) and maps (map/) of a run directory.
void CopyRunFiles(const std::filesystem::path& from, const std::filesystem::path& to);
// The path file of a stage in the source tree's test data.
std::string MousePathFile(int stage);

// The scene on a headless host in the current working directory (pictures in image/, maps in
// map/). Construct it only after the directory is in place; records are read from there.
class SceneDriver {
  public:
    SceneDriver();
    ~SceneDriver();
    SceneDriver(const SceneDriver&) = delete;
    SceneDriver& operator=(const SceneDriver&) = delete;

    // Reads the queue, advances the clock 17 ms, one update, one draw. The update's result.
    int Frame();
    // Frames while the phase stays (at most limit); how many ran.
    int FramesWhile(ScenePhase phase, int limit = 5000);
    // A key held for one frame, as a person's short press.
    int Press(int virtual_key);
    // Opening (Enter held until it leaves) to the menu, its fade-in, then the run side or the
    // practice side on stage choice (1 to 10), confirmed with Enter: ends in the first stage's
    // intro.
    bool StartRun(int practice_stage = 0);
    // From the stage intro through the countdown and Play until the stage result shows; steer
    // gives the motion before every Play frame. The number of Play frames until the ball was
    // finished (0 when the result did not come within limit frames).
    using Steer = std::function<MouseStep(const TimeAttackScene&)>;
    int PlayStage(const Steer& steer, int limit = 3000);
    // Stage result to the next stage's intro (or to the final pages): Enter and the fade.
    void LeaveStageResult();

    platform::HeadlessHost host;
    platform::WindowHandle window = nullptr;
    std::unique_ptr<GameEngine> engine;
    TimeAttackScene scene;
};

// Steering that replays a recorded path, then holds still.
SceneDriver::Steer Replay(const MousePath& path);

}  // namespace quorvane::testing
