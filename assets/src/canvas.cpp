/*
 * Implements the canvas declared in canvas.h as a row-major vector of ARGB words. Replacing calls
 * write words directly. Every composited shape goes through FillShape, which asks a coverage
 * lambda about each pixel centre in a padded bounding box and blends the paint's colour there
 * through the straight-alpha Over. Outline and Glow first build a per-pixel alpha mask from what
 * is drawn, then PutBehind composites the existing pixels over that mask's colour. Text calls hand
 * the platform text service a Surface that points straight into the pixel vector.
 */
#include "assets/canvas.h"

#include <algorithm>
#include <cmath>

namespace assets {
namespace {

float Clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

int Channel(std::uint32_t argb, int shift) {
    return static_cast<int>((argb >> shift) & 0xFFu);
}

// Clamps to 0..255 before rounding, so a mix or division that overshoots still fits one byte.
int RoundByte(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 255.0f)));
}

// Straight-alpha "over".
std::uint32_t Over(std::uint32_t dst, std::uint32_t src, float coverage) {
    // Coverage scales the source alpha. A zero result returns dst untouched, which also keeps oa
    // below from being zero.
    const float sa = static_cast<float>(Channel(src, 24)) / 255.0f * Clamp01(coverage);
    if (sa <= 0.0f) {
        return dst;
    }
    const float da = static_cast<float>(Channel(dst, 24)) / 255.0f;
    const float oa = sa + da * (1.0f - sa);
    std::uint32_t out = static_cast<std::uint32_t>(RoundByte(oa * 255.0f)) << 24;
    for (int shift = 0; shift <= 16; shift += 8) {
        const float sc = static_cast<float>(Channel(src, shift));
        const float dc = static_cast<float>(Channel(dst, shift));
        // Dividing by oa keeps colours straight, not premultiplied. Example: an opaque source at
        // coverage 0.5 over transparent black gives sa 0.5, da 0 and oa 0.5, so alpha 128 while
        // the colour stays the source's own, with no darkening toward black.
        const float oc = (sc * sa + dc * da * (1.0f - sa)) / oa;
        out |= static_cast<std::uint32_t>(RoundByte(oc)) << shift;
    }
    return out;
}

// Signed distance from (px, py) to a rounded box centred at (cx, cy) with half sizes hx, hy.
float RoundedBoxDistance(float px, float py, float cx, float cy, float hx, float hy, float r) {
    const float qx = std::fabs(px - cx) - (hx - r);
    const float qy = std::fabs(py - cy) - (hy - r);
    const float ox = std::max(qx, 0.0f);
    const float oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

}  // namespace

// All four channels, alpha included, are mixed. t is clamped, so gradients hold their end colours
// beyond their ends. Example: channels 200 and 100 at t 0.25 give 175.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, float t) {
    t = Clamp01(t);
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 24; shift += 8) {
        const float v = static_cast<float>(Channel(a, shift)) * (1.0f - t) +
                        static_cast<float>(Channel(b, shift)) * t;
        out |= static_cast<std::uint32_t>(RoundByte(v)) << shift;
    }
    return out;
}

platform::text::FontRequest SansFont(int pixel_height, bool bold) {
    platform::text::FontRequest f;
    f.face = "DejaVu Sans";
    // The pixel height is stored negated, so SansFont(24) requests height -24.
    f.height = -pixel_height;
    f.weight = bold ? platform::text::kWeightBold : platform::text::kWeightNormal;
    return f;
}

Paint Paint::Linear(float x0, float y0, std::uint32_t from, float x1, float y1, std::uint32_t to) {
    Paint p;
    p.kind = Kind::kLinear;
    p.from = from;
    p.to = to;
    p.x0 = x0;
    p.y0 = y0;
    p.x1 = x1;
    p.y1 = y1;
    return p;
}

Paint Paint::Radial(float cx, float cy, float radius, std::uint32_t inner, std::uint32_t outer) {
    Paint p;
    p.kind = Kind::kRadial;
    p.from = inner;
    p.to = outer;
    p.x0 = cx;
    p.y0 = cy;
    p.radius = radius;
    return p;
}

