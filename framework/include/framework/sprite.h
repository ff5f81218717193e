#pragma once
// A textured quad with colour, alpha, scale, angle and a nominal texture size.
//
// A game with another angle convention derives from Sprite and overrides Reset (the default
// angle) and ComputeCorners (which corners an angle gives); the rest of Draw stays shared.
#include <cstdint>

#include "framework/quad_geometry.h"
#include "framework/screen_vertex.h"
#include "platform/gfx/device.h"

namespace framework {

class Sprite {
  public:
    Sprite() = default;
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;
    Sprite(Sprite&& other) noexcept;
    Sprite& operator=(Sprite&& other) noexcept;
    virtual ~Sprite();

    // Extended loader: default size and levels, A8R8G8B8, managed pool, the given ARGB colour
    // key made transparent. Then Reset. Returns the loader's result.
    virtual platform::gfx::Result LoadTextureKeyed(platform::gfx::Device* device, const char* file,
                                                   std::uint32_t color_key);
    // Default loader, then Reset. A failed load leaves no texture and returns the failure.
    virtual platform::gfx::Result LoadTexture(platform::gfx::Device* device, const char* file);
    // Adopts the device and the texture (takes over its reference), then Reset. Returns 0.
    virtual int SetTexture(platform::gfx::Device* device, platform::gfx::Texture* texture);
    // Draws (x, y, w, h) with the source rectangle given in texels of the nominal size.
    virtual void Draw(float x, float y, float z, float w, float h, float src_x, float src_y,
                      float src_w, float src_h);
    // Draw with the whole nominal texture as source.
    virtual void DrawWhole(float x, float y, float z, float w, float h);
    // White, alpha 255, scale 1.0, angle 0.
    virtual void Reset();
    virtual platform::gfx::Texture* GetTexture() const { return texture_; }
    virtual void SetColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    virtual void SetAlpha(std::uint8_t alpha) { alpha_ = alpha; }
    // Truncated toward zero.
    virtual void SetAngle(float degrees) { angle_ = static_cast<std::int32_t>(degrees); }
    virtual void SetScale(float scale) { scale_ = scale; }
    virtual void SetTextureSize(std::int32_t width, std::int32_t height);

    // Corners of the already scaled rectangle: axis-aligned at angle 0, else turned by the angle.
    virtual QuadCorners ComputeCorners(float x, float y, float w, float h) const;

    std::uint8_t Red() const { return red_; }
    std::uint8_t Green() const { return green_; }
    std::uint8_t Blue() const { return blue_; }
    std::uint8_t Alpha() const { return alpha_; }
    float Scale() const { return scale_; }
    std::int32_t Angle() const { return angle_; }
    std::int32_t TextureWidth() const { return texture_width_; }
    std::int32_t TextureHeight() const { return texture_height_; }
    platform::gfx::Device* GetDevice() const { return device_; }

    // The four vertices Draw hands to the device; for tests and for variants that draw them
    // differently.
    void BuildVertices(float x, float y, float z, float w, float h, float src_x, float src_y,
                       float src_w, float src_h, ScreenVertex* out) const;

  protected:
    void SetAngleValue(std::int32_t angle) { angle_ = angle; }

  private:
    void ReleaseTexture();

    platform::gfx::Device* device_ = nullptr;
    platform::gfx::Texture* texture_ = nullptr;
    std::uint8_t red_ = 0;
    std::uint8_t green_ = 0;
    std::uint8_t blue_ = 0;
    std::uint8_t alpha_ = 0;
    float scale_ = 0.0f;
    std::int32_t angle_ = 0;
    std::int32_t texture_width_ = 0;
    std::int32_t texture_height_ = 0;
};

}  // namespace framework
