#pragma once
// The drawing surface of the asset generator: 32-bit ARGB (0xAARRGGBB, straight alpha), a
// transparent black start, shapes with anti-aliased edges composited over what is there.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/text/draw.h"
#include "platform/text/font.h"

namespace assets {

// What a shape is filled with: one colour, or a gradient in canvas coordinates.
struct Paint {
    enum class Kind { kSolid, kLinear, kRadial };
    Kind kind = Kind::kSolid;
    std::uint32_t from = 0;  // solid colour; gradient colour at the start / centre
    std::uint32_t to = 0;    // gradient colour at the end / radius
    float x0 = 0, y0 = 0;    // linear start, radial centre
    float x1 = 0, y1 = 0;    // linear end
    float radius = 0;        // radial

    Paint() = default;
    Paint(std::uint32_t argb) : from(argb), to(argb) {}  // NOLINT: a colour is a paint
    static Paint Linear(float x0, float y0, std::uint32_t from, float x1, float y1,
                        std::uint32_t to);
    static Paint Radial(float cx, float cy, float radius, std::uint32_t inner, std::uint32_t outer);
    std::uint32_t ColorAt(float x, float y) const;
};

struct PointF {
    float x = 0;
    float y = 0;
};

// Colour helpers.
constexpr std::uint32_t Argb(int a, int r, int g, int b) {
    return (static_cast<std::uint32_t>(a & 0xFF) << 24) |
           (static_cast<std::uint32_t>(r & 0xFF) << 16) |
           (static_cast<std::uint32_t>(g & 0xFF) << 8) | static_cast<std::uint32_t>(b & 0xFF);
}
constexpr std::uint32_t WithAlpha(std::uint32_t argb, int alpha) {
    return (argb & 0x00FFFFFFu) | (static_cast<std::uint32_t>(alpha & 0xFF) << 24);
}
// Component-wise mix, t in 0..1.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, float t);

// The generator's Latin face ("DejaVu Sans") at a pixel height, bold unless asked otherwise.
platform::text::FontRequest SansFont(int pixel_height, bool bold = true);

class Canvas {
  public:
    Canvas(int width, int height, std::uint32_t fill = 0);

    int Width() const { return width_; }
    int Height() const { return height_; }
    std::uint32_t Get(int x, int y) const;
    const std::vector<std::uint32_t>& Pixels() const { return pixels_; }
    std::uint32_t* Data() { return pixels_.data(); }

    // Replacing operations.
    void Clear(std::uint32_t argb);
    void Set(int x, int y, std::uint32_t argb);
    void SetRect(int x, int y, int w, int h, std::uint32_t argb);

    // Composited operations ("over", coverage scales the paint's alpha).
    void BlendPixel(int x, int y, std::uint32_t argb, float coverage = 1.0f);
    void FillRect(float x, float y, float w, float h, const Paint& paint);
    void RoundedRect(float x, float y, float w, float h, float radius, const Paint& paint);
    // Outline of a rounded rectangle, thickness inward from its edge.
    void RoundedRectOutline(float x, float y, float w, float h, float radius, float thickness,
                            const Paint& paint);
    void Disc(float cx, float cy, float radius, const Paint& paint);
    void Ring(float cx, float cy, float radius, float thickness, const Paint& paint);
    void Line(float x0, float y0, float x1, float y1, float thickness, const Paint& paint);
    void Polygon(const std::vector<PointF>& points, const Paint& paint);
    // A line ending in a triangular head `head` long whose tip stands `overshoot` past (x1, y1).
    void Arrow(float x0, float y0, float x1, float y1, float thickness, float head, float overshoot,
               const Paint& paint);
    // The whole canvas (or a rectangle) filled with a paint.
    void Gradient(const Paint& paint) { FillRect(0, 0, float(width_), float(height_), paint); }

    // src composited over this canvas with its top-left at (x, y).
    void Blit(const Canvas& src, int x, int y);
    // src scaled to w x h (bilinear) at (x, y).
    void BlitScaled(const Canvas& src, float x, float y, float w, float h);

    // Effects on what is already drawn, placed behind it: an outline of the given thickness
    // around every pixel with alpha, and a soft glow of the given radius.
    void Outline(std::uint32_t argb, int thickness);
    void Glow(std::uint32_t argb, int radius, float strength = 1.0f);

    // Text through the platform text service (UTF-8). TextOut places the top-left of the cell.
    void TextOut(const platform::text::FontRequest& font, std::string_view utf8, int x, int y,
                 std::uint32_t argb);
    // DrawText in a rectangle with kDt* flags; returns the text height.
    int DrawText(const platform::text::FontRequest& font, std::string_view utf8,
                 const platform::text::Rect& rect, std::uint32_t format, std::uint32_t argb);
    platform::text::Surface AsSurface();

  private:
    template <typename Coverage>
    void FillShape(float left, float top, float right, float bottom, const Paint& paint,
                   Coverage coverage);
    void PutBehind(const std::vector<float>& alpha, std::uint32_t argb);

    int width_;
    int height_;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace assets
