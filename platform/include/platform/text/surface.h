#pragma once
// The plain pixel and rectangle types the text service draws with.
#include <cstdint>

namespace platform::text {

// 32-bit pixels, 0xAARRGGBB as a uint32_t, rows top-down. pitch counts pixels, not bytes, and
// is at least width; a surface without pixels is not drawn on.
struct Surface {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
    // false: the alpha byte is ignored and kept (X8R8G8B8 targets, GDI bitmaps, back buffers).
    // true: glyphs are composited "over" the destination, alpha included (transparent pictures).
    bool has_alpha = false;
};

// Left/top inclusive, right/bottom exclusive, as Windows rectangles.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct Size {
    int width = 0;
    int height = 0;
};

}  // namespace platform::text
