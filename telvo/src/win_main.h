#pragma once
// The window thread: the window, the key poll on a 33 ms timer, the memory picture it shows on
// paint, and the first paint that loads the sounds and leaves the loading picture.
#include <string_view>

#include "platform/message.h"
#include "platform/window.h"
#include "run_state.h"

namespace telvo {

inline constexpr std::string_view kClassName = "Sample_MainWindow";
inline constexpr std::string_view kWindowTitle = "Telvo";
inline constexpr int kWindowWidth = 646;
inline constexpr int kWindowHeight = 512;
inline constexpr std::uint32_t kKeyPollMs = 33;

int WinMain(platform::InstanceHandle instance);
platform::LResult MainWindowProc(platform::WindowHandle window, std::uint32_t message,
                                 platform::WParam wparam, platform::LParam lparam);

enum class KeyPoll { kSkipped, kFailed, kPolled };
// One tick of the key poll: nothing while the game thread holds InputBusy or TransitionLock is
// set; Escape posts the quit message; the latches follow the keys.
KeyPoll PollKeys(RunState& run, platform::WindowHandle window);

}  // namespace telvo
