#pragma once
// An untextured coloured quad with an angle.
//
// A game that wants other corner rules derives and overrides ComputeCorners.
#include <cstdint>

#include "framework/quad_geometry.h"
#include "framework/screen_vertex.h"
#include "platform/gfx/device.h"

namespace framework {

class ColorQuad {
  public:
    virtual ~ColorQuad() = default;

    // Keeps the device; colour white, alpha 255. The angle is left alone. Returns 0.
    virtual int Init(platform::gfx::Device* device);
    virtual void Draw(float x, float y, float z, float w, float h);
    // Truncated toward zero.
    virtual void SetAngle(float degrees) { angle_ = static_cast<std::int32_t>(degrees); }
    // Only the low 8 bits of each component reach the vertex colour.
    virtual void SetColor(std::int32_t red, std::int32_t green, std::int32_t blue);
    virtual void SetAlpha(std::uint8_t alpha) { alpha_ = alpha; }

    // Axis-aligned at exactly 225, else the rotation with double-precision intermediates
    // (0 also yields the axis-aligned corners).
    virtual QuadCorners ComputeCorners(float x, float y, float w, float h) const;

    // The vertex colour: alpha, then the low bytes of red, green and blue.
    std::uint32_t PackedColor() const;
    void BuildVertices(float x, float y, float z, float w, float h, ScreenVertex* out) const;

    std::int32_t Red() const { return red_; }
    std::int32_t Green() const { return green_; }
    std::int32_t Blue() const { return blue_; }
    std::uint8_t Alpha() const { return alpha_; }
    std::int32_t Angle() const { return angle_; }
    platform::gfx::Device* GetDevice() const { return device_; }

  private:
    platform::gfx::Device* device_ = nullptr;
    std::int32_t red_ = 0;
    std::int32_t green_ = 0;
    std::int32_t blue_ = 0;
    std::uint8_t alpha_ = 0;
    std::int32_t angle_ = 0;
};

}  // namespace framework