std::uint32_t Paint::ColorAt(float x, float y) const {
    switch (kind) {
        case Kind::kSolid:
            return from;
        case Kind::kLinear: {
            const float dx = x1 - x0;
            const float dy = y1 - y0;
            const float len2 = dx * dx + dy * dy;
            // t is the point's projection onto the start-to-end vector over its squared length: 0
            // at the start, 1 at the end. Example: a gradient from y 0 to y 480 sampled at y 240
            // gives 0.5. A zero-length gradient gives the start colour everywhere.
            const float t = len2 > 0.0f ? ((x - x0) * dx + (y - y0) * dy) / len2 : 0.0f;
            return Mix(from, to, t);
        }
        case Kind::kRadial: {
            const float d = std::hypot(x - x0, y - y0);
            // A radius of zero or less gives the outer colour everywhere.
            return Mix(from, to, radius > 0.0f ? d / radius : 1.0f);
        }
    }
    return from;
}

// Negative sizes become an empty canvas. The default fill 0 is transparent black.
Canvas::Canvas(int width, int height, std::uint32_t fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill) {}

// Reads outside the canvas return 0, transparent, which Outline and BlitScaled rely on at the
// borders.
std::uint32_t Canvas::Get(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return 0;
    }
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void Canvas::Clear(std::uint32_t argb) {
    std::fill(pixels_.begin(), pixels_.end(), argb);
}

void Canvas::Set(int x, int y, std::uint32_t argb) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) {
        pixels_[static_cast<std::size_t>(y) * width_ + x] = argb;
    }
}

// Clipped to the canvas. The colour replaces what is there, alpha included, with no blending.
void Canvas::SetRect(int x, int y, int w, int h, std::uint32_t argb) {
    for (int py = std::max(y, 0); py < std::min(y + h, height_); ++py) {
        for (int px = std::max(x, 0); px < std::min(x + w, width_); ++px) {
            pixels_[static_cast<std::size_t>(py) * width_ + px] = argb;
        }
    }
}

void Canvas::BlendPixel(int x, int y, std::uint32_t argb, float coverage) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) {
        std::uint32_t& p = pixels_[static_cast<std::size_t>(y) * width_ + x];
        p = Over(p, argb, coverage);
    }
}

// coverage(px, py) for the pixel centre (px + 0.5, py + 0.5), over the bounding box.
template <typename Coverage>
void Canvas::FillShape(float left, float top, float right, float bottom, const Paint& paint,
                       Coverage coverage) {
    // The box is widened by one pixel each side before clipping, so edge pixels whose centre lies
    // just outside still get their partial coverage. Example: left 10.3 starts at column 9.
    const int x0 = std::max(0, static_cast<int>(std::floor(left)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(top)) - 1);
    const int x1 = std::min(width_, static_cast<int>(std::ceil(right)) + 1);
    const int y1 = std::min(height_, static_cast<int>(std::ceil(bottom)) + 1);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const float cx = static_cast<float>(x) + 0.5f;
            const float cy = static_cast<float>(y) + 0.5f;
            const float c = coverage(cx, cy);
            if (c > 0.0f) {
                BlendPixel(x, y, paint.ColorAt(cx, cy), c);
            }
        }
    }
}

void Canvas::FillRect(float x, float y, float w, float h, const Paint& paint) {
    FillShape(x, y, x + w, y + h, paint, [&](float px, float py) {
        // Per axis: the overlap of the pixel's unit square with the rectangle, multiplied
        // together. Example: x 10.25, w 1 at column 10 (centre 10.5) overlaps 0.75.
        const float cover_x = Clamp01(std::min(px + 0.5f, x + w) - std::max(px - 0.5f, x));
        const float cover_y = Clamp01(std::min(py + 0.5f, y + h) - std::max(py - 0.5f, y));
        return cover_x * cover_y;
    });
}

void Canvas::RoundedRect(float x, float y, float w, float h, float radius, const Paint& paint) {
    // The radius is kept between 0 and half the shorter side. A larger one turns the ends into
    // half circles instead of overlapping.
    const float r = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
    FillShape(x, y, x + w, y + h, paint, [&](float px, float py) {
        // A one-pixel linear ramp across the edge: distance 0 gives coverage 0.5, -0.5 full, +0.5
        // none.
        return Clamp01(
            0.5f - RoundedBoxDistance(px, py, x + w * 0.5f, y + h * 0.5f, w * 0.5f, h * 0.5f, r));
    });
}

