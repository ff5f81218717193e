#pragma once
// The pre-transformed vertex every framework quad hands to the device.
#include <cstdint>

#include "platform/gfx/types.h"

namespace framework {

// x, y, z, rhw, diffuse ARGB, u, v: 28 bytes, drawn as a fan of two triangles from memory.
struct ScreenVertex {
    float x;
    float y;
    float z;
    float rhw;
    std::uint32_t color;
    float u;
    float v;
};
static_assert(sizeof(ScreenVertex) == 28);

inline constexpr std::uint32_t kScreenVertexFvf =
    platform::gfx::kFvfXyzRhw | platform::gfx::kFvfDiffuse | platform::gfx::kFvfTex1;  // 0x144

// Fills *out in field order and returns it.
ScreenVertex* MakeScreenVertex(ScreenVertex* out, float x, float y, float z, float rhw, float u,
                               float v, std::uint32_t color);

}  // namespace framework
