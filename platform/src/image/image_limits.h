#pragma once
// Size checks shared by the decoders.
#include <cstdint>

#include "platform/image/image.h"

namespace platform::image {

// True when a picture of w × h may be allocated. Refusing a positive size over the limits is
// remembered for this thread until TakeSizeRefusal, so a loader can say why a file failed.
bool DimensionsAllowed(std::int64_t w, std::int64_t h);
bool TakeSizeRefusal();

// Allocates out's pixel buffer for w × h (already checked) and sets the size fields.
void PrepareImage(int w, int h, Image* out);

// For decoders that produce rows in order: reserves room for w × h without touching it and sets
// the size fields; AddRow appends one zeroed row and returns it. A file that fails part-way has
// only touched the rows before the failure.
void ReserveImage(int w, int h, Image* out);
std::uint32_t* AddRow(Image* out);

}  // namespace platform::image
