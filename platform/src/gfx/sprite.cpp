/*
 * Queues screen-space sprites between Begin and End and draws them through the device
 * implementation. Draw turns a source rectangle, centre and position through the batch transform
 * into four corners with a packed colour and texture rectangle, and takes a reference on the
 * texture. DrawQueue, run by Flush or FinishEnd, sorts as the flags ask and sends each run of one
 * texture as axis-aligned rectangles or as quads, releasing those references. Begin saves and sets
 * the device states the flags allow, and FinishEnd puts saved ones back. End with no flag but
 * alpha blend parks the batch on the device instead of drawing, so a following Begin with the same
 * flags resumes the same queue without touching any state.
 */
#include "platform/gfx/sprite.h"

#include <algorithm>
#include <cmath>

#include "gfx/axis_rect_fit.h"
#include "gfx/device_impl.h"
#include "gfx/screen_quad.h"

namespace platform::gfx {
namespace {

// The vertex format DrawQueue sets before drawing: pre-transformed position with rhw, diffuse
// colour and one texture coordinate pair, the fields ScreenQuad fills.
constexpr std::uint32_t kSpriteFvf = kFvfXyzRhw | kFvfDiffuse | kFvfTex1;

// Casts an enumerator to the 32-bit value the state setters take.
template <typename E>
std::uint32_t U(E e) {
    return static_cast<std::uint32_t>(e);
}

// The render states SetStates writes. SaveStates and RestoreStates walk these arrays by index up
// to the sizes of the saved_ arrays, so an entry added here needs a matching slot there.
const RenderState kRenderStatesTouched[] = {
    RenderState::AlphaBlendEnable, RenderState::SrcBlend,        RenderState::DestBlend,
    RenderState::BlendOp,          RenderState::AlphaTestEnable, RenderState::AlphaFunc,
    RenderState::AlphaRef,         RenderState::CullMode,        RenderState::ZEnable,
    RenderState::Lighting,         RenderState::FillMode,        RenderState::ShadeMode,
    RenderState::FogEnable,        RenderState::SpecularEnable,
};
// Saved and restored for texture stages 0 and 1 alike, since SetStates disables stage 1.
const StageState kStageStatesTouched[] = {StageState::ColorOp,   StageState::ColorArg1,
                                          StageState::ColorArg2, StageState::AlphaOp,
                                          StageState::AlphaArg1, StageState::AlphaArg2};
// Sampler states of stage 0, the only sampler the batch changes.
const SamplerState kSamplerStatesTouched[] = {SamplerState::AddressU, SamplerState::AddressV,
                                              SamplerState::MagFilter, SamplerState::MinFilter,
                                              SamplerState::MipFilter};
// Pins the list lengths that the saved_ loops index by, so changing a list without its saved_
// array trips this.
static_assert(std::size(kRenderStatesTouched) == 14 && std::size(kStageStatesTouched) == 6 &&
              std::size(kSamplerStatesTouched) == 5);

}  // namespace

// The fan of pre-transformed vertices a sprite is drawn as.
raster::Quad SpriteBatch::ScreenQuad(const Queued& q) {
    // Depth is clamped into [0, 1], and colour is unpacked from ARGB into 0..255 floats:
    // 0x80FF4000 gives a 128, r 255, g 64, b 0.
    const float z = std::clamp(q.z, 0.0f, 1.0f);
    const float a = static_cast<float>(q.color >> 24);
    const float r = static_cast<float>((q.color >> 16) & 0xFF);
    const float g = static_cast<float>((q.color >> 8) & 0xFF);
    const float b = static_cast<float>(q.color & 0xFF);
    // Corner i takes u and v in the order Draw lays out its corners: 0 top-left (u0, v0), 1
    // top-right (u1, v0), 2 bottom-right (u1, v1), 3 bottom-left (u0, v1).
    const float us[4] = {q.u0, q.u1, q.u1, q.u0};
    const float vs[4] = {q.v0, q.v0, q.v1, q.v1};
    raster::Quad quad;
    for (int i = 0; i < 4; ++i) {
        // rhw is 1 for every corner, so no perspective enters the texture mapping.
        quad.v[i] = raster::Vertex{q.x[i], q.y[i], z, 1.0f, r, g, b, a, us[i], vs[i]};
    }
    return quad;
}

// The rectangle the rasteriser would find in the sprite's quad, decided as it decides: false
// when the quad is not an axis-aligned rectangle with u across (or is not finite, or lies
// beyond the guard band); culled when the cull mode drops its winding.
bool SpriteBatch::AsAxisRect(const Queued& q, Cull cull, raster::AxisRect* rect, bool* culled) {
    // Every corner must lie within the rasteriser's axis-rectangle guard band before the rectangle
    // path is taken.
    for (int i = 0; i < 4; ++i) {
        // (False for NaN too.)
        if (!(std::fabs(q.x[i]) <= raster::kAxisRectGuard &&
              std::fabs(q.y[i]) <= raster::kAxisRectGuard)) {
            return false;
        }
    }
    // Non-finite depth or texture coordinates also send the sprite to the quad path.
    for (const float v : {q.z, q.u0, q.u1, q.v0, q.v1}) {
        if (!std::isfinite(v)) {
            return false;
        }
    }
    // Edges 0–1 and 2–3 must be horizontal and edges 1–2 and 3–0 vertical, which is what Draw
    // produces when the transform has no rotation or shear. A 90° turn makes edge 0–1 vertical and
    // fails here.
    if (!(q.y[0] == q.y[1] && q.x[1] == q.x[2] && q.y[2] == q.y[3] && q.x[3] == q.x[0])) {
        return false;
    }
    // Corners a = 0 (u0, v0), b = 1 (u1, v0) and c = 2 (u1, v1), as the rasteriser takes them.
    const float z = std::clamp(q.z, 0.0f, 1.0f);
    // These corners carry the packed colour, not the unpacked floats ScreenQuad uses.
    const ScreenCorner a{q.x[0], q.y[0], z, 1.0f, q.color, q.u0, q.v0};
    const ScreenCorner b{q.x[1], q.y[1], z, 1.0f, q.color, q.u1, q.v0};
    const ScreenCorner c{q.x[2], q.y[2], z, 1.0f, q.color, q.u1, q.v1};
    *culled = raster::FinishAxisRect(cull, false, a, b, c, rect) == raster::RectFit::Culled;
    // A culled rectangle still returns true, so the caller neither draws it nor falls back to the
    // quad path.
    return true;
}

Result SpriteBatch::Create(Device* device, SpriteBatch** sprite) {
    if (sprite == nullptr) {
        return kErrInvalidCall;
    }
    *sprite = nullptr;
    // The out pointer is checked first and then cleared, so a null device leaves *sprite null
    // rather than stale.
    if (device == nullptr) {
        return kErrInvalidCall;
    }
    *sprite = new SpriteBatch(device);
    return kOk;
}

// The batch holds a device reference for its whole life, and the destructor drops it last.
SpriteBatch::SpriteBatch(Device* device) : device_(device) {
    device_->AddRef();
}

// Lets the device implementation run FinishEnd on a batch that End parked.
void FinishParkedBatch(SpriteBatch* batch) {
    batch->FinishEnd();
}

SpriteBatch::~SpriteBatch() {
    // A batch still parked is settled first, while it still holds the device and its queued
    // textures.
    if (device_->impl_.Parked() == this) {
        device_->impl_.Settle();
    }
    // Textures still queued are ones DrawQueue never reached, and their Draw references are
    // dropped here.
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
    for (std::size_t i = 0; i < saved_.render.size(); ++i) {
        device_->GetRenderState(kRenderStatesTouched[i], &saved_.render[i]);
    }
    for (std::size_t i = 0; i < saved_.stage0.size(); ++i) {
        // Both stages are read for each stage state; the sampler loop below covers stage 0 only.
        device_->GetTextureStageState(0, kStageStatesTouched[i], &saved_.stage0[i]);
        device_->GetTextureStageState(1, kStageStatesTouched[i], &saved_.stage1[i]);
    }
    for (std::size_t i = 0; i < saved_.sampler0.size(); ++i) {
        device_->GetSamplerState(0, kSamplerStatesTouched[i], &saved_.sampler0[i]);
    }
    // The bound texture gains a reference, so it stays alive until RestoreStates rebinds it and
    // drops that reference.
    saved_.texture = device_->GetBoundTexture(0);
    if (saved_.texture != nullptr) {
        saved_.texture->AddRef();
    }
    // The vertex format is saved too, since DrawQueue sets its own.
    device_->GetFVF(&saved_.fvf);
}

void SpriteBatch::RestoreStates() {
    for (std::size_t i = 0; i < saved_.render.size(); ++i) {
        device_->SetRenderState(kRenderStatesTouched[i], saved_.render[i]);
    }
    for (std::size_t i = 0; i < saved_.stage0.size(); ++i) {
        device_->SetTextureStageState(0, kStageStatesTouched[i], saved_.stage0[i]);
        device_->SetTextureStageState(1, kStageStatesTouched[i], saved_.stage1[i]);
    }
    for (std::size_t i = 0; i < saved_.sampler0.size(); ++i) {
        device_->SetSamplerState(0, kSamplerStatesTouched[i], saved_.sampler0[i]);
    }
    // The texture is rebound before its saved reference is dropped.
    device_->SetTexture(0, saved_.texture);
    if (saved_.texture != nullptr) {
        saved_.texture->Release();
    }
    device_->SetFVF(saved_.fvf);
    // Emptied so that no texture pointer outlives the reference just released.
    saved_ = SavedState{};
}

void SpriteBatch::SetStates() {
    // The alpha-blend flag turns on both blending and the alpha test. With AlphaRef 0 and Greater,
    // texels whose modulated alpha is 0 are not written.
    const bool blend = (flags_ & kSpriteAlphaBlend) != 0;
    auto rs = [this](RenderState s, std::uint32_t v) { device_->SetRenderState(s, v); };
    rs(RenderState::AlphaBlendEnable, blend ? 1u : 0u);
    rs(RenderState::SrcBlend, U(Blend::SrcAlpha));
    rs(RenderState::DestBlend, U(Blend::InvSrcAlpha));
    rs(RenderState::BlendOp, U(BlendOp::Add));
    rs(RenderState::AlphaTestEnable, blend ? 1u : 0u);
    rs(RenderState::AlphaFunc, U(Cmp::Greater));
    rs(RenderState::AlphaRef, 0);
    // Culling and depth are switched off, so sprites draw in queue order whatever their winding or
    // z.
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
    // Stage 0 multiplies the texture by the sprite's colour for both colour and alpha. Stage 1 is
    // disabled so that nothing follows it.
    ts(0, StageState::ColorOp, U(TextureOp::Modulate));
    ts(0, StageState::ColorArg1, kTaTexture);
    ts(0, StageState::ColorArg2, kTaDiffuse);
    ts(0, StageState::AlphaOp, U(TextureOp::Modulate));
    ts(0, StageState::AlphaArg1, kTaTexture);
    ts(0, StageState::AlphaArg2, kTaDiffuse);
    ts(1, StageState::ColorOp, U(TextureOp::Disable));
    ts(1, StageState::AlphaOp, U(TextureOp::Disable));
    auto ss = [this](SamplerState s, std::uint32_t v) { device_->SetSamplerState(0, s, v); };
    // Clamped addressing keeps a sub-rectangle's edge from sampling the opposite side of the
    // texture.
    ss(SamplerState::AddressU, U(Address::Clamp));
    ss(SamplerState::AddressV, U(Address::Clamp));
    ss(SamplerState::MagFilter, U(Filter::Linear));
    ss(SamplerState::MinFilter, U(Filter::Linear));
    ss(SamplerState::MipFilter, U(Filter::Linear));
}

Result SpriteBatch::Begin(std::uint32_t flags) {
    // A second Begin before End is refused.
    if (begun_) {
        return kErrInvalidCall;
    }
    if (device_->impl_.Parked() == this) {
        // A parked batch resumes only with the same flags. Its queue stays and keeps growing, and
        // saved_ still holds the states from before its first Begin, which the final End restores.
        if (flags == flags_) {
            // Nothing reached the device since End: its states are still the batch's.
            device_->impl_.Park(nullptr);
            begun_ = true;
            return kOk;
        }
        // With different flags the parked batch is settled before this Begin saves and sets states
        // afresh.
        device_->impl_.Settle();
    }
    begun_ = true;
    flags_ = flags;
    // DoNotModifyRenderState also suppresses saving, since nothing changed needs restoring.
    // DoNotSaveState alone sets states without keeping the old ones.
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
    // A null source means the whole texture, and a null centre or position means the origin.
    if (!begun_ || texture == nullptr) {
        return kErrInvalidCall;
    }
    const Rect src = source != nullptr ? *source : Rect{0, 0, texture->Width(), texture->Height()};
    const float w = static_cast<float>(src.right - src.left);
    const float h = static_cast<float>(src.bottom - src.top);
    // The centre is subtracted from the position, so the source point at the centre lands on the
    // position: centre (8, 8) and position (100, 50) put the top-left corner at (92, 42) before
    // the transform.
    const Vector3 c = centre != nullptr ? *centre : Vector3{};
    const Vector3 p = position != nullptr ? *position : Vector3{};
    Queued& q = queue_.emplace_back();  // filled in place: no copy of a half-written record
    q.texture = texture;
    // This reference is dropped by DrawQueue after drawing, or by the destructor if the queue is
    // never drawn.
    texture->AddRef();
    const float left = p.x - c.x, top = p.y - c.y;
    // Corners run top-left, top-right, bottom-right, bottom-left, the order ScreenQuad and
    // AsAxisRect expect.
    const float xs[4] = {left, left + w, left + w, left};
    const float ys[4] = {top, top, top + h, top + h};
    for (int i = 0; i < 4; ++i) {
        // q.z is written for each corner, so the sprite keeps the depth of the last one.
        const Vector3 t = TransformCoord2D(transform_, xs[i], ys[i], p.z - c.z);
        // Texel centres onto pixel centres: a sprite at a whole position copies 1:1.
        q.x[i] = t.x - 0.5f;
        q.y[i] = t.y - 0.5f;
        q.z = t.z;
    }
    if (source == nullptr) {  // the whole texture, as the quotients below would give it
        q.u0 = q.v0 = 0.0f;
        q.u1 = q.v1 = 1.0f;
    } else {
        // Texel edges are divided by the texture size: a source left of 16 in a 64-wide texture
        // gives u0 0.25.
        q.u0 = static_cast<float>(src.left) / static_cast<float>(texture->Width());
        q.u1 = static_cast<float>(src.right) / static_cast<float>(texture->Width());
        q.v0 = static_cast<float>(src.top) / static_cast<float>(texture->Height());
        q.v1 = static_cast<float>(src.bottom) / static_cast<float>(texture->Height());
    }
    q.color = color;
    return kOk;
}

Result SpriteBatch::Flush() {
    // Flush draws and empties the queue but leaves the batch begun and its states set.
    if (!begun_) {
        return kErrInvalidCall;
    }
    DrawQueue();
    return kOk;
}

void SpriteBatch::DrawQueue() {
    // Texture sorting takes precedence over depth sorting, and stable_sort keeps Draw order among
    // equal keys. Sorting by pointer only groups equal textures into one run, so each is bound
    // once.
    if (flags_ & kSpriteSortTexture) {
        std::stable_sort(queue_.begin(), queue_.end(),
                         [](const Queued& a, const Queued& b) { return a.texture < b.texture; });
    } else if (flags_ & kSpriteSortDepthFrontToBack) {
        // Smaller z draws first.
        std::stable_sort(queue_.begin(), queue_.end(),
                         [](const Queued& a, const Queued& b) { return a.z < b.z; });
    } else if (flags_ & kSpriteSortDepthBackToFront) {
        std::stable_sort(queue_.begin(), queue_.end(),
                         [](const Queued& a, const Queued& b) { return a.z > b.z; });
    }
    device_->SetFVF(kSpriteFvf);
    // Each run of one texture goes to the device at once: sprites whose corners make an
    // axis-aligned rectangle (no rotation) as rectangles, the others as the quads that
    // DrawPrimitiveUP would make of their vertices, in their order.
    Device::Impl& device = *device_->impl_;
    // The device's current cull mode is read so that AsAxisRect culls a rectangle exactly as the
    // rasteriser would cull its quad. SetStates makes it None unless the flags forbid changing
    // states.
    std::uint32_t cull_state = 0;
    device_->GetRenderState(RenderState::CullMode, &cull_state);
    const Cull cull = static_cast<Cull>(cull_state);
    // Rectangles go to the device a few dozen at a time, while they are still in the cache.
    constexpr std::size_t kRectsAtOnce = 64;
    // These are thread-local so their capacity is reused from call to call. Both are empty between
    // calls because each run ends with draw_pending.
    thread_local std::vector<raster::AxisRect> rects;
    thread_local std::vector<raster::Quad> quads;
    // Only one of the two lists is non-empty here, because the loop below draws the other before
    // adding. Drawing rectangles before quads therefore keeps queue order.
    const auto draw_pending = [&] {
        device.DrawScreenRects(rects.data(), rects.size());
        device.DrawScreenQuads(quads.data(), quads.size());
        rects.clear();
        quads.clear();
    };
    for (std::size_t first = 0; first < queue_.size();) {
        Texture* texture = queue_[first].texture;
        device_->SetTexture(0, texture);
        std::size_t end = first;
        // The run extends while the texture matches; after a texture sort, a run holds every
        // sprite of that texture.
        for (; end < queue_.size() && queue_[end].texture == texture; ++end) {
            const Queued& q = queue_[end];
            // Rectangles are built in place; while quads wait, no rectangle does.
            const bool quads_waiting = !quads.empty();
            bool culled = false;
            // A rectangle slot is appended and filled in place. It is popped again if the sprite
            // is culled or is not a rectangle.
            if (AsAxisRect(q, cull, &rects.emplace_back(), &culled)) {
                if (quads_waiting) {
                    device.DrawScreenQuads(quads.data(), quads.size());
                    quads.clear();
                }
                if (culled) {
                    rects.pop_back();
                } else if (rects.size() == kRectsAtOnce) {
                    draw_pending();
                }
                continue;
            }
            rects.pop_back();
            // Pending rectangles go out before this quad joins the list, keeping draw order.
            if (!rects.empty()) {
                draw_pending();
            }
            quads.push_back(ScreenQuad(q));
        }
        // The run is drawn before the next texture is bound.
        draw_pending();
        // Each sprite's Draw reference is released here, and first reaches end, which starts the
        // next run.
        for (; first < end; ++first) {
            queue_[first].texture->Release();
        }
    }
    queue_.clear();
}

Result SpriteBatch::End() {
    if (!begun_) {
        return kErrInvalidCall;
    }
    begun_ = false;
    // Only a batch with no flag but alpha blend is parked. Such a batch saved and set every state
    // and sorts nothing, so another Begin with the same flags can add to it without any state
    // work.
    if ((flags_ & ~kSpriteAlphaBlend) == 0) {
        device_->impl_.Settle();  // a batch that ended earlier draws first
        // The queue is not drawn now; it waits until the batch is settled or resumes.
        device_->impl_.Park(this);
        return kOk;
    }
    FinishEnd();
    return kOk;
}

void SpriteBatch::FinishEnd() {
    // Draws the queue, then restores states only when Begin saved them.
    DrawQueue();
    const bool modify = (flags_ & kSpriteDoNotModifyRenderState) == 0;
    if (modify && (flags_ & kSpriteDoNotSaveState) == 0) {
        RestoreStates();
    }
}

}  // namespace platform::gfx
