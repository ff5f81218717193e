#pragma once
// The separating-axis test for two oriented boxes.
#include "bounding_box.h"

namespace veldris {

// Worked in A's frame: A's three faces, B's three faces, then the nine edge pairs, in that
// order. Separated only when |L·T| > ra + rb, so boxes that touch overlap. A missing box
// overlaps nothing.
bool BoxesOverlap(const BoundingBox* a, const BoundingBox* b);

// The number (1 to 15, in the order above) of the first axis that separates the boxes; 0 when
// none does.
int FirstSeparatingAxis(const BoundingBox& a, const BoundingBox& b);

}  // namespace veldris
