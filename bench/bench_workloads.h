#pragma once
// Three frames taken from the games, as lists of textured quads, and the pictures they use.
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

enum class PictureId { Background512, Sprite64, Bullet12, Flash128, Picture640, None };
enum class BlendKind { Alpha, Additive };

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB
};
const Picture& GetPicture(PictureId id);

struct QuadDraw {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
    std::uint32_t color;  // ARGB diffuse
    PictureId picture;
    BlendKind blend;
};

struct Workload {
    std::string name;
    std::uint32_t clear_color;
    std::vector<QuadDraw> quads;
    bool linear = false;  // bilinear filtering instead of point sampling
};

// (a) busy Tirowan frame, (b) bullet-heavy Telvo frame, (c) picture plus full-screen fade;
// then (a) again with bilinear filtering, as VIREK draws everything.
const std::vector<Workload>& Workloads();

}  // namespace bench
