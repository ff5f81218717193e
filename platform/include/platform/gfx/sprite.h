#pragma once
// The utility library's sprite renderer: textured screen rectangles queued between Begin and
// End (or Flush) and drawn through the device in the order given, each with a source
// rectangle, a centre, a position, a colour and the batch's current 2D transform.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/gfx/device.h"
#include "platform/gfx/math.h"

namespace platform::gfx {
namespace raster {
struct Quad;
struct AxisRect;
}  // namespace raster

inline constexpr std::uint32_t kSpriteDoNotSaveState = 0x01;
inline constexpr std::uint32_t kSpriteDoNotModifyRenderState = 0x02;
inline constexpr std::uint32_t kSpriteObjectSpace = 0x04;
inline constexpr std::uint32_t kSpriteBillboard = 0x08;
inline constexpr std::uint32_t kSpriteAlphaBlend = 0x10;
inline constexpr std::uint32_t kSpriteSortTexture = 0x20;
inline constexpr std::uint32_t kSpriteSortDepthFrontToBack = 0x40;
inline constexpr std::uint32_t kSpriteSortDepthBackToFront = 0x80;

class SpriteBatch : public RefCounted<SpriteBatch> {
  public:
    // The sprite object for a device (the batch keeps a reference to it).
    static Result Create(Device* device, SpriteBatch** sprite);

    // Unless kSpriteDoNotModifyRenderState: no depth test, no culling, no lighting; stage 0
    // modulating texture and diffuse colour and alpha; linear filtering, clamped addressing;
    // with kSpriteAlphaBlend, blending SRCALPHA / INVSRCALPHA and an alpha test dropping
    // alpha 0. Unless kSpriteDoNotSaveState, End puts back every state Begin changed.
    Result Begin(std::uint32_t flags);
    // Queues one sprite: the texels of source (null: the whole texture) with centre (null:
    // the top left) placed at position (null: the origin), then transformed. A null texture
    // is an invalid call.
    Result Draw(Texture* texture, const Rect* source, const Vector3* centre,
                const Vector3* position, std::uint32_t color);
    Result Flush();  // draws what is queued
    // Draws what is queued and puts the states back. A batch begun with no flag but
    // kSpriteAlphaBlend leaves both pending until the device is next reached, so that a Begin
    // with the same flags before then (a batch per sprite) carries on collecting; every device
    // call first finishes the pending End, and nothing it would show differs.
    Result End();
    Result SetTransform(const Matrix* transform);
    Result GetTransform(Matrix* transform) const;
    Result OnLostDevice() { return kOk; }
    Result OnResetDevice() { return kOk; }

  private:
    struct Queued {
        Texture* texture;
        float x[4], y[4], z;
        float u0, v0, u1, v1;
        std::uint32_t color;
    };
    // The values Begin changes, in the order of the lists in sprite.cpp.
    struct SavedState {
        std::array<std::uint32_t, 14> render{};
        std::array<std::uint32_t, 6> stage0{}, stage1{};
        std::array<std::uint32_t, 5> sampler0{};
        Texture* texture = nullptr;
        std::uint32_t fvf = 0;
    };

    friend class RefCounted<SpriteBatch>;
    friend void FinishParkedBatch(SpriteBatch* batch);
    explicit SpriteBatch(Device* device);
    ~SpriteBatch();
    void SetStates();
    void SaveStates();
    void RestoreStates();
    void DrawQueue();
    void FinishEnd();  // End's drawing and state restoring
    static raster::Quad ScreenQuad(const Queued& q);
    static bool AsAxisRect(const Queued& q, Cull cull, raster::AxisRect* rect, bool* culled);

    Device* device_;
    Matrix transform_;
    std::uint32_t flags_ = 0;
    bool begun_ = false;
    std::vector<Queued> queue_;
    SavedState saved_;
};

}  // namespace platform::gfx