void Canvas::RoundedRectOutline(float x, float y, float w, float h, float radius, float thickness,
                                const Paint& paint) {
    const float r = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
    FillShape(x, y, x + w, y + h, paint, [&](float px, float py) {
        const float d =
            RoundedBoxDistance(px, py, x + w * 0.5f, y + h * 0.5f, w * 0.5f, h * 0.5f, r);
        // Inside ramp times a ramp at the inner edge d = -thickness. Example: thickness 2, d -1
        // gives 1; d -2.5 gives 0.
        return Clamp01(0.5f - d) * Clamp01(d + thickness + 0.5f);
    });
}

void Canvas::Disc(float cx, float cy, float radius, const Paint& paint) {
    FillShape(cx - radius, cy - radius, cx + radius, cy + radius, paint, [&](float px, float py) {
        // Coverage ramps over one pixel around the circle. A centre pixel exactly radius away gets
        // 0.5.
        return Clamp01(radius - std::hypot(px - cx, py - cy) + 0.5f);
    });
}

void Canvas::Ring(float cx, float cy, float radius, float thickness, const Paint& paint) {
    // The box uses the outer radius. Coverage falls off with distance from the centre circle, so
    // the band is thickness wide and centred on radius.
    const float outer = radius + thickness * 0.5f;
    FillShape(cx - outer, cy - outer, cx + outer, cy + outer, paint, [&](float px, float py) {
        const float d = std::fabs(std::hypot(px - cx, py - cy) - radius);
        return Clamp01(thickness * 0.5f - d + 0.5f);
    });
}

void Canvas::Line(float x0, float y0, float x1, float y1, float thickness, const Paint& paint) {
    const float half = thickness * 0.5f;
    const float dx = x1 - x0;
    const float dy = y1 - y0;
    const float len2 = dx * dx + dy * dy;
    FillShape(std::min(x0, x1) - half, std::min(y0, y1) - half, std::max(x0, x1) + half,
              std::max(y0, y1) + half, paint, [&](float px, float py) {
                  // The projection is clamped to the segment, so the ends are round caps. A
                  // zero-length line draws a disc of radius half.
                  const float t =
                      len2 > 0.0f ? Clamp01(((px - x0) * dx + (py - y0) * dy) / len2) : 0.0f;
                  const float d = std::hypot(px - (x0 + t * dx), py - (y0 + t * dy));
                  return Clamp01(half - d + 0.5f);
              });
}

void Canvas::Arrow(float x0, float y0, float x1, float y1, float thickness, float head,
                   float overshoot, const Paint& paint) {
    Line(x0, y0, x1, y1, thickness, paint);
    // The head's base corners lie head away from (x1, y1), 0.5 radian either side of the line's
    // backward direction. The tip sits overshoot past (x1, y1) along the line.
    const float a = std::atan2(y1 - y0, x1 - x0);
    Polygon({{x1 + std::cos(a) * overshoot, y1 + std::sin(a) * overshoot},
             {x1 - std::cos(a - 0.5f) * head, y1 - std::sin(a - 0.5f) * head},
             {x1 - std::cos(a + 0.5f) * head, y1 - std::sin(a + 0.5f) * head}},
            paint);
}

void Canvas::Polygon(const std::vector<PointF>& points, const Paint& paint) {
    if (points.size() < 3) {
        return;
    }
    float left = points[0].x, right = points[0].x, top = points[0].y, bottom = points[0].y;
    for (const PointF& p : points) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    const auto inside = [&](float px, float py) {
        bool in = false;
        for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const PointF& a = points[i];
            const PointF& b = points[j];
            // Even-odd crossing test on a ray to the right of the point. Edges with equal y fail
            // the first test, so the division never sees a zero. The strict/non-strict pair counts
            // a shared vertex once.
            if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) {
                in = !in;
            }
        }
        return in;
    };
    // 4 x 4 samples per pixel.
    FillShape(left, top, right, bottom, paint, [&](float px, float py) {
        int hits = 0;
        for (int sy = 0; sy < 4; ++sy) {
            for (int sx = 0; sx < 4; ++sx) {
                if (inside(px - 0.5f + (static_cast<float>(sx) + 0.5f) * 0.25f,
                           py - 0.5f + (static_cast<float>(sy) + 0.5f) * 0.25f)) {
                    ++hits;
                }
            }
        }
        return static_cast<float>(hits) / 16.0f;
    });
}

