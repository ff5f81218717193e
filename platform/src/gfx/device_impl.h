#pragma once
// The state a Device carries: buffers, render/stage/sampler states, bound textures, transforms.
#include <array>
#include <cstdint>
#include <vector>

#include "gfx/raster_types.h"
#include "gfx/rasterizer.h"
#include "gfx/vertex_stage.h"
#include "platform/gfx/device.h"

namespace platform::gfx {

inline constexpr int kStageCount = 8;
inline constexpr int kSamplerCount = 16;
inline constexpr std::uint32_t kRenderStateCount = 256;
inline constexpr std::uint32_t kStageStateCount = 33;
inline constexpr std::uint32_t kSamplerStateCount = 14;

// Does the drawing and state restoring a sprite batch's End left pending (sprite.cpp).
void FinishParkedBatch(SpriteBatch* batch);

struct Device::Impl {
    WindowHandle window = nullptr;  // focus window
    PresentParameters params;
    int width = 0;
    int height = 0;
    bool target_alpha = false;  // A8R8G8B8 back buffer keeps alpha
    std::vector<std::uint32_t> color;
    std::vector<float> depth;  // empty without a depth buffer
    bool has_stencil = false;
    // Every depth value equals depth_value (after a whole clear, until a draw writes depth):
    // draws whose depth range passes against it skip the per-pixel test.
    bool depth_uniform = true;
    float depth_value = 1.0f;

    std::array<std::uint32_t, kRenderStateCount> render_states{};
    std::array<std::array<std::uint32_t, kStageStateCount>, kStageCount> stage_states{};
    std::array<std::array<std::uint32_t, kSamplerStateCount>, kSamplerCount> sampler_states{};
    std::array<Texture*, kStageCount> textures{};
    std::uint32_t fvf = 0;
    FvfLayout fvf_layout;  // DescribeFvf(fvf)
    Matrix world, view, projection;
    Viewport viewport;
    Material material;
    struct LightSlot {
        Light light;
        bool enabled = false;
    };
    std::vector<LightSlot> lights;  // grows to the highest index set or enabled
    VertexBuffer* stream = nullptr;
    std::uint32_t stream_offset = 0, stream_stride = 0;
    IndexBuffer* indices = nullptr;
    bool lost = false;
    bool in_scene = false;
    bool direct3d8 = false;  // created through the Direct3D 8 interface
    // Retrace pacing of Present: the host-clock time of retrace 0 and the last one used.
    bool retrace_started = false;
    std::uint32_t retrace_origin = 0;
    std::int64_t last_retrace = 0;
    std::uint32_t frame_latency = 0;  // 0: wait for each retrace; N: queue up to N frames

    // Sizes the buffers from params (0 means the 640 × 480 client area) and fills params in.
    void ApplyPresentParameters(const PresentParameters& p);
    // The states of a freshly created (or reset) device; unbinds every texture.
    void ResetStates();
    // Releases the bound textures and buffers.
    void Unbind();
    // The render target and clip rectangle of the buffers and viewport, rebuilt only after
    // either changed (TargetChanged).
    const raster::Target& Target() {
        if (target_dirty) {
            target_cache = MakeTarget();
            target_dirty = false;
        }
        return target_cache;
    }
    void TargetChanged() { target_dirty = true; }
    raster::Target MakeTarget();
    // Draws primitive_count primitives from vertex_count vertices at the stride, in order or
    // through indices relative to the first vertex (checked by the caller).
    void Draw(Primitive type, std::uint32_t primitive_count, const void* vertices,
              std::uint32_t stride, std::uint32_t vertex_count, const std::uint32_t* index_list) {
        if (primitive_count == 2 && index_list == nullptr && fvf_layout.pretransformed &&
            DrawRectQuad(type, vertices, stride)) {
            return;
        }
        DrawThroughPipeline(type, primitive_count, vertices, stride, vertex_count, index_list);
    }
    // Draw for anything but a rectangle DrawRectQuad takes.
    void DrawThroughPipeline(Primitive type, std::uint32_t primitive_count, const void* vertices,
                             std::uint32_t stride, std::uint32_t vertex_count,
                             const std::uint32_t* index_list);
    // Two pre-transformed triangles (a fan, strip or list) that make an axis-aligned rectangle,
    // read straight from the vertex bytes and drawn as the general path would draw them; false,
    // with nothing done, for any other draw.
    bool DrawRectQuad(Primitive type, const void* vertices, std::uint32_t stride);
    // Screen quads, each a fan (a, b, c, d) of pre-transformed vertices, drawn as DrawPrimitiveUP
    // draws such a fan; the target and states are taken once for all of them. Draws nothing
    // outside a scene or while lost.
    void DrawScreenQuads(const raster::Quad* quads, std::size_t count);
    // Axis-aligned screen rectangles that such quads make (see raster::DrawAxisRect), not culled.
    void DrawScreenRects(const raster::AxisRect* rects, std::size_t count);
    raster::PixelSetup MakePixelSetup() const;
    // The pixel setup of the current states, rebuilt only after a state changed; the second
    // form has the depth test dropped (for draws that pass it everywhere).
    const raster::PixelSetup& Setup(bool without_depth_test) {
        if (setup_dirty) {
            RebuildSetup();
        }
        return without_depth_test ? cached_setup_no_depth : cached_setup;
    }
    void RebuildSetup();
    void StatesChanged() { setup_dirty = true; }
    // Stores a render, stage or sampler state; a new value marks the pixel setup for rebuilding.
    void StoreState(std::uint32_t& slot, std::uint32_t value) {
        if (slot != value) {
            slot = value;
            StatesChanged();
        }
    }

    raster::Target target_cache;
    bool target_dirty = true;
    raster::PixelSetup cached_setup, cached_setup_no_depth;
    bool setup_dirty = true;
    // Setups met lately: states changed and changed back (a sprite batch's Begin and End) give
    // the same setup its old serial again, so what was prepared for it still holds.
    std::array<raster::PixelSetup, 4> recent_setups{};
    std::size_t recent_next = 0;
    std::uint32_t Rs(RenderState s) const { return render_states[static_cast<std::uint32_t>(s)]; }
};

}  // namespace platform::gfx
