#pragma once
// The framework's program entry and application objects.
//
// How a game uses the framework
// -----------------------------
// Entry. The game's main.cpp makes the host current and calls the game's WinMain-like function,
// which hands its application object to RunApplication with the window title:
//
//     int WinMain(platform::InstanceHandle instance) {
//         static tirowan::Game app;   // a framework::GameApplication
//         return framework::RunApplication(instance, "Tirowan", app);
//     }
//
// RunApplication sizes a window with a 640 x 480 client area, centres it, calls app.Create
// (window, instance, 640, 480) and runs MainLoop (16 ms steps, up to five catch-up updates per
// drawn frame, Escape or a closed window ends it). It returns 0 after a normal end, and a
// non-zero status with one line on stderr when the window or the application could not start.
//
// Scene-managed games (tirowan). Derive scenes from framework::Scene (scene.h): override Load
// (call Scene::Load first, then load pictures with Graphics()->GetDevice()), Enter, Update
// (return nonzero to end the program) and Draw (clear, then draw; begin/end/present are done by
// the manager). Switch scenes with ChangeScene(index). Install a framework::SceneFactory
// (scene_factory.h) that builds scenes 0..4 before RunApplication; framework::GameApplication
// then asks the full-screen question, hides the cursor and runs the SceneManager.
//
// Games with their own loop client (virek). Derive from framework::Application directly:
// Create(window, instance, width, height) does the set-up (GraphicsSystem::Init, then
// AskFullScreenAndHideCursor), Update/Draw are called by MainLoop, and GetLoopOptions returns
// {.seed_random = false} so the loop leaves the random generator unseeded. Each Draw then does
// its own begin/clear/end and calls PresentOrReset (graphics_system.h).
//
// Sprites and quads (sprite.h, color_quad.h) are embedded by value. A game with another angle
// convention derives from them and overrides Reset (default angle) and ComputeCorners, calling
// AxisAlignedCorners / RotatedCorners / RotatedCornersDouble (quad_geometry.h) with the angle it
// means; Draw, texture coordinates, colour and render states stay shared.
#include <string_view>

#include "framework/graphics_system.h"
#include "framework/scene_manager.h"
#include "platform/window.h"

namespace framework {

struct LoopOptions {
    // Seed the C library's generator from the millisecond clock when the loop starts.
    bool seed_random = true;
};

// What MainLoop drives.
class LoopClient {
  public:
    virtual ~LoopClient() = default;
    // One 16 ms step; nonzero ends the program (the rest of the pass is skipped, no draw).
    virtual int Update() = 0;
    // One frame.
    virtual int Draw() = 0;
};

// What RunApplication starts.
class Application : public LoopClient {
  public:
    // 0 when the program can run, 1 when it cannot (the graphics system failed).
    virtual int Create(platform::WindowHandle window, platform::InstanceHandle instance, int width,
                       int height) = 0;
    virtual platform::WindowHandle GetWindowHandle() const = 0;
    virtual LoopOptions GetLoopOptions() const { return {}; }
};

// The application object of a scene-managed game: owns the GraphicsSystem and the SceneManager
// (the manager is destroyed first, so scenes release their pictures while the device exists).
class GameApplication : public Application {
  public:
    // GraphicsSystem::Init (1 on failure), the full-screen question, the cursor hidden once,
    // SceneManager::Init. Returns 0.
    int Create(platform::WindowHandle window, platform::InstanceHandle instance, int width,
               int height) override;
    // 1 when the current scene asked to end the program, else 0.
    int Update() override;
    // Draws one frame through the SceneManager; returns 0.
    int Draw() override;
    platform::WindowHandle GetWindowHandle() const override;

    GraphicsSystem& Graphics() { return graphics_; }
    SceneManager& Scenes() { return scenes_; }

  private:
    GraphicsSystem graphics_;
    SceneManager scenes_;
};

inline constexpr std::string_view kFullScreenQuestion = "フルスクリーンで起動しますか？";
inline constexpr std::string_view kFullScreenCaption = "質問";

// Asks "フルスクリーンで起動しますか？" / "質問" (Yes, No) over the graphics system's window,
// switches to full screen on Yes, and hides the mouse cursor once.
void AskFullScreenAndHideCursor(GraphicsSystem& graphics);

// The program entry shared by the framework games: window, app.Create, MainLoop.
// Returns 0 after a normal end; 1 (with one line on stderr) when the window could not be
// created or app.Create failed.
int RunApplication(platform::InstanceHandle instance, std::string_view title, Application& app);

}  // namespace framework
