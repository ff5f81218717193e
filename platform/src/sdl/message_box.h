#pragma once
// A modal message box drawn in its own small window with the text service, so that Japanese
// texts are legible whatever the desktop provides.
#include <cstdint>
#include <functional>
#include <string_view>

struct SDL_Window;

namespace platform::sdl {

// type: kMb* button and icon bits (platform/message_box.h). Returns kIdOk / kIdYes / kIdNo ...
// Blocks until the user answers; closing the box answers No (Yes/No) or OK. Returns 0 when no
// box can be shown (no display). Call it on the thread that runs SDL's video.
// owner_gone, when given, is asked while the box is up: once true the box closes as its close
// box would.
int ShowMessageBox(SDL_Window* owner, std::string_view text, std::string_view caption,
                   std::uint32_t type, const std::function<bool()>& owner_gone = {});

}  // namespace platform::sdl
