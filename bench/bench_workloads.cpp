/*
 * Builds the synthetic pictures and the frame workloads that the renderer benchmarks draw.
 * GetPicture creates every picture on first use and returns it by PictureId, so the table's order
 * must follow that enum, with an empty picture at None. Workloads builds its list once: a busy
 * frame of pictures and additive flashes, 3000 small 1:1 bullets, a full-window picture with a
 * translucent black fade, and a copy of the first frame with linear filtering. Each quad gives its
 * corners, texture coordinates spanning 0..1, an ARGB colour, a picture and a blend kind.
 */
#include "bench_workloads.h"

#include <cmath>

namespace bench {
namespace {

// Pixels are stored row by row at index y·w + x. texel receives the pixel's position and the
// picture's size.
Picture Make(int w, int h, std::uint32_t (*texel)(int, int, int, int)) {
    Picture p;
    p.width = w;
    p.height = h;
    p.pixels.resize(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            p.pixels[static_cast<std::size_t>(y) * w + x] = texel(x, y, w, h);
        }
    }
    return p;
}

// A disc with a soft edge: alpha falls off outside 70% of the radius.
std::uint32_t Disc(int x, int y, int w, int h) {
    // Pixel centres are mapped to −1..1 across the picture. Alpha is 255 inside r 0.7 and falls
    // linearly to 0 at r 1; for example, r 0.85 gives 127.
    const double dx = (x + 0.5) / w * 2 - 1, dy = (y + 0.5) / h * 2 - 1;
    const double r = std::sqrt(dx * dx + dy * dy);
    const double a = r < 0.7 ? 1.0 : (r < 1.0 ? (1.0 - r) / 0.3 : 0.0);
    const auto alpha = static_cast<std::uint32_t>(a * 255);
    return (alpha << 24) | 0x00E0A040u;
}

}  // namespace

const Picture& GetPicture(PictureId id) {
    static const Picture pictures[] = {
        Make(512, 512,
             [](int x, int y, int, int) {
                 // The background is opaque, with red and green taken from the low bytes of x and
                 // y and blue from x xor y.
                 return 0xFF000000u | (static_cast<std::uint32_t>(x & 0xFF) << 16) |
                        (static_cast<std::uint32_t>(y & 0xFF) << 8) |
                        static_cast<std::uint32_t>((x ^ y) & 0xFF);
             }),
        Make(64, 64, Disc),
        Make(12, 12, Disc),
        Make(128, 128,
             [](int x, int y, int w, int h) {
                 // The flash is opaque grey, white at the centre and fading to black at the
                 // inscribed circle's edge and beyond.
                 const double dx = (x + 0.5) / w * 2 - 1, dy = (y + 0.5) / h * 2 - 1;
                 const double v = std::fmax(0.0, 1.0 - std::sqrt(dx * dx + dy * dy));
                 const auto g = static_cast<std::uint32_t>(v * 255);
                 return 0xFF000000u | (g << 16) | (g << 8) | g;
             }),
        Make(640, 480,
             [](int x, int y, int, int) {
                 return 0xFF000000u | (static_cast<std::uint32_t>((x * 3) & 0xFF) << 16) |
                        (static_cast<std::uint32_t>((y * 5) & 0xFF) << 8) | 0x40u;
             }),
        Picture{},
    };
    return pictures[static_cast<int>(id)];
}

const std::vector<Workload>& Workloads() {
    static const std::vector<Workload> workloads = [] {
        std::vector<Workload> w;
        // (a) Tirowan: background, 40 enemies, 10 flashes of the GAME OVER burst.
        Workload a{"tirowan_busy_frame", 0xFF10C010u, {}};
        a.quads.push_back(
            {0, 0, 640, 480, 0, 0, 1, 1, 0xFFFFFFFFu, PictureId::Background512, BlendKind::Alpha});
        for (int i = 0; i < 40; ++i) {
            // Enemies land in x −16..583 and y −16..423, so some hang off the top or left.
            const float x = static_cast<float>((i * 97) % 600) - 16.0f;
            const float y = static_cast<float>((i * 61) % 440) - 16.0f;
            a.quads.push_back({x, y, x + 64, y + 64, 0, 0, 1, 1, 0xFFFFFFFFu, PictureId::Sprite64,
                               BlendKind::Alpha});
        }
        for (int i = 1; i <= 10; ++i) {
            // Flash i is 64·i wide (64 up to 640). Its grey falls from 235 to 55, so later, larger
            // flashes add less.
            const float s = 64.0f * static_cast<float>(i);
            const float cx = 320.0f + static_cast<float>((i * 53) % 200) - 100.0f;
            const float cy = 240.0f + static_cast<float>((i * 37) % 160) - 80.0f;
            const auto grey = static_cast<std::uint32_t>(255 - i * 20);
            a.quads.push_back({cx - s / 2, cy - s / 2, cx + s / 2, cy + s / 2, 0, 0, 1, 1,
                               0xFF000000u | (grey << 16) | (grey << 8) | grey, PictureId::Flash128,
                               BlendKind::Additive});
        }
        w.push_back(a);
        // (b) Telvo: 3000 bullets of 12 × 12 drawn 1:1.
        Workload b{"telvo_3000_bullets", 0xFF000000u, {}};
        // A fixed seed makes the bullets identical on every run. next() returns 15 bits, 0..32767.
        std::uint32_t seed = 12345;
        auto next = [&seed] {
            seed = seed * 214013u + 2531011u;
            return static_cast<int>((seed >> 16) & 0x7FFF);
        };
        for (int i = 0; i < 3000; ++i) {
            // Spread over the 480 × 480 play field, whole pixels as the game places them.
            const float x = static_cast<float>(next() % 469);
            const float y = static_cast<float>(next() % 469);
            // Positions are 0..468, so a 12-pixel bullet ends at most at 480.
            b.quads.push_back({x, y, x + 12, y + 12, 0, 0, 1, 1, 0xFFFFFFFFu, PictureId::Bullet12,
                               BlendKind::Alpha});
        }
        w.push_back(b);
        // (c) a full-window picture, then a half-transparent black fade over it.
        Workload c{"picture_and_fade", 0xFF000000u, {}};
        c.quads.push_back(
            {0, 0, 640, 480, 0, 0, 1, 1, 0xFFFFFFFFu, PictureId::Picture640, BlendKind::Alpha});
        // With no picture, the whole quad is black at alpha 0x80, which halves the picture beneath
        // it.
        c.quads.push_back(
            {0, 0, 640, 480, 0, 0, 1, 1, 0x80000000u, PictureId::None, BlendKind::Alpha});
        w.push_back(c);
        // This copy differs from the busy frame only in its name and in using linear filtering.
        Workload linear = w[0];
        linear.name = "tirowan_frame_linear";
        linear.linear = true;
        w.push_back(linear);
        return w;
    }();
    return workloads;
}

}  // namespace bench
