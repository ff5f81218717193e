#pragma once
// The sprite renderer of the Direct3D 8 utility library: Begin takes no flags and always blends
// source alpha over inverse source alpha, End puts back the states Begin changed. Each Draw
// places the source rectangle at the origin, scales it about the origin, turns it about the
// rotation centre (a point of the scaled picture) and translates it.
#include <cstdint>

#include "platform/gfx/device.h"
#include "platform/gfx/math.h"
#include "platform/gfx/sprite.h"

namespace platform::gfx {

class Sprite8 : public RefCounted<Sprite8> {
  public:
    static Result Create(Device* device, Sprite8** sprite);

    Result Begin();
    // Null source: the whole texture; null scaling: 1; null centre: the origin; null
    // translation: none. rotation in radians, clockwise on screen.
    Result Draw(Texture* texture, const Rect* source, const Vector2* scaling,
                const Vector2* rotation_centre, float rotation, const Vector2* translation,
                std::uint32_t color);
    Result End();

  private:
    friend class RefCounted<Sprite8>;
    explicit Sprite8(SpriteBatch* batch) : batch_(batch) {}
    ~Sprite8();
    SpriteBatch* batch_;
};

}  // namespace platform::gfx
