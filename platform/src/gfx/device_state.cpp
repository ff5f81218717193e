// Defaults of a fresh device and the translation of device states into rasteriser settings.
#include <algorithm>
#include <atomic>

#include "gfx/device_impl.h"
#include "platform/window.h"

namespace platform::gfx {
namespace {

constexpr std::uint32_t kDefaultClientWidth = 640;
constexpr std::uint32_t kDefaultClientHeight = 480;
constexpr std::uint32_t kFillSolid = 3;
constexpr std::uint32_t kShadeFlat = 1;
constexpr std::uint32_t kShadeGouraud = 2;
constexpr std::uint32_t kRsLastPixel = 16;
constexpr std::uint32_t kRsColorWriteEnable = 168;
constexpr std::uint32_t kTssTexCoordIndex = 11;

// target_alpha is true only for these three back-buffer formats.
bool FormatHasAlpha(Format f) {
    return f == Format::A8R8G8B8 || f == Format::A1R5G5B5 || f == Format::A4R4G4B4;
}

// A stage reads its texture when a colour argument selects the texture or either op blends by
// texture alpha. Alpha arguments count only when the alpha op is not Disable. Default stage 0
// (Modulate with ColorArg1 = texture) gives true.
bool SamplesTexture(const raster::Stage& st) {
    auto reads = [](std::uint32_t arg) { return (arg & kTaSelectMask) == kTaTexture; };
    bool used = reads(st.color_arg1) || reads(st.color_arg2) ||
                st.color_op == TextureOp::BlendTextureAlpha ||
                st.alpha_op == TextureOp::BlendTextureAlpha;
    if (st.alpha_op != TextureOp::Disable) {
        used = used || reads(st.alpha_arg1) || reads(st.alpha_arg2);
    }
    return used;
}

}  // namespace

// Each zero dimension is replaced by the client size of device_window (or the focus window), or by
// 640 × 480 when there is none. Only zero dimensions are filled, so 800 × 0 with a 1024 × 768
// client gives 800 × 768.
void Device::Impl::ApplyPresentParameters(const PresentParameters& p) {
    params = p;
    if (params.back_buffer_width == 0 || params.back_buffer_height == 0) {
        // The client area of the device window (or the focus window).
        std::uint32_t client_w = kDefaultClientWidth, client_h = kDefaultClientHeight;
        WindowHandle w = params.device_window != nullptr
                             ? static_cast<WindowHandle>(params.device_window)
                             : window;
        platform::Rect client;
        // The client rectangle is used only when it has a positive width and height.
        if (w != nullptr && GetClientRect(w, &client) && client.right > client.left &&
            client.bottom > client.top) {
            client_w = static_cast<std::uint32_t>(client.right - client.left);
            client_h = static_cast<std::uint32_t>(client.bottom - client.top);
        }
        if (params.back_buffer_width == 0) {
            params.back_buffer_width = client_w;
        }
        if (params.back_buffer_height == 0) {
            params.back_buffer_height = client_h;
        }
    }
    if (params.back_buffer_format == Format::Unknown) {
        params.back_buffer_format = Format::X8R8G8B8;
    }
    if (params.back_buffer_count == 0) {
        params.back_buffer_count = 1;
    }
    width = static_cast<int>(params.back_buffer_width);
    height = static_cast<int>(params.back_buffer_height);
    target_alpha = FormatHasAlpha(params.back_buffer_format);
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    color.assign(pixels, 0xFF000000u);
    // depth_uniform and depth_value describe the 1.0 fill of the depth buffer below. Without a
    // depth buffer, MakePixelSetup turns z_test off, so the draws never skip on them.
    depth_uniform = true;
    depth_value = 1.0f;
    // The pixel setup depends on whether a depth buffer exists, and the target holds the buffer
    // pointers and size, so both must be rebuilt.
    setup_dirty = true;
    TargetChanged();
    if (params.enable_auto_depth_stencil) {
        depth.assign(pixels, 1.0f);
        // The device has a stencil only with the D24S8 format.
        has_stencil = params.auto_depth_stencil_format == Format::D24S8;
    } else {
        depth.clear();
        depth.shrink_to_fit();
        has_stencil = false;
    }
}

// Reads depth, width and height, so ApplyPresentParameters must run first. Every state is zeroed
// before the defaults are set, so a state not named here reads 0.
void Device::Impl::ResetStates() {
    setup_dirty = true;
    render_states.fill(0);
    auto rs = [this](RenderState s, std::uint32_t v) {
        render_states[static_cast<std::uint32_t>(s)] = v;
    };
    // Depth testing starts enabled only when a depth buffer exists.
    rs(RenderState::ZEnable, depth.empty() ? 0u : 1u);
    rs(RenderState::FillMode, kFillSolid);
    rs(RenderState::ShadeMode, kShadeGouraud);
    rs(RenderState::ZWriteEnable, 1);
    rs(RenderState::AlphaTestEnable, 0);
    // These two states are set by raw index rather than by a RenderState name.
    render_states[kRsLastPixel] = 1;
    rs(RenderState::SrcBlend, static_cast<std::uint32_t>(Blend::One));
    rs(RenderState::DestBlend, static_cast<std::uint32_t>(Blend::Zero));
    rs(RenderState::CullMode, static_cast<std::uint32_t>(Cull::Ccw));
    rs(RenderState::ZFunc, static_cast<std::uint32_t>(Cmp::LessEqual));
    rs(RenderState::AlphaRef, 0);
    rs(RenderState::AlphaFunc, static_cast<std::uint32_t>(Cmp::Always));
    rs(RenderState::DitherEnable, 0);
    rs(RenderState::AlphaBlendEnable, 0);
    rs(RenderState::FogEnable, 0);
    rs(RenderState::SpecularEnable, 0);
    rs(RenderState::TextureFactor, 0xFFFFFFFFu);
    rs(RenderState::Clipping, 1);
    rs(RenderState::Lighting, 1);
    rs(RenderState::Ambient, 0);
    rs(RenderState::ColorVertex, 1);
    rs(RenderState::LocalViewer, 1);
    rs(RenderState::NormalizeNormals, 0);
    rs(RenderState::DiffuseMaterialSource, static_cast<std::uint32_t>(MaterialSource::Color1));
    rs(RenderState::SpecularMaterialSource, static_cast<std::uint32_t>(MaterialSource::Color2));
    rs(RenderState::AmbientMaterialSource, static_cast<std::uint32_t>(MaterialSource::Material));
    rs(RenderState::EmissiveMaterialSource, static_cast<std::uint32_t>(MaterialSource::Material));
    render_states[kRsColorWriteEnable] = 0xF;
    rs(RenderState::BlendOp, static_cast<std::uint32_t>(BlendOp::Add));

    // Stage 0 modulates its texture with the current colour and selects texture alpha. Every later
    // stage is disabled, which ends the stage chain in MakePixelSetup. Each stage's coordinate
    // index is its own stage number.
    for (int i = 0; i < kStageCount; ++i) {
        auto& st = stage_states[i];
        st.fill(0);
        const bool first = i == 0;
        st[static_cast<std::uint32_t>(StageState::ColorOp)] =
            static_cast<std::uint32_t>(first ? TextureOp::Modulate : TextureOp::Disable);
        st[static_cast<std::uint32_t>(StageState::ColorArg1)] = kTaTexture;
        st[static_cast<std::uint32_t>(StageState::ColorArg2)] = kTaCurrent;
        st[static_cast<std::uint32_t>(StageState::AlphaOp)] =
            static_cast<std::uint32_t>(first ? TextureOp::SelectArg1 : TextureOp::Disable);
        st[static_cast<std::uint32_t>(StageState::AlphaArg1)] = kTaTexture;
        st[static_cast<std::uint32_t>(StageState::AlphaArg2)] = kTaCurrent;
        st[kTssTexCoordIndex] = static_cast<std::uint32_t>(i);
    }
    for (auto& s : sampler_states) {
        s.fill(0);
        s[static_cast<std::uint32_t>(SamplerState::AddressU)] =
            static_cast<std::uint32_t>(Address::Wrap);
        s[static_cast<std::uint32_t>(SamplerState::AddressV)] =
            static_cast<std::uint32_t>(Address::Wrap);
        s[static_cast<std::uint32_t>(SamplerState::AddressW)] =
            static_cast<std::uint32_t>(Address::Wrap);
        s[static_cast<std::uint32_t>(SamplerState::MagFilter)] =
            static_cast<std::uint32_t>(Filter::Point);
        s[static_cast<std::uint32_t>(SamplerState::MinFilter)] =
            static_cast<std::uint32_t>(Filter::Point);
        s[static_cast<std::uint32_t>(SamplerState::MipFilter)] =
            static_cast<std::uint32_t>(Filter::None);
    }
    // Releases every bound texture and buffer, and also clears the stream offset and stride.
    Unbind();
    material = Material{};
    lights.clear();
    fvf = 0;
    fvf_layout = DescribeFvf(0);
    world = view = projection = Matrix{};
    // The viewport covers the whole back buffer with depths 0 to 1. TargetChanged makes the clip
    // rectangle follow it.
    viewport = Viewport{
        0, 0, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 0.0f, 1.0f};
    TargetChanged();
}

// Each binding is released once and then set to null, so a second call finds nothing to release.
void Device::Impl::Unbind() {
    for (Texture*& t : textures) {
        if (t != nullptr) {
            t->Release();
            t = nullptr;
        }
    }
    if (stream != nullptr) {
        stream->Release();
        stream = nullptr;
    }
    if (indices != nullptr) {
        indices->Release();
        indices = nullptr;
    }
    stream_offset = stream_stride = 0;
}

void Device::Impl::RebuildSetup() {
    cached_setup = MakePixelSetup();
    // When a recent setup has the same settings, the new setup takes that setup's serial. What was
    // prepared for that serial then still holds. A serial of 0 marks a ring slot that was never
    // filled.
    const auto known = std::find_if(recent_setups.begin(), recent_setups.end(), [&](const auto& r) {
        return r.serial != 0 && raster::SameSettings(r, cached_setup);
    });
    if (known != recent_setups.end()) {
        cached_setup.serial = known->serial;
    } else {
        // New settings replace the ring entries in turn. recent_next 5 writes slot 5 % 4 = 1.
        recent_setups[recent_next++ % recent_setups.size()] = cached_setup;
    }
    cached_setup_no_depth = cached_setup;
    cached_setup_no_depth.z_test = false;
    // The no-depth variant's serial is the main serial with the top bit set, so the two variants
    // of a setup never share a serial.
    cached_setup_no_depth.serial = cached_setup.serial + (std::uint64_t{1} << 63);
    setup_dirty = false;
}

raster::Target Device::Impl::MakeTarget() {
    raster::Target t;
    t.color = color.data();
    t.depth = depth.empty() ? nullptr : depth.data();
    t.pitch = width;
    t.keeps_alpha = target_alpha;
    t.clip_left = static_cast<int>(std::min<std::uint32_t>(viewport.x, width));
    t.clip_top = static_cast<int>(std::min<std::uint32_t>(viewport.y, height));
    // The clip rectangle is the viewport cut to the buffer, with sums taken in 64 bits. Viewport x
    // 600 and width 100 on a 640-wide buffer give clip_right 640.
    t.clip_right = static_cast<int>(
        std::min<std::uint64_t>(std::uint64_t{viewport.x} + viewport.width, width));
    t.clip_bottom = static_cast<int>(
        std::min<std::uint64_t>(std::uint64_t{viewport.y} + viewport.height, height));
    // max_z is clamped no lower than min_z, so min_z <= max_z always holds. A viewport with min
    // 0.8 and max 0.5 gives 0.8 for both.
    t.min_z = std::clamp(viewport.min_z, 0.0f, 1.0f);
    t.max_z = std::clamp(viewport.max_z, t.min_z, 1.0f);
    return t;
}

raster::PixelSetup Device::Impl::MakePixelSetup() const {
    raster::PixelSetup p;
    const bool depth_on = !depth.empty() && Rs(RenderState::ZEnable) != 0;
    p.z_test = depth_on;
    p.z_func = static_cast<Cmp>(Rs(RenderState::ZFunc));
    // Out-of-range comparison values become Always. An Always test passes every pixel, so it is
    // turned off, while z_write still follows ZWriteEnable on its own.
    if (p.z_func < Cmp::Never || p.z_func > Cmp::Always) {
        p.z_func = Cmp::Always;
    }
    if (p.z_test && p.z_func == Cmp::Always) {
        p.z_test = false;
    }
    p.z_write = depth_on && Rs(RenderState::ZWriteEnable) != 0;
    p.alpha_test = Rs(RenderState::AlphaTestEnable) != 0;
    p.alpha_func = static_cast<Cmp>(Rs(RenderState::AlphaFunc));
    if (p.alpha_func < Cmp::Never || p.alpha_func > Cmp::Always) {
        p.alpha_func = Cmp::Always;
    }
    // Only the low 8 bits of AlphaRef are used.
    p.alpha_ref = static_cast<int>(Rs(RenderState::AlphaRef) & 0xFF);
    p.blend = Rs(RenderState::AlphaBlendEnable) != 0;
    p.src_blend = static_cast<Blend>(Rs(RenderState::SrcBlend));
    p.dest_blend = static_cast<Blend>(Rs(RenderState::DestBlend));
    p.blend_op = static_cast<BlendOp>(Rs(RenderState::BlendOp));
    if (p.blend_op < BlendOp::Add || p.blend_op > BlendOp::Max) {
        p.blend_op = BlendOp::Add;
    }
    p.flat_shading = Rs(RenderState::ShadeMode) == kShadeFlat;
    p.specular = Rs(RenderState::SpecularEnable) != 0;
    p.texture_factor = Rs(RenderState::TextureFactor);

    p.stage_count = 0;
    for (int i = 0; i < kStageCount; ++i) {
        const auto& ss = stage_states[i];
        raster::Stage st;
        st.color_op = static_cast<TextureOp>(ss[static_cast<std::uint32_t>(StageState::ColorOp)]);
        // Stages are taken in order up to the first whose colour op is Disable. That stage ends
        // the chain even when later stages are set.
        if (st.color_op == TextureOp::Disable) {
            break;
        }
        st.alpha_op = static_cast<TextureOp>(ss[static_cast<std::uint32_t>(StageState::AlphaOp)]);
        st.color_arg1 = ss[static_cast<std::uint32_t>(StageState::ColorArg1)];
        st.color_arg2 = ss[static_cast<std::uint32_t>(StageState::ColorArg2)];
        st.alpha_arg1 = ss[static_cast<std::uint32_t>(StageState::AlphaArg1)];
        st.alpha_arg2 = ss[static_cast<std::uint32_t>(StageState::AlphaArg2)];
        const Texture* tex = textures[i];
        st.has_texture = tex != nullptr;
        if (tex != nullptr) {
            const auto& sm = sampler_states[i];
            st.sampler.texels = tex->Pixels();
            st.sampler.width = tex->Width();
            st.sampler.height = tex->Height();
            // Textures in these formats are marked opaque.
            st.sampler.opaque =
                tex->GetFormat() == Format::X8R8G8B8 || tex->GetFormat() == Format::R5G6B5 ||
                tex->GetFormat() == Format::X1R5G5B5 || tex->GetFormat() == Format::R8G8B8;
            st.sampler.address_u =
                static_cast<Address>(sm[static_cast<std::uint32_t>(SamplerState::AddressU)]);
            st.sampler.address_v =
                static_cast<Address>(sm[static_cast<std::uint32_t>(SamplerState::AddressV)]);
            st.sampler.min_filter =
                static_cast<Filter>(sm[static_cast<std::uint32_t>(SamplerState::MinFilter)]);
            st.sampler.mag_filter =
                static_cast<Filter>(sm[static_cast<std::uint32_t>(SamplerState::MagFilter)]);
            st.sampler.border = sm[static_cast<std::uint32_t>(SamplerState::BorderColor)];
        }
        p.stages[p.stage_count++] = st;
    }
    // Only stage 0 is checked for whether it samples a texture.
    p.samples_texture = p.stage_count > 0 && p.stages[0].has_texture && SamplesTexture(p.stages[0]);
    static std::atomic<std::uint64_t> next_serial{1};
    // The counter starts at 1 and is shared by every device, so a fresh setup never gets serial 0,
    // which RebuildSetup takes as an empty ring slot.
    p.serial = next_serial.fetch_add(1, std::memory_order_relaxed);
    return p;
}

}  // namespace platform::gfx
