/*
 * Fills one pre-transformed screen vertex with position, reciprocal w, colour and texture
 * coordinates, and returns the pointer it was given.
 */
#include "framework/screen_vertex.h"

namespace framework {

ScreenVertex* MakeScreenVertex(ScreenVertex* out, float x, float y, float z, float rhw, float u,
                               float v, std::uint32_t color) {
    out->x = x;
    out->y = y;
    out->z = z;
    out->rhw = rhw;
    out->color = color;
    out->u = u;
    out->v = v;
    return out;
}

}  // namespace framework
