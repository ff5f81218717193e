#include "platform/gfx/sprite.h"

#include <algorithm>

namespace platform::gfx {
namespace {

struct SpriteVertex {
    float x, y, z, rhw;
    std::uint32_t color;
    float u, v;
};
constexpr std::uint32_t kSpriteFvf = kFvfXyzRhw | kFvfDiffuse | kFvfTex1;

template <typename E>
std::uint32_t U(E e) {
    return static_cast<std::uint32_t>(e);
}

const RenderState kRenderStatesTouched[] = {
    RenderState::AlphaBlendEnable, RenderState::SrcBlend,        RenderState::DestBlend,
    RenderState::BlendOp,          RenderState::AlphaTestEnable, RenderState::AlphaFunc,
    RenderState::AlphaRef,         RenderState::CullMode,        RenderState::ZEnable,
    RenderState::Lighting,         RenderState::FillMode,        RenderState::ShadeMode,
    RenderState::FogEnable,        RenderState::SpecularEnable,
};
const StageState kStageStatesTouched[] = {StageState::ColorOp,   StageState::ColorArg1,
                                          StageState::ColorArg2, StageState::AlphaOp,
                                          StageState::AlphaArg1, StageState::AlphaArg2};
const SamplerState kSamplerStatesTouched[] = {SamplerState::AddressU, SamplerState::AddressV,
                                              SamplerState::MagFilter, SamplerState::MinFilter,
                                              SamplerState::MipFilter};

}  // namespace

Result SpriteBatch::Create(Device* device, SpriteBatch** sprite) {
    if (sprite == nullptr) {
        return kErrInvalidCall;
    }
    *sprite = nullptr;
    if (device == nullptr) {
        return kErrInvalidCall;
    }
    *sprite = new SpriteBatch(device);
    return kOk;
}

SpriteBatch::SpriteBatch(Device* device) : device_(device) {
    device_->AddRef();
}

SpriteBatch::~SpriteBatch() {
    for (const Queued& q : queue_) {
        q.texture->Release();
    }
    device_->Release();
}

Result SpriteBatch::SetTransform(const Matrix* transform) {
    if (transform == nullptr) {
        return kErrInvalidCall;
    }
    transform_ = *transform;
    return kOk;
}

Result SpriteBatch::GetTransform(Matrix* transform) const {
    if (transform == nullptr) {
        return kErrInvalidCall;
    }
    *transform = transform_;
    return kOk;
}

void SpriteBatch::SaveStates() {
    saved_ = SavedState{};
    for (RenderState s : kRenderStatesTouched) {
        std::uint32_t v = 0;
        device_->GetRenderState(s, &v);
        saved_.render.emplace_back(s, v);
    }
    for (StageState s : kStageStatesTouched) {
        std::uint32_t v = 0;
        device_->GetTextureStageState(0, s, &v);
        saved_.stage0.emplace_back(s, v);
        device_->GetTextureStageState(1, s, &v);
        saved_.stage1.emplace_back(s, v);
    }
    for (SamplerState s : kSamplerStatesTouched) {
        std::uint32_t v = 0;
        device_->GetSamplerState(0, s, &v);
        saved_.sampler0.emplace_back(s, v);
    }
    saved_.texture = device_->GetBoundTexture(0);
    if (saved_.texture != nullptr) {
        saved_.texture->AddRef();
    }
    device_->GetFVF(&saved_.fvf);
}

void SpriteBatch::RestoreStates() {
    for (const auto& [s, v] : saved_.render) {
        device_->SetRenderState(s, v);
    }
    for (const auto& [s, v] : saved_.stage0) {
        device_->SetTextureStageState(0, s, v);
    }
    for (const auto& [s, v] : saved_.stage1) {
        device_->SetTextureStageState(1, s, v);
    }
    for (const auto& [s, v] : saved_.sampler0) {
        device_->SetSamplerState(0, s, v);
    }
    device_->SetTexture(0, saved_.texture);
    if (saved_.texture != nullptr) {
        saved_.texture->Release();
    }
    device_->SetFVF(saved_.fvf);
    saved_ = SavedState{};
}

void SpriteBatch::SetStates() {
    const bool blend = (flags_ & kSpriteAlphaBlend) != 0;
    auto rs = [this](RenderState s, std::uint32_t v) { device_->SetRenderState(s, v); };
    rs(RenderState::AlphaBlendEnable, blend ? 1u : 0u);
    rs(RenderState::SrcBlend, U(Blend::SrcAlpha));
    rs(RenderState::DestBlend, U(Blend::InvSrcAlpha));
    rs(RenderState::BlendOp, U(BlendOp::Add));
    rs(RenderState::AlphaTestEnable, blend ? 1u : 0u);
    rs(RenderState::AlphaFunc, U(Cmp::Greater));
    rs(RenderState::AlphaRef, 0);
    rs(RenderState::CullMode, U(Cull::None));
    rs(RenderState::ZEnable, 0);
    rs(RenderState::Lighting, 0);
    rs(RenderState::FillMode, 3);   // solid
    rs(RenderState::ShadeMode, 2);  // Gouraud
    rs(RenderState::FogEnable, 0);
    rs(RenderState::SpecularEnable, 0);
    auto ts = [this](std::uint32_t stage, StageState s, std::uint32_t v) {
        device_->SetTextureStageState(stage, s, v);
    };
    ts(0, StageState::ColorOp, U(TextureOp::Modulate));
    ts(0, StageState::ColorArg1, kTaTexture);
    ts(0, StageState::ColorArg2, kTaDiffuse);
    ts(0, StageState::AlphaOp, U(TextureOp::Modulate));
    ts(0, StageState::AlphaArg1, kTaTexture);
    ts(0, StageState::AlphaArg2, kTaDiffuse);
    ts(1, StageState::ColorOp, U(TextureOp::Disable));
    ts(1, StageState::AlphaOp, U(TextureOp::Disable));
    auto ss = [this](SamplerState s, std::uint32_t v) { device_->SetSamplerState(0, s, v); };
    ss(SamplerState::AddressU, U(Address::Clamp));
    ss(SamplerState::AddressV, U(Address::Clamp));
    ss(SamplerState::MagFilter, U(Filter::Linear));
    ss(SamplerState::MinFilter, U(Filter::Linear));
    ss(SamplerState::MipFilter, U(Filter::Linear));
}

Result SpriteBatch::Begin(std::uint32_t flags) {
    if (begun_) {
        return kErrInvalidCall;
    }
    begun_ = true;
    flags_ = flags;
    const bool modify = (flags_ & kSpriteDoNotModifyRenderState) == 0;
    if (modify && (flags_ & kSpriteDoNotSaveState) == 0) {
        SaveStates();
    }
    if (modify) {
        SetStates();
    }
    return kOk;
}

Result SpriteBatch::Draw(Texture* texture, const Rect* source, const Vector3* centre,
                         const Vector3* position, std::uint32_t color) {
    if (!begun_ || texture == nullptr) {
        return kErrInvalidCall;
    }
    const Rect src = source != nullptr ? *source : Rect{0, 0, texture->Width(), texture->Height()};
    const float w = static_cast<float>(src.right - src.left);
    const float h = static_cast<float>(src.bottom - src.top);
    const Vector3 c = centre != nullptr ? *centre : Vector3{};
    const Vector3 p = position != nullptr ? *position : Vector3{};
    Queued q;
    q.texture = texture;
    texture->AddRef();
    const float left = p.x - c.x, top = p.y - c.y;
    const float xs[4] = {left, left + w, left + w, left};
    const float ys[4] = {top, top, top + h, top + h};
    for (int i = 0; i < 4; ++i) {
        const Vector3 t = TransformCoord2D(transform_, xs[i], ys[i], p.z - c.z);
        // Texel centres onto pixel centres: a sprite at a whole position copies 1:1.
        q.x[i] = t.x - 0.5f;
        q.y[i] = t.y - 0.5f;
        q.z = t.z;
    }
    q.u0 = static_cast<float>(src.left) / static_cast<float>(texture->Width());
    q.u1 = static_cast<float>(src.right) / static_cast<float>(texture->Width());
    q.v0 = static_cast<float>(src.top) / static_cast<float>(texture->Height());
    q.v1 = static_cast<float>(src.bottom) / static_cast<float>(texture->Height());
    q.color = color;
    queue_.push_back(q);
    return kOk;
}

Result SpriteBatch::Flush() {
    if (!begun_) {
        return kErrInvalidCall;
    }
    if (flags_ & kSpriteSortTexture) {
        std::stable_sort(queue_.begin(), queue_.end(),
                         [](const Queued& a, const Queued& b) { return a.texture < b.texture; });
    } else if (flags_ & kSpriteSortDepthFrontToBack) {
        std::stable_sort(queue_.begin(), queue_.end(),
                         [](const Queued& a, const Queued& b) { return a.z < b.z; });
    } else if (flags_ & kSpriteSortDepthBackToFront) {
        std::stable_sort(queue_.begin(), queue_.end(),
                         [](const Queued& a, const Queued& b) { return a.z > b.z; });
    }
    device_->SetFVF(kSpriteFvf);
    for (const Queued& q : queue_) {
        const float z = std::clamp(q.z, 0.0f, 1.0f);
        const SpriteVertex v[4] = {{q.x[0], q.y[0], z, 1.0f, q.color, q.u0, q.v0},
                                   {q.x[1], q.y[1], z, 1.0f, q.color, q.u1, q.v0},
                                   {q.x[2], q.y[2], z, 1.0f, q.color, q.u1, q.v1},
                                   {q.x[3], q.y[3], z, 1.0f, q.color, q.u0, q.v1}};
        device_->SetTexture(0, q.texture);
        device_->DrawPrimitiveUP(Primitive::TriangleFan, 2, v, sizeof(SpriteVertex));
        q.texture->Release();
    }
    queue_.clear();
    return kOk;
}

Result SpriteBatch::End() {
    if (!begun_) {
        return kErrInvalidCall;
    }
    Flush();
    begun_ = false;
    const bool modify = (flags_ & kSpriteDoNotModifyRenderState) == 0;
    if (modify && (flags_ & kSpriteDoNotSaveState) == 0) {
        RestoreStates();
    }
    return kOk;
}

}  // namespace platform::gfx
