/*
 * Wraps a SpriteBatch in a simpler sprite interface. Begin always asks for alpha blending. Draw
 * builds a 2D transformation from scaling, rotation centre, rotation and translation, sets it as
 * the batch transform, and queues the sprite with no centre or position. Each sprite therefore
 * keeps the transform that was current when it was drawn.
 */
#include "platform/gfx/sprite8.h"

namespace platform::gfx {

Result Sprite8::Create(Device* device, Sprite8** sprite) {
    if (sprite == nullptr) {
        return kErrInvalidCall;
    }
    *sprite = nullptr;
    SpriteBatch* batch = nullptr;
    const Result result = SpriteBatch::Create(device, &batch);
    if (result != kOk) {
        return result;
    }
    *sprite = new Sprite8(batch);
    return kOk;
}

Sprite8::~Sprite8() {
    batch_->Release();
}

Result Sprite8::Begin() {
    return batch_->Begin(kSpriteAlphaBlend);
}

Result Sprite8::Draw(Texture* texture, const Rect* source, const Vector2* scaling,
                     const Vector2* rotation_centre, float rotation, const Vector2* translation,
                     std::uint32_t color) {
    const Matrix transform =
        MatrixTransformation2D(nullptr, 0.0f, scaling, rotation_centre, rotation, translation);
    batch_->SetTransform(&transform);
    return batch_->Draw(texture, source, nullptr, nullptr, color);
}

Result Sprite8::End() {
    return batch_->End();
}

}  // namespace platform::gfx
