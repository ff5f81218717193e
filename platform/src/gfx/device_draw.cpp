// The device's draw calls: from memory, from a vertex buffer, and indexed; every one checks
// the ranges it reads before anything is drawn.
#include <algorithm>
#include <cmath>

#include "gfx/axis_rect_fit.h"
#include "gfx/device_impl.h"
#include "gfx/rasterizer.h"
#include "gfx/screen_quad.h"
#include "gfx/transform_stage.h"
#include "gfx/vertex_stage.h"

namespace platform::gfx {
namespace {

// These two overloads let DepthRangePasses read depths either from rasteriser vertices (their z)
// or from a plain float array, which is what DrawScreenRects passes for its single depth.
float DepthOf(const raster::Vertex& v) {
    return v.z;
}
float DepthOf(float z) {
    return z;
}

// True when every depth from lo to hi passes the test against one stored value.
bool RangePasses(Cmp func, float lo, float hi, float stored) {
    // For the ordered tests only one end of the range matters. With LessEqual, hi <= stored means
    // every depth in [lo, hi] also passes: lo 0.2 and hi 0.5 against stored 1.0 pass. Equal passes
    // only when the range is the single value stored.
    switch (func) {
        case Cmp::Always:
            return true;
        case Cmp::LessEqual:
            return hi <= stored;
        case Cmp::Less:
            return hi < stored;
        case Cmp::GreaterEqual:
            return lo >= stored;
        case Cmp::Greater:
            return lo > stored;
        case Cmp::Equal:
            return lo == stored && hi == stored;
        // Any other comparison returns false, so the caller keeps the per-pixel depth test instead
        // of skipping it.
        default:
            return false;
    }
}

// True when every depth the vertices can produce passes the test against one stored value.
template <typename Vertices>
bool DepthRangePasses(Cmp func, const Vertices& vertices, const raster::Target& target,
                      float stored) {
    // The range starts inverted (lo at max_z, hi at min_z) so the first finite depth sets both
    // ends. Non-finite depths are skipped, and each finite one is clamped to the target's z range
    // first: depths 0.3, 1.4 and NaN with range 0..1 give lo 0.3 and hi 1.0.
    float lo = target.max_z, hi = target.min_z;
    for (const auto& v : vertices) {
        if (std::isfinite(DepthOf(v))) {
            const float z = std::clamp(DepthOf(v), target.min_z, target.max_z);
            lo = std::min(lo, z);
            hi = std::max(hi, z);
        }
    }
    return lo > hi || RangePasses(func, lo, hi, stored);  // lo > hi: nothing finite to draw
}

// Any stored cull-mode value other than Cw or Ccw maps to None, including values outside the enum,
// so no unknown mode reaches the rasteriser.
Cull CullOf(std::uint32_t state) {
    const Cull cull = static_cast<Cull>(state);
    return cull == Cull::Cw || cull == Cull::Ccw ? cull : Cull::None;
}

// Copies the lighting render states and the material into the transform stage's setup. Only
// enabled Directional lights are passed, in index order, and only up to kMaxActiveLights of them;
// point and spot lights that SetLight accepts are not passed here.
LightingSetup MakeLighting(const Device::Impl& d) {
    LightingSetup ls;
    ls.enabled = d.Rs(RenderState::Lighting) != 0;
    ls.specular = d.Rs(RenderState::SpecularEnable) != 0;
    ls.local_viewer = d.Rs(RenderState::LocalViewer) != 0;
    ls.normalize = d.Rs(RenderState::NormalizeNormals) != 0;
    ls.color_vertex = d.Rs(RenderState::ColorVertex) != 0;
    ls.diffuse_source = static_cast<MaterialSource>(d.Rs(RenderState::DiffuseMaterialSource));
    ls.specular_source = static_cast<MaterialSource>(d.Rs(RenderState::SpecularMaterialSource));
    ls.ambient_source = static_cast<MaterialSource>(d.Rs(RenderState::AmbientMaterialSource));
    ls.emissive_source = static_cast<MaterialSource>(d.Rs(RenderState::EmissiveMaterialSource));
    ls.ambient = d.Rs(RenderState::Ambient);
    ls.material = d.material;
    for (const Device::Impl::LightSlot& slot : d.lights) {
        if (slot.enabled && slot.light.type == LightType::Directional &&
            ls.light_count < kMaxActiveLights) {
            ls.lights[ls.light_count++] = slot.light;
        }
    }
    return ls;
}

// The rectangle of a quad (corners in fan order, a list's vertices from base at the stride)
// that is axis-aligned, or None.
__attribute__((noinline)) raster::RectFit FitRectQuad(Primitive type, const FvfLayout& layout,
                                                      const std::uint8_t* const corners[4],
                                                      const std::uint8_t* base,
                                                      std::uint32_t stride, Cull cull,
                                                      raster::AxisRect* rect) {
    // Each test below returns RectFit::None as soon as it fails. DrawRectQuad then returns false
    // and the draw goes through DrawThroughPipeline instead.
    const ScreenQuad q = ReadScreenQuad(layout, corners);
    if (!InRectRange(q)) {
        return raster::RectFit::None;
    }
    const raster::RectShape shape = raster::ShapeOf(EdgeMatches(q));
    if (shape == raster::RectShape::None || !SameShade(q)) {
        return raster::RectFit::None;
    }
    const ScreenCorner a = q.Corner(0), b = q.Corner(1), c = q.Corner(2);
    // A list repeats a and c as its fourth and fifth vertices.
    if (type == Primitive::TriangleList &&
        (!SameCorner(ReadScreenCorner(layout, base + std::size_t{stride} * 3), a) ||
         !SameCorner(ReadScreenCorner(layout, base + std::size_t{stride} * 4), c))) {
        return raster::RectFit::None;
    }
    // FinishAxisRect gets three corners, the cull mode and whether the shape is Turned, and it
    // fills rect.
    return raster::FinishAxisRect(cull, shape == raster::RectShape::Turned, a, b, c, rect);
}

}  // namespace

bool Device::Impl::DrawRectQuad(Primitive type, const void* vertices, std::uint32_t stride) {
    const auto* base = static_cast<const std::uint8_t*>(vertices);
    // The size_t conversion keeps stride * i from wrapping in 32-bit arithmetic.
    auto at = [base, stride](int i) { return base + std::size_t{stride} * i; };
    // Corners a, b, c, d of the fan each kind makes of its vertices.
    const std::uint8_t* corners[4];
    switch (type) {
        case Primitive::TriangleFan:
            corners[0] = at(0), corners[1] = at(1), corners[2] = at(2), corners[3] = at(3);
            break;
        case Primitive::TriangleStrip:
            // A strip's triangles (0,1,2) and (1,2,3) share the edge 1–2, so going round the
            // outline visits vertices 0, 1, 3, 2.
            corners[0] = at(0), corners[1] = at(1), corners[2] = at(3), corners[3] = at(2);
            break;
        case Primitive::TriangleList:
            // (a, b, c), (a, c, d).
            corners[0] = at(0), corners[1] = at(1), corners[2] = at(2), corners[3] = at(5);
            break;
        // Any other primitive type returns false, and Draw falls back to DrawThroughPipeline.
        default:
            return false;
    }
    const FvfLayout& layout = fvf_layout;
    const Cull cull = CullOf(Rs(RenderState::CullMode));
    raster::AxisRect rect;
    raster::RectFit fit = raster::RectFit::None;
    // (A list must also repeat a and c, which only the general reading checks.)
    if (type != Primitive::TriangleList && IsPackedTexturedLayout(layout)) {
        fit = FitPackedUprightQuad(corners, cull, &rect);
    }
    // The packed fast path is tried first. When it finds no fit, or was not tried, the general
    // reading in FitRectQuad decides.
    if (fit == raster::RectFit::None) {
        fit = FitRectQuad(type, layout, corners, base, stride, cull, &rect);
        if (fit == raster::RectFit::None) {
            return false;
        }
    }
    const raster::Target& target = Target();
    const raster::PixelSetup& full = Setup(false);
    // Every corner has this depth.
    const float z = std::clamp(rect.z, target.min_z, target.max_z);
    // The test is dropped only when depth testing is on, the buffer is uniform, and the one
    // clamped depth passes against depth_value. After a clear to 1.0 with LessEqual, a rectangle
    // at z 0.5 passes everywhere, so Setup(true) is used.
    const bool skip_depth_test =
        full.z_test && depth_uniform && RangePasses(full.z_func, z, z, depth_value);
    const raster::PixelSetup& setup = skip_depth_test ? Setup(true) : full;
    // A depth-writing draw ends uniformity even when it skipped the test, because the pixels it
    // writes may now differ from depth_value. This comes after the skip decision, which must see
    // the buffer as it was before the draw.
    if (setup.z_write) {
        depth_uniform = false;
    }
    // A fit that is neither None nor Drawn still counts as handled: true is returned and nothing
    // is drawn, so the pipeline does not draw it either.
    if (fit == raster::RectFit::Drawn) {
        raster::DrawAxisRect(target, setup, rect);
    }
    return true;
}

void Device::Impl::DrawThroughPipeline(Primitive type, std::uint32_t n, const void* vertices,
                                       std::uint32_t stride, std::uint32_t vertex_count,
                                       const std::uint32_t* index_list) {
    const raster::Target& target = Target();
    const Cull cull = CullOf(Rs(RenderState::CullMode));
    // Untransformed vertices go through ProcessVertices and DrawTransformed with the full setup.
    // This branch never takes the depth-skip path.
    if (!fvf_layout.pretransformed) {
        // These thread_local vectors keep their capacity between draws on the same thread, so
        // repeated draws reuse the storage.
        thread_local std::vector<ClipSpaceVertex> clip;
        TransformSetup xf{world, view, projection, viewport, MakeLighting(*this)};
        ProcessVertices(fvf_layout, vertices, stride, vertex_count, xf, &clip);
        const raster::PixelSetup& setup = Setup(false);
        if (setup.z_write) {
            depth_uniform = false;
        }
        DrawTransformed(target, setup, cull, viewport, type, n, clip, index_list);
        return;
    }
    thread_local std::vector<raster::Vertex> fetched;
    thread_local std::vector<raster::Vertex> gathered;
    FetchVertices(fvf_layout, vertices, stride, vertex_count, &fetched);
    const std::vector<raster::Vertex>* screen = &fetched;
    if (index_list != nullptr) {
        // Indices are resolved here: gathered gets one fetched vertex per index,
        // VertexCountFor(type, n) of them (6 for a list of two triangles). DrawIndexedPrimitive
        // has already checked each index against vertex_count, so fetched[index] exists. The depth
        // range below then covers exactly the vertices that are drawn.
        const std::uint64_t used = VertexCountFor(type, n);
        gathered.resize(used);
        for (std::uint64_t i = 0; i < used; ++i) {
            gathered[i] = fetched[index_list[i]];
        }
        screen = &gathered;
    }
    const raster::PixelSetup& full = Setup(false);
    const bool skip_depth_test =
        full.z_test && depth_uniform && DepthRangePasses(full.z_func, *screen, target, depth_value);
    const raster::PixelSetup& setup = skip_depth_test ? Setup(true) : full;
    if (setup.z_write) {
        depth_uniform = false;
    }
    DrawPrimitives(target, setup, cull, type, n, *screen);
}

void Device::Impl::DrawScreenQuads(const raster::Quad* quads, std::size_t count) {
    if (!in_scene || lost || count == 0) {
        return;
    }
    const raster::Target& target = Target();
    const Cull cull = CullOf(Rs(RenderState::CullMode));
    // Both setups are taken once, before the loop. The skip decision is still made for each quad,
    // because a depth-writing quad clears depth_uniform for the quads after it.
    const raster::PixelSetup& full = Setup(false);
    const raster::PixelSetup& no_depth = Setup(true);
    for (std::size_t i = 0; i < count; ++i) {
        const raster::Vertex(&q)[4] = quads[i].v;
        const bool skip_depth_test =
            full.z_test && depth_uniform && DepthRangePasses(full.z_func, q, target, depth_value);
        const raster::PixelSetup& setup = skip_depth_test ? no_depth : full;
        if (setup.z_write) {
            depth_uniform = false;
        }
        // When DrawRectangle does not take the quad, it is split into the fan triangles (a, b, c)
        // and (a, c, d).
        if (!raster::DrawRectangle(target, setup, cull, q[0], q[1], q[2], q[3])) {
            raster::DrawTriangle(target, setup, cull, q[0], q[1], q[2]);
            raster::DrawTriangle(target, setup, cull, q[0], q[2], q[3]);
        }
    }
}

void Device::Impl::DrawScreenRects(const raster::AxisRect* rects, std::size_t count) {
    if (!in_scene || lost || count == 0) {
        return;
    }
    const raster::Target& target = Target();
    const raster::PixelSetup& full = Setup(false);
    const raster::PixelSetup& no_depth = Setup(true);
    for (std::size_t i = 0; i < count; ++i) {
        const raster::AxisRect& r = rects[i];
        // A one-element array lets DepthRangePasses treat the rectangle's single depth like a
        // vertex list.
        const float z[1] = {r.z};
        const bool skip_depth_test =
            full.z_test && depth_uniform && DepthRangePasses(full.z_func, z, target, depth_value);
        const raster::PixelSetup& setup = skip_depth_test ? no_depth : full;
        if (setup.z_write) {
            depth_uniform = false;
        }
        raster::DrawAxisRect(target, setup, r);
    }
}

Result Device::DrawPrimitiveUP(Primitive type, std::uint32_t primitive_count, const void* vertices,
                               std::uint32_t stride) {
    Impl& d = *impl_;
    const std::uint64_t count = VertexCountFor(type, primitive_count);
    const FvfLayout& layout = d.fvf_layout;
    // A null pointer, zero primitives, an invalid FVF, a stride shorter than one vertex, or a call
    // outside a scene all fail the call.
    if (vertices == nullptr || count == 0 || !layout.valid || stride < layout.size || !d.in_scene) {
        return kErrInvalidCall;
    }
    // The lost check comes after validation, so bad calls still fail while the device is lost;
    // valid ones report success but draw nothing.
    if (d.lost) {
        return kOk;
    }
    d.Draw(type, primitive_count, vertices, stride, static_cast<std::uint32_t>(count), nullptr);
    return kOk;
}

Result Device::DrawPrimitive(Primitive type, std::uint32_t start_vertex,
                             std::uint32_t primitive_count) {
    Impl& d = *impl_;
    const std::uint64_t count = VertexCountFor(type, primitive_count);
    const FvfLayout& layout = d.fvf_layout;
    if (count == 0 || !layout.valid || !d.in_scene || d.stream == nullptr ||
        d.stream_stride < layout.size) {
        return kErrInvalidCall;
    }
    // Offsets are computed in 64 bits so they cannot wrap. The last vertex needs only layout.size
    // bytes, not a full stride. Offset 0, start 10, stride 32, 3 vertices and size 24 give first
    // 320 and end 320 + 2*32 + 24 = 408, which must not exceed Length().
    const std::uint64_t first =
        std::uint64_t{d.stream_offset} + std::uint64_t{start_vertex} * d.stream_stride;
    const std::uint64_t end = first + (count - 1) * d.stream_stride + layout.size;
    if (end > d.stream->Length()) {
        return kErrInvalidCall;
    }
    if (d.lost) {
        return kOk;
    }
    d.Draw(type, primitive_count, d.stream->Data() + first, d.stream_stride,
           static_cast<std::uint32_t>(count), nullptr);
    return kOk;
}

Result Device::DrawIndexedPrimitive(Primitive type, std::int32_t base_vertex,
                                    std::uint32_t min_index, std::uint32_t vertex_count,
                                    std::uint32_t start_index, std::uint32_t primitive_count) {
    Impl& d = *impl_;
    const std::uint64_t count = VertexCountFor(type, primitive_count);
    const FvfLayout& layout = d.fvf_layout;
    if (count == 0 || vertex_count == 0 || !layout.valid || !d.in_scene || d.stream == nullptr ||
        d.indices == nullptr || d.stream_stride < layout.size) {
        return kErrInvalidCall;
    }
    // The vertex range the draw may read.
    const std::int64_t first_vertex = std::int64_t{base_vertex} + min_index;
    // first can be formed from a negative first_vertex, but it is only used after the check below
    // has made sure first_vertex >= 0.
    const std::uint64_t first =
        std::uint64_t{d.stream_offset} + static_cast<std::uint64_t>(first_vertex) * d.stream_stride;
    if (first_vertex < 0 ||
        first + (std::uint64_t{vertex_count} - 1) * d.stream_stride + layout.size >
            d.stream->Length()) {
        return kErrInvalidCall;
    }
    const std::uint32_t index_size = d.indices->IndexSize();
    // The indices read are count entries of index_size bytes from start_index. For example, start
    // 6, count 6 and 2-byte indices need 24 bytes.
    if ((std::uint64_t{start_index} + count) * index_size > d.indices->Length()) {
        return kErrInvalidCall;
    }
    thread_local std::vector<std::uint32_t> local;
    local.resize(count);
    const std::uint8_t* raw = d.indices->Data() + std::uint64_t{start_index} * index_size;
    for (std::uint64_t i = 0; i < count; ++i) {
        std::uint32_t index;
        if (index_size == 4) {
            index = ReadU32(raw + i * 4);
        } else {
            // Any index size other than 4 is read as a 16-bit little-endian value, low byte first.
            index = static_cast<std::uint32_t>(raw[i * 2] | (raw[i * 2 + 1] << 8));
        }
        // Each index must lie in [min_index, min_index + vertex_count). It is stored relative to
        // min_index, because the vertex pointer passed on starts at base_vertex + min_index. With
        // base 100, min 4 and vertex_count 10, index 7 becomes 3, which is stream vertex 107.
        if (index < min_index || index - min_index >= vertex_count) {
            return kErrInvalidCall;
        }
        local[i] = index - min_index;
    }
    if (d.lost) {
        return kOk;
    }
    d.Draw(type, primitive_count, d.stream->Data() + first, d.stream_stride, vertex_count,
           local.data());
    return kOk;
}

}  // namespace platform::gfx