// Each source pixel is composited at full coverage. BlendPixel drops those that land outside.
void Canvas::Blit(const Canvas& src, int x, int y) {
    for (int sy = 0; sy < src.height_; ++sy) {
        for (int sx = 0; sx < src.width_; ++sx) {
            BlendPixel(x + sx, y + sy, src.pixels_[static_cast<std::size_t>(sy) * src.width_ + sx]);
        }
    }
}

void Canvas::BlitScaled(const Canvas& src, float x, float y, float w, float h) {
    if (w <= 0.0f || h <= 0.0f || src.width_ == 0 || src.height_ == 0) {
        return;
    }
    const auto sample = [&](float u, float v) {
        // Bilinear on straight alpha, weighting colour by alpha so edges do not darken.
        const float fx = std::clamp(u - 0.5f, 0.0f, static_cast<float>(src.width_ - 1));
        const float fy = std::clamp(v - 0.5f, 0.0f, static_cast<float>(src.height_ - 1));
        const int ix = static_cast<int>(fx);
        const int iy = static_cast<int>(fy);
        const float tx = fx - static_cast<float>(ix);
        const float ty = fy - static_cast<float>(iy);
        float acc[4] = {0, 0, 0, 0};
        for (int k = 0; k < 4; ++k) {
            const int qx = std::min(ix + (k & 1), src.width_ - 1);
            const int qy = std::min(iy + (k >> 1), src.height_ - 1);
            const float wgt = ((k & 1) ? tx : 1.0f - tx) * ((k >> 1) ? ty : 1.0f - ty);
            const std::uint32_t p = src.Get(qx, qy);
            // Colour is weighted by alpha and divided by the summed alpha afterwards, so a
            // transparent neighbour of any colour adds nothing to the hue.
            const float a = static_cast<float>(Channel(p, 24)) * wgt;
            acc[0] += a;
            acc[1] += static_cast<float>(Channel(p, 16)) * a;
            acc[2] += static_cast<float>(Channel(p, 8)) * a;
            acc[3] += static_cast<float>(Channel(p, 0)) * a;
        }
        // All four taps transparent: return transparent and avoid dividing by zero.
        if (acc[0] <= 0.0f) {
            return std::uint32_t{0};
        }
        return Argb(RoundByte(acc[0]), RoundByte(acc[1] / acc[0]), RoundByte(acc[2] / acc[0]),
                    RoundByte(acc[3] / acc[0]));
    };
    // Source pixels per destination pixel. Example: a 32-wide source drawn 16 wide gives 2;
    // destination column 0 at x 0 samples u 1, fx 0.5, an even mix of source columns 0 and 1.
    const float sx = static_cast<float>(src.width_) / w;
    const float sy = static_cast<float>(src.height_) / h;
    const int x0 = std::max(0, static_cast<int>(std::floor(x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(y)));
    const int x1 = std::min(width_, static_cast<int>(std::ceil(x + w)));
    const int y1 = std::min(height_, static_cast<int>(std::ceil(y + h)));
    for (int py = y0; py < y1; ++py) {
        for (int px = x0; px < x1; ++px) {
            const float u = (static_cast<float>(px) + 0.5f - x) * sx;
            const float v = (static_cast<float>(py) + 0.5f - y) * sy;
            BlendPixel(px, py, sample(u, v));
        }
    }
}

void Canvas::PutBehind(const std::vector<float>& alpha, std::uint32_t argb) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * width_ + x;
            const float a = alpha[i];
            if (a <= 0.0f) {
                continue;
            }
            // The mask scales the effect colour's own alpha. Example: mask 0.5 on an opaque colour
            // gives alpha 128.
            const std::uint32_t behind =
                WithAlpha(argb, RoundByte(static_cast<float>(Channel(argb, 24)) * Clamp01(a)));
            // The existing pixel is the source composited over the effect colour. The drawing
            // stays in front; where it is transparent, Over returns the effect colour alone.
            pixels_[i] = Over(behind, pixels_[i], 1.0f);
        }
    }
}

