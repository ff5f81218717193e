#include "framework/color_quad.h"

namespace framework {

using platform::gfx::RenderState;

// Draws an untextured coloured quad. Init stores the device and sets opaque white, and SetColor
// changes the colour. Draw builds four screen-space vertices from ComputeCorners and the packed
// colour, then draws them as a two-triangle fan with depth writes off.
int ColorQuad::Init(platform::gfx::Device* device) {
    device_ = device;
    red_ = 255;
    green_ = 255;
    blue_ = 255;
    alpha_ = 255;
    return 0;
}

void ColorQuad::SetColor(std::int32_t red, std::int32_t green, std::int32_t blue) {
    red_ = red;
    green_ = green;
    blue_ = blue;
}

std::uint32_t ColorQuad::PackedColor() const {
    // Only the low byte of each 32-bit channel is kept, so a red of 256 packs as 0 and -1 packs as
    // 255; alpha is shifted without a mask.
    return (static_cast<std::uint32_t>(alpha_) << 24) |
           ((static_cast<std::uint32_t>(red_) & 0xFFu) << 16) |
           ((static_cast<std::uint32_t>(green_) & 0xFFu) << 8) |
           (static_cast<std::uint32_t>(blue_) & 0xFFu);
}

QuadCorners ColorQuad::ComputeCorners(float x, float y, float w, float h) const {
    // Here angle 225, not 0, takes the unrotated path. Every other angle, 0 included, goes through
    // the double-precision rotation.
    if (angle_ == 225) {
        return AxisAlignedCorners(x, y, w, h);
    }
    return RotatedCornersDouble(x, y, w, h, angle_);
}

void ColorQuad::BuildVertices(float x, float y, float z, float w, float h,
                              ScreenVertex* out) const {
    const QuadCorners c = ComputeCorners(x, y, w, h);
    const std::uint32_t color = PackedColor();
    // The texture coordinates follow the corner order top-left, top-right, bottom-right,
    // bottom-left.
    static constexpr float kU[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    static constexpr float kV[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        MakeScreenVertex(&out[i], c[i].x, c[i].y, z, 1.0f, kU[i], kV[i], color);
    }
}

void ColorQuad::Draw(float x, float y, float z, float w, float h) {
    if (device_ == nullptr) {
        return;
    }
    // Depth writes are off only for this quad and are turned back on after it, so later draws
    // still write depth.
    device_->SetRenderState(RenderState::ZWriteEnable, 0);
    const platform::gfx::Matrix identity;
    device_->SetTransform(platform::gfx::TransformState::World, &identity);
    ScreenVertex vertices[4];
    BuildVertices(x, y, z, w, h, vertices);
    device_->SetFVF(kScreenVertexFvf);
    device_->DrawPrimitiveUP(platform::gfx::Primitive::TriangleFan, 2, vertices,
                             sizeof(ScreenVertex));
    device_->SetRenderState(RenderState::ZWriteEnable, 1);
}

}  // namespace framework
