#pragma once
// The loaders' side of the read-ahead (platform/read_ahead.h): results keyed by the file bytes.
#include <cstdint>
#include <span>

#include "platform/audio/sound.h"
#include "platform/image/image.h"

namespace platform::read_ahead {

// True with the result decoded ahead from exactly these bytes; false when there is none.
bool TakePicture(std::span<const std::uint8_t> file, image::Image* out);
bool TakeSound(std::span<const std::uint8_t> file, audio::SoundPtr* out);

}  // namespace platform::read_ahead
