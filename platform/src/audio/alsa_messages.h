#pragma once
// alsa-lib writes its own lines to stderr whenever a device cannot be opened (eight of them on a
// machine without a sound card), before SDL reports the failure to us.

namespace platform::audio::sdl {

// Hands alsa-lib's messages to a handler that drops them, so that a missing device is told in
// our one line only. Process-wide and lasting; does nothing where alsa-lib is not installed.
void SilenceAlsaMessages();

}  // namespace platform::audio::sdl
