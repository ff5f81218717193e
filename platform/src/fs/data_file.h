#pragma once
// The reader's open-and-inspect step, for callers that must know how a read would go without
// reading.
#include <cstddef>
#include <string_view>

#include "platform/fs.h"

namespace platform {

// The file at path as ReadDataFile would find it, no byte read: kRead when it would be read.
FileRead InspectDataFile(std::string_view path, std::size_t max_bytes);

}  // namespace platform
