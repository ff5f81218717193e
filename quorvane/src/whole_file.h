#pragma once
// The game's text files read whole: maps, records and the score file.
#include <optional>
#include <string>
#include <string_view>

#include "platform/image/image.h"

namespace quorvane {

// The bytes of the file at a game path, or nothing when it cannot be read: missing, a folder,
// no permission or a read error, never an exception. *why (when given) says which.
std::optional<std::string> ReadWholeFile(std::string_view path,
                                         platform::image::LoadFailure* why = nullptr);

}  // namespace quorvane
