#pragma once
// The program: a single-instance window whose procedure runs the game on a 25 ms timer.
#include <functional>
#include <span>
#include <string_view>

#include "game.h"
#include "platform/message.h"
#include "platform/resources.h"
#include "platform/window.h"

namespace brickfall {

inline constexpr std::string_view kClassName = "KEVO";
inline constexpr std::string_view kWindowTitle = "Brickfall for \"Vandorix\" in Q-Lum 58th";
inline constexpr std::uint32_t kTickMs = 25;

// The pictures, icons and cursor built into the program.
std::span<const platform::Resource> EmbeddedResources();

int WinMain(platform::InstanceHandle instance);
int RunMessageLoop();
platform::LResult GameWindowProc(platform::WindowHandle window, std::uint32_t message,
                                 platform::WParam wparam, platform::LParam lparam);

// The game the window runs (reset at window creation).
Game& TheGame();
// Tests: called after every timer tick, once its repaint is done.
void SetTickHook(std::function<void(Game&)> hook);

}  // namespace brickfall
