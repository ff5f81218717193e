#pragma once
// Pictures on screen: each a ScreenQuad that shows its whole texture, given by its corners in
// pixels of the 640 x 480 back buffer and drawn as a fan of two triangles.
#include <cstdint>
#include <span>

#include "platform/gfx/device.h"
#include "texture_table.h"

namespace tavulora {

struct ScreenVertex {
    float x, y, z, rhw;
    std::uint32_t color;
    float u, v;
};
static_assert(sizeof(ScreenVertex) == 28);
inline constexpr std::uint32_t kScreenVertexFvf =
    platform::gfx::kFvfXyzRhw | platform::gfx::kFvfDiffuse | platform::gfx::kFvfTex1;

// Top left, top right, bottom right, bottom left.
struct ScreenQuad {
    ScreenVertex vertices[4];
    static ScreenQuad FromCorners(int x0, int y0, int x1, int y1);
};

// Draws the quads of one frame and remembers the last one, which the frame draws once more.
class QuadPainter {
  public:
    QuadPainter(platform::gfx::Device* device, const TextureTable& table)
        : device_(device), table_(table) {}

    // An empty slot draws nothing: the device would show an unbound texture as a white box.
    void Draw(int slot, int x0, int y0, int x1, int y1);
    void DrawAgain();
    // A DigitGroup at origin (x, y): digit k fills (x + 64(k + 1), y)-(x + 64(k + 2), y + 32)
    // with slot 5 + digit; a value outside 0 ... 9 shows the 0.
    void DrawDigits(std::span<const std::int32_t> digits, int x, int y);

  private:
    platform::gfx::Device* device_;
    const TextureTable& table_;
    int last_slot_ = -1;
    ScreenQuad last_quad_{};
};

// The slot that shows one digit value.
int DigitSlot(std::int32_t digit);

}  // namespace tavulora
