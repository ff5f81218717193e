#pragma once
// Writes a 32-bit frame as an 8-bit RGB PNG (alpha dropped, as the screen shows it).
#include <string>

#include "platform/frame.h"

namespace platform::headless {

bool WritePng(const std::string& path, const FrameView& frame);

}  // namespace platform::headless
