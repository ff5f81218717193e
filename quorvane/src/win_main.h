#pragma once
// The program's entry.
#include "platform/window.h"

namespace quorvane {

int WinMain(platform::InstanceHandle instance);

}  // namespace quorvane
