#pragma once
// The launch dialog (resource 105): window or full screen, log or not; custom.ini behind it.
#include <cstdint>

#include "platform/dialog.h"

namespace quorvane {

inline constexpr int kIdLaunch = 1065;
inline constexpr int kIdQuit = 1066;
inline constexpr int kIdApply = 1022;
inline constexpr int kIdSaveLog = 1018;
inline constexpr int kIdWindowMode = 1039;
inline constexpr int kIdFullScreen = 1040;

const platform::DialogTemplate& LaunchDialogTemplate();

// The dialog procedure: 0 from the dialog for "launch", -1 for "quit".
std::intptr_t LaunchOptionsDialog(platform::DialogHandle dialog, std::uint32_t message,
                                  platform::WParam wparam, platform::LParam lparam);

// Shows the dialog; 0 to launch, -1 to quit or when it cannot be shown.
int RunLaunchDialog();

}  // namespace quorvane
