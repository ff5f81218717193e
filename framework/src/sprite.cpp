/*
 * Implements the texture ownership and drawing of Sprite. Each loader and SetTexture stores the
 * device, drops the previous texture's reference and ends with Reset. A move passes the texture on
 * and leaves the source without one. BuildVertices scales the quad about its centre, turns the
 * source texels into 0..1 coordinates through the nominal size, and places the corners through
 * ComputeCorners. Draw binds the texture and draws the four vertices as a fan with depth writes
 * off.
 */
#include "framework/sprite.h"

#include <utility>

#include "platform/gfx/texture_loader.h"

namespace framework {

using platform::gfx::RenderState;
using platform::gfx::Result;

// The member defaults apply first, so ReleaseTexture in the assignment finds no texture.
Sprite::Sprite(Sprite&& other) noexcept {
    *this = std::move(other);
}

Sprite& Sprite::operator=(Sprite&& other) noexcept {
    if (this != &other) {
        ReleaseTexture();
        // The device is shared, not owned, so it is copied. Only the texture pointer is taken away
        // from other.
        device_ = other.device_;
        texture_ = std::exchange(other.texture_, nullptr);
        red_ = other.red_;
        green_ = other.green_;
        blue_ = other.blue_;
        alpha_ = other.alpha_;
        scale_ = other.scale_;
        angle_ = other.angle_;
        texture_width_ = other.texture_width_;
        texture_height_ = other.texture_height_;
    }
    return *this;
}

Sprite::~Sprite() {
    ReleaseTexture();
}

void Sprite::ReleaseTexture() {
    if (texture_ != nullptr) {
        texture_->Release();
        texture_ = nullptr;
    }
}

Result Sprite::LoadTextureKeyed(platform::gfx::Device* device, const char* file,
                                std::uint32_t color_key) {
    using namespace platform::gfx;
    device_ = device;
    ReleaseTexture();  // a second load replaces the picture instead of leaking it
    const Result result = CreateTextureFromFileEx(device, file, kDefault, kDefault, kDefault, 0,
                                                  Format::A8R8G8B8, kPoolManaged, kDefault,
                                                  kDefault, color_key, nullptr, nullptr, &texture_);
    // A failed call may have written texture_, so it is cleared. Reset still runs and the loader's
    // result is returned.
    if (Failed(result)) {
        texture_ = nullptr;
    }
    Reset();
    return result;
}

Result Sprite::LoadTexture(platform::gfx::Device* device, const char* file) {
    device_ = device;
    ReleaseTexture();
    const Result result = platform::gfx::CreateTextureFromFile(device, file, &texture_);
    if (platform::gfx::Failed(result)) {
        texture_ = nullptr;
    }
    Reset();
    return result;
}

int Sprite::SetTexture(platform::gfx::Device* device, platform::gfx::Texture* texture) {
    device_ = device;
    // Passing the texture already held keeps it, instead of releasing it and then storing the
    // released pointer.
    if (texture != texture_) {
        ReleaseTexture();
        texture_ = texture;
    }
    Reset();
    return 0;
}

void Sprite::Reset() {
    red_ = 255;
    green_ = 255;
    blue_ = 255;
    alpha_ = 255;
    scale_ = 1.0f;
    angle_ = 0;
}

void Sprite::SetColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    red_ = red;
    green_ = green;
    blue_ = blue;
}

void Sprite::SetTextureSize(std::int32_t width, std::int32_t height) {
    texture_width_ = width;
    texture_height_ = height;
}

QuadCorners Sprite::ComputeCorners(float x, float y, float w, float h) const {
    if (angle_ == 0) {
        return AxisAlignedCorners(x, y, w, h);
    }
    return RotatedCorners(x, y, w, h, angle_);
}

void Sprite::BuildVertices(float x, float y, float z, float w, float h, float src_x, float src_y,
                           float src_w, float src_h, ScreenVertex* out) const {
    // Scaling is about the centre. Example: w 100 at scale 0.5 moves x right by 25 and makes w 50.
    if (scale_ != 1.0f) {
        x += (w - w * scale_) * 0.5f;
        y += (h - h * scale_) * 0.5f;
        w = w * scale_;
        h = h * scale_;
    }
    const float tw = static_cast<float>(texture_width_);
    const float th = static_cast<float>(texture_height_);
    // Texels become 0..1 coordinates: src_x 32 and src_w 32 on a 128-wide nominal texture give u
    // from 0.25 to 0.5. SetTextureSize must have set a nonzero size first.
    const float left = src_x / tw;
    const float right = (src_x + src_w) / tw;
    const float top = src_y / th;
    const float bottom = (src_y + src_h) / th;
    // Packed as ARGB, with alpha in the top byte.
    const std::uint32_t color = (static_cast<std::uint32_t>(alpha_) << 24) |
                                (static_cast<std::uint32_t>(red_) << 16) |
                                (static_cast<std::uint32_t>(green_) << 8) | blue_;
    const QuadCorners c = ComputeCorners(x, y, w, h);
    const float u[4] = {left, right, right, left};
    const float v[4] = {top, top, bottom, bottom};
    for (int i = 0; i < 4; ++i) {
        MakeScreenVertex(&out[i], c[i].x, c[i].y, z, 1.0f, u[i], v[i], color);
    }
}

void Sprite::Draw(float x, float y, float z, float w, float h, float src_x, float src_y,
                  float src_w, float src_h) {
    if (device_ == nullptr) {
        return;  // never loaded: no device to draw with
    }
    device_->SetRenderState(RenderState::ZWriteEnable, 0);
    const platform::gfx::Matrix identity;
    device_->SetTransform(platform::gfx::TransformState::World, &identity);
    ScreenVertex vertices[4];
    BuildVertices(x, y, z, w, h, src_x, src_y, src_w, src_h, vertices);
    // The texture is unbound after the draw, so later untextured draws such as ColorQuad do not
    // sample it.
    device_->SetTexture(0, texture_);
    device_->SetFVF(kScreenVertexFvf);
    device_->DrawPrimitiveUP(platform::gfx::Primitive::TriangleFan, 2, vertices,
                             sizeof(ScreenVertex));
    device_->SetTexture(0, nullptr);
    device_->SetRenderState(RenderState::ZWriteEnable, 1);
}

void Sprite::DrawWhole(float x, float y, float z, float w, float h) {
    // The source rectangle runs from 0,0 to the nominal size, which gives u and v from 0 to 1.
    Draw(x, y, z, w, h, 0.0f, 0.0f, static_cast<float>(texture_width_),
         static_cast<float>(texture_height_));
}

}  // namespace framework