void Canvas::Outline(std::uint32_t argb, int thickness) {
    if (thickness <= 0) {
        return;
    }
    // Each pixel's mask is the strongest neighbour alpha within distance thickness + 1, times
    // Clamp01(t + 1 - d). Example: t 1, a neighbour beside it gives 1, a diagonal one about 0.59,
    // and one two away is skipped. Opaque pixels get mask 1 themselves but stay in front of it.
    std::vector<float> mask(pixels_.size(), 0.0f);
    const float t = static_cast<float>(thickness);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            float best = 0.0f;
            // Stops scanning rows once a neighbour has given full strength.
            for (int dy = -thickness; dy <= thickness && best < 1.0f; ++dy) {
                for (int dx = -thickness; dx <= thickness; ++dx) {
                    const float d = std::hypot(static_cast<float>(dx), static_cast<float>(dy));
                    if (d >= t + 1.0f) {
                        continue;
                    }
                    // Get returns 0 off the canvas, so shapes at the border are outlined only
                    // inward of it.
                    const float a = static_cast<float>(Channel(Get(x + dx, y + dy), 24)) / 255.0f;
                    // d - 0.5: from this pixel's centre to the near edge of the shape pixel.
                    best = std::max(best, a * Clamp01(t + 1.0f - d));
                }
            }
            mask[static_cast<std::size_t>(y) * width_ + x] = best;
        }
    }
    PutBehind(mask, argb);
}

void Canvas::Glow(std::uint32_t argb, int radius, float strength) {
    if (radius <= 0) {
        return;
    }
    std::vector<float> a(pixels_.size());
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        a[i] = static_cast<float>(Channel(pixels_[i], 24)) / 255.0f;
    }
    // Three box blurs approximate a Gaussian.
    std::vector<float> tmp(a.size());
    // Each pass is a horizontal then a vertical box of half the radius, at least 1. Example:
    // radius 6 gives a 7-pixel window. Border pixels are repeated by clamping.
    const int r = std::max(1, radius / 2);
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                float sum = 0.0f;
                for (int k = -r; k <= r; ++k) {
                    const int qx = std::clamp(x + k, 0, width_ - 1);
                    sum += a[static_cast<std::size_t>(y) * width_ + qx];
                }
                tmp[static_cast<std::size_t>(y) * width_ + x] = sum / static_cast<float>(2 * r + 1);
            }
        }
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                float sum = 0.0f;
                for (int k = -r; k <= r; ++k) {
                    const int qy = std::clamp(y + k, 0, height_ - 1);
                    sum += tmp[static_cast<std::size_t>(qy) * width_ + x];
                }
                a[static_cast<std::size_t>(y) * width_ + x] = sum / static_cast<float>(2 * r + 1);
            }
        }
    }
    for (float& v : a) {
        // Strength scales the blurred alpha before clamping, so values above 1 widen the solid
        // part of the glow.
        v = Clamp01(v * strength);
    }
    PutBehind(a, argb);
}

// The surface points into pixels_, with pitch in pixels. It is good only while the vector is not
// resized.
platform::text::Surface Canvas::AsSurface() {
    platform::text::Surface s;
    s.pixels = pixels_.data();
    s.width = width_;
    s.height = height_;
    s.pitch = width_;
    s.has_alpha = true;
    return s;
}

void Canvas::TextOut(const platform::text::FontRequest& font, std::string_view utf8, int x, int y,
                     std::uint32_t argb) {
    // The font is opened anew on each call.
    const platform::text::Font f = platform::text::Font::Open(font);
    platform::text::TextOut(AsSurface(), f, utf8, x, y, argb);
}

int Canvas::DrawText(const platform::text::FontRequest& font, std::string_view utf8,
                     const platform::text::Rect& rect, std::uint32_t format, std::uint32_t argb) {
    const platform::text::Font f = platform::text::Font::Open(font);
    // Returns whatever height the platform DrawText reports.
    return platform::text::DrawText(AsSurface(), f, utf8, rect, format, argb);
}

}  // namespace assets
