/*
 * Implements the Direct3D-style entry object and the device on top of a software colour and depth
 * buffer. Direct3D checks the adapter, vertex-processing flags and back-buffer size, then creates
 * a Device that keeps its state (render, stage and sampler states, transforms, viewport, bound
 * textures and FVF layout) in its Impl. A process-wide fault set, behind its own mutex, can make
 * creation and display-mode queries fail. Clear writes the colour and depth buffers inside the
 * viewport. Present paces frames by a modelled 60 Hz retrace and then hands the back buffer to a
 * window. InjectLost makes the device lost: Clear then draws nothing and Present fails until
 * Reset.
 */
#include "platform/gfx/device.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/clock.h"

#include "gfx/device_impl.h"
#include "gfx/pixel_fill.h"

namespace platform::gfx {
namespace {

std::mutex g_faults_mutex;
// The fault switches shared by every Direct3D and device, guarded by g_faults_mutex.
DeviceFaults g_faults;

// The single display mode GetAdapterDisplayMode reports.
constexpr std::uint32_t kAdapterWidth = 640;
constexpr std::uint32_t kAdapterHeight = 480;
constexpr std::uint32_t kAdapterRefresh = 60;
// The largest allowed texture or back-buffer dimension.
constexpr std::uint32_t kMaxTextureSize = 16384;
// Devices created by a Direct3D whose SDK version is at least this are marked direct3d8, and those
// devices skip retrace pacing.
constexpr std::uint32_t kFirstDirect3D8Version = 100;
constexpr double kRetracePeriodMs = 1000.0 / 60.0;
constexpr std::uint32_t kMaxFrameLatency = 16;

// Only these formats are accepted by CreateTexture.
bool IsTextureFormat(Format f) {
    switch (f) {
        case Format::A8R8G8B8:
        case Format::X8R8G8B8:
        case Format::R5G6B5:
        case Format::X1R5G5B5:
        case Format::A1R5G5B5:
        case Format::A4R4G4B4:
        case Format::R8G8B8:
        case Format::Dxt1:
        case Format::Dxt3:
        case Format::Dxt5:
            return true;
        default:
            return false;
    }
}

template <typename E>
std::uint32_t Index(E e) {
    return static_cast<std::uint32_t>(e);
}

// Paces Present by a 60 Hz display that shows at most one frame per retrace. Without a frame
// latency every present waits for the next retrace. With one, the frame is queued for the
// first retrace after the frames before it, and the call waits only until no more than the
// latency's frames are still waiting ahead of the display.
void WaitForRetrace(Device::Impl& d) {
    // Immediate presentation and direct3d8 devices return at once, without pacing.
    if (d.params.presentation_interval == kPresentIntervalImmediate || d.direct3d8) {
        return;
    }
    const std::uint32_t now = GetTime();
    // The first paced present starts the retrace clock, with retrace 0 at that moment.
    if (!d.retrace_started) {
        d.retrace_started = true;
        d.retrace_origin = now;
        d.last_retrace = 0;
    }
    // The difference is cast to 32 bits, so a wrap of the clock still gives the elapsed time.
    const double elapsed = static_cast<double>(static_cast<std::uint32_t>(now - d.retrace_origin));
    std::int64_t retrace = static_cast<std::int64_t>(std::ceil(elapsed / kRetracePeriodMs));
    // Each frame takes a later retrace than the previous one. For example, at 40 ms elapsed
    // ceil(2.4) gives retrace 3; if 3 was already taken, this frame gets 4.
    if (retrace <= d.last_retrace) {
        retrace = d.last_retrace + 1;
    }
    d.last_retrace = retrace;
    // Wait until retrace − latency: for no latency the frame's own retrace.
    const double until = static_cast<double>(retrace - d.frame_latency) * kRetracePeriodMs;
    const double wait = until - elapsed;
    // Waits under half a unit would round to zero, so they are skipped.
    if (wait >= 0.5) {
        Sleep(static_cast<std::uint32_t>(std::lround(wait)));
    }
}

}  // namespace

void SetDeviceFaults(const DeviceFaults& faults) {
    std::lock_guard<std::mutex> lock(g_faults_mutex);
    g_faults = faults;
}

DeviceFaults GetDeviceFaults() {
    std::lock_guard<std::mutex> lock(g_faults_mutex);
    // Returns a copy, so each caller works from one consistent snapshot of the switches.
    return g_faults;
}

// ---- Direct3D ----

Direct3D* Direct3D::Create(std::uint32_t sdk_version) {
    // With the fault set, creation fails as a null pointer.
    if (GetDeviceFaults().fail_create_direct3d) {
        return nullptr;
    }
    return new Direct3D(sdk_version);
}

Result Direct3D::GetAdapterDisplayMode(std::uint32_t adapter, DisplayMode* mode) const {
    if (adapter != 0 || mode == nullptr) {
        return kErrInvalidCall;
    }
    if (GetDeviceFaults().fail_display_mode) {
        return kErrNotAvailable;
    }
    // Whatever display is present, the fixed 640 × 480 at 60 Hz X8R8G8B8 mode is reported.
    mode->width = kAdapterWidth;
    mode->height = kAdapterHeight;
    mode->refresh_rate = kAdapterRefresh;
    mode->format = Format::X8R8G8B8;
    return kOk;
}

Result Direct3D::CreateDevice(std::uint32_t adapter, DeviceType type, WindowHandle focus_window,
                              std::uint32_t behavior_flags, PresentParameters* params,
                              Device** device) {
    if (device == nullptr) {
        return kErrInvalidCall;
    }
    *device = nullptr;
    const std::uint32_t processing =
        behavior_flags & (kCreateSoftwareVertexProcessing | kCreateHardwareVertexProcessing |
                          kCreateMixedVertexProcessing);
    // Exactly one processing flag must be set. Software together with hardware, or no flag at all,
    // is refused.
    const bool one_processing = processing == kCreateSoftwareVertexProcessing ||
                                processing == kCreateHardwareVertexProcessing ||
                                processing == kCreateMixedVertexProcessing;
    if (adapter != 0 || params == nullptr || !one_processing) {
        return kErrInvalidCall;
    }
    const DeviceFaults faults = GetDeviceFaults();
    switch (type) {
        case DeviceType::Hal:
            // A HAL device fails with the hardware fault when asked for hardware processing, and
            // with the software fault for software or mixed processing.
            if (processing == kCreateHardwareVertexProcessing ? faults.fail_hal_hardware
                                                              : faults.fail_hal_software) {
                return kErrNotAvailable;
            }
            break;
        case DeviceType::Ref:
            if (faults.fail_ref) {
                return kErrNotAvailable;
            }
            break;
        // Only the HAL and reference types can be created.
        default:
            return kErrNotAvailable;
    }
    if (params->back_buffer_width > kMaxTextureSize ||
        params->back_buffer_height > kMaxTextureSize) {
        return kErrInvalidCall;
    }
    *device = new Device(focus_window, *params);
    (*device)->impl_->direct3d8 = sdk_version_ >= kFirstDirect3D8Version;
    *params = (*device)->impl_->params;
    return kOk;
}

// ---- Device ----

Device::State::State() : impl_(std::make_unique<Impl>()) {}

Device::State::~State() = default;

void Device::State::FinishParked() const {
    // The slot is cleared before the batch is finished, so it is already empty whatever
    // FinishParkedBatch does.
    SpriteBatch* batch = parked_;
    parked_ = nullptr;
    FinishParkedBatch(batch);
}

Device::Device(WindowHandle window, const PresentParameters& params) {
    impl_->window = window;
    // The present parameters are applied before the states are reset.
    impl_->ApplyPresentParameters(params);
    impl_->ResetStates();
}

Device::~Device() {
    impl_->Unbind();
}

Result Device::TestCooperativeLevel() const {
    // The error persists until Reset clears lost.
    return impl_->lost ? kErrDeviceNotReset : kOk;
}

Result Device::Reset(PresentParameters* params) {
    if (params == nullptr || params->back_buffer_width > kMaxTextureSize ||
        params->back_buffer_height > kMaxTextureSize) {
        return kErrInvalidCall;
    }
    // Reset applies the parameters, restores default states, clears the lost flag and ends any
    // open scene.
    impl_->ApplyPresentParameters(*params);
    *params = impl_->params;
    impl_->ResetStates();
    impl_->lost = false;
    impl_->in_scene = false;
    return kOk;
}

Result Device::Clear(std::uint32_t count, const Rect* rects, std::uint32_t flags,
                     std::uint32_t color, float z, std::uint32_t /*stencil*/) {
    Impl& d = *impl_;
    // Arguments are checked even when the device is lost: a rectangle count without rectangles, or
    // clearing a depth or stencil buffer that does not exist, is an error.
    if ((count > 0 && rects == nullptr) || ((flags & kClearZBuffer) && d.depth.empty()) ||
        ((flags & kClearStencil) && !d.has_stencil)) {
        return kErrInvalidCall;
    }
    // A lost device accepts the call but leaves both buffers untouched.
    if (d.lost) {
        return kOk;
    }
    const raster::Target t = d.MakeTarget();
    // Without target alpha, the stored colour is forced opaque.
    const std::uint32_t fill = d.target_alpha ? color : (color | 0xFF000000u);
    const float depth = std::clamp(z, 0.0f, 1.0f);
    std::uint32_t fill_flags = flags;
    if (flags & kClearZBuffer) {
        // When the whole depth buffer is already known to hold this value, the depth write is
        // skipped. A whole-target clear without rectangles is what records that.
        if (d.depth_uniform && d.depth_value == depth) {
            fill_flags &= ~kClearZBuffer;  // already holds that value everywhere
        } else {
            const bool whole = count == 0 && t.clip_left == 0 && t.clip_top == 0 &&
                               t.clip_right == d.width && t.clip_bottom == d.height;
            d.depth_uniform = whole;
            d.depth_value = depth;
        }
    }
    auto clear_rect = [&](int left, int top, int right, int bottom) {
        // The rectangle is clipped to the viewport. With clip 0,0,640,480 and width 640, the
        // rectangle {-10,5,700,20} becomes 0..640 over rows 5..20.
        left = std::max(left, t.clip_left);
        top = std::max(top, t.clip_top);
        right = std::min(right, t.clip_right);
        bottom = std::min(bottom, t.clip_bottom);
        if (left >= right) {
            return;  // outside the viewport, or an inverted rectangle
        }
        const bool whole_rows = left == 0 && right == static_cast<int>(d.width);
        // Rows spanning the full width are contiguous, so that example fills 15 × 640 pixels in
        // one call instead of 15 row fills.
        if ((fill_flags & kClearTarget) && whole_rows && top < bottom) {
            raster::FillPixels(d.color.data() + static_cast<std::size_t>(top) * d.width,
                               static_cast<std::size_t>(bottom - top) * d.width, fill);
        }
        for (int y = top; y < bottom; ++y) {
            const std::size_t row = static_cast<std::size_t>(y) * d.width;
            if ((fill_flags & kClearTarget) && !whole_rows) {
                raster::FillPixels(d.color.data() + row + left, right - left, fill);
            }
            if (fill_flags & kClearZBuffer) {
                std::fill(d.depth.begin() + row + left, d.depth.begin() + row + right, depth);
            }
        }
    };
    // With no rectangles, the whole viewport is cleared.
    if (count == 0) {
        clear_rect(t.clip_left, t.clip_top, t.clip_right, t.clip_bottom);
    } else {
        for (std::uint32_t i = 0; i < count; ++i) {
            clear_rect(rects[i].left, rects[i].top, rects[i].right, rects[i].bottom);
        }
    }
    return kOk;
}

Result Device::BeginScene() {
    // Scenes do not nest: a second BeginScene fails, and so does EndScene without a BeginScene.
    if (impl_->in_scene) {
        return kErrInvalidCall;
    }
    impl_->in_scene = true;
    return kOk;
}

Result Device::EndScene() {
    if (!impl_->in_scene) {
        return kErrInvalidCall;
    }
    impl_->in_scene = false;
    return kOk;
}

Result Device::Present(const Rect* /*source*/, const Rect* /*dest*/, WindowHandle override_window,
                       const void* /*dirty_region*/) {
    // A lost device fails before any pacing or presenting.
    if (impl_->lost) {
        return kErrDeviceLost;
    }
    // Pacing happens before the target is chosen, so it applies even when there is no window to
    // show in.
    WaitForRetrace(*impl_);
    // The target is the override window, otherwise the device window from the parameters,
    // otherwise the creation window. If all of them are null, nothing is shown and the call still
    // succeeds.
    WindowHandle target = override_window;
    if (target == nullptr) {
        target = static_cast<WindowHandle>(impl_->params.device_window);
    }
    if (target == nullptr) {
        target = impl_->window;
    }
    if (target != nullptr) {
        PresentFrame(target, BackBuffer());
    }
    return kOk;
}

Result Device::SetMaximumFrameLatency(std::uint32_t frames) {
    // Allowed latencies are 0 to 16. Zero means every present waits for its own retrace.
    if (frames > kMaxFrameLatency) {
        return kErrInvalidCall;
    }
    impl_->frame_latency = frames;
    return kOk;
}

Result Device::SetRenderState(RenderState state, std::uint32_t value) {
    if (Index(state) >= kRenderStateCount) {
        return kErrInvalidCall;
    }
    // The index is checked against the array size before StoreState writes the slot.
    impl_->StoreState(impl_->render_states[Index(state)], value);
    return kOk;
}

Result Device::GetRenderState(RenderState state, std::uint32_t* value) const {
    if (Index(state) >= kRenderStateCount || value == nullptr) {
        return kErrInvalidCall;
    }
    *value = impl_->render_states[Index(state)];
    return kOk;
}

Result Device::SetTextureStageState(std::uint32_t stage, StageState state, std::uint32_t value) {
    if (stage >= kStageCount || Index(state) >= kStageStateCount) {
        return kErrInvalidCall;
    }
    impl_->StoreState(impl_->stage_states[stage][Index(state)], value);
    return kOk;
}

Result Device::GetTextureStageState(std::uint32_t stage, StageState state,
                                    std::uint32_t* value) const {
    if (stage >= kStageCount || Index(state) >= kStageStateCount || value == nullptr) {
        return kErrInvalidCall;
    }
    *value = impl_->stage_states[stage][Index(state)];
    return kOk;
}

Result Device::SetSamplerState(std::uint32_t sampler, SamplerState state, std::uint32_t value) {
    if (sampler >= kSamplerCount || Index(state) >= kSamplerStateCount) {
        return kErrInvalidCall;
    }
    impl_->StoreState(impl_->sampler_states[sampler][Index(state)], value);
    return kOk;
}

Result Device::GetSamplerState(std::uint32_t sampler, SamplerState state,
                               std::uint32_t* value) const {
    if (sampler >= kSamplerCount || Index(state) >= kSamplerStateCount || value == nullptr) {
        return kErrInvalidCall;
    }
    *value = impl_->sampler_states[sampler][Index(state)];
    return kOk;
}

Result Device::SetTexture(std::uint32_t stage, Texture* texture) {
    if (stage >= kStageCount) {
        return kErrInvalidCall;
    }
    Texture*& slot = impl_->textures[stage];
    // Binding the texture that is already bound returns early, without marking states as changed.
    if (slot == texture) {
        return kOk;
    }
    impl_->StatesChanged();
    // The new texture is referenced before the old one is released, so the texture count stays
    // correct.
    if (texture != nullptr) {
        texture->AddRef();
    }
    if (slot != nullptr) {
        slot->Release();
    }
    slot = texture;
    return kOk;
}

Texture* Device::GetBoundTexture(std::uint32_t stage) const {
    return stage < kStageCount ? impl_->textures[stage] : nullptr;
}

Result Device::SetFVF(std::uint32_t fvf) {
    // The layout is described again only when the FVF changes or the current layout is invalid.
    if (impl_->fvf != fvf || !impl_->fvf_layout.valid) {
        impl_->fvf = fvf;
        impl_->fvf_layout = DescribeFvf(fvf);
    }
    return kOk;
}

Result Device::GetFVF(std::uint32_t* fvf) const {
    if (fvf == nullptr) {
        return kErrInvalidCall;
    }
    *fvf = impl_->fvf;
    return kOk;
}

Result Device::SetTransform(TransformState state, const Matrix* matrix) {
    if (matrix == nullptr) {
        return kErrInvalidCall;
    }
    switch (state) {
        case TransformState::World:
            impl_->world = *matrix;
            return kOk;
        case TransformState::View:
            impl_->view = *matrix;
            return kOk;
        case TransformState::Projection:
            impl_->projection = *matrix;
            return kOk;
    }
    return kErrInvalidCall;
}

Result Device::GetTransform(TransformState state, Matrix* matrix) const {
    if (matrix == nullptr) {
        return kErrInvalidCall;
    }
    switch (state) {
        case TransformState::World:
            *matrix = impl_->world;
            return kOk;
        case TransformState::View:
            *matrix = impl_->view;
            return kOk;
        case TransformState::Projection:
            *matrix = impl_->projection;
            return kOk;
    }
    return kErrInvalidCall;
}

Result Device::SetViewport(const Viewport* viewport) {
    // The sums are taken in 64 bits so x + width cannot wrap. The viewport has to lie inside the
    // render target.
    if (viewport == nullptr ||
        std::uint64_t{viewport->x} + viewport->width > static_cast<std::uint64_t>(impl_->width) ||
        std::uint64_t{viewport->y} + viewport->height > static_cast<std::uint64_t>(impl_->height)) {
        return kErrInvalidCall;
    }
    impl_->viewport = *viewport;
    impl_->TargetChanged();
    return kOk;
}

Result Device::GetViewport(Viewport* viewport) const {
    if (viewport == nullptr) {
        return kErrInvalidCall;
    }
    *viewport = impl_->viewport;
    return kOk;
}

Result Device::CreateTexture(std::uint32_t width, std::uint32_t height, std::uint32_t /*levels*/,
                             std::uint32_t /*usage*/, Format format, std::uint32_t /*pool*/,
                             Texture** texture) {
    if (texture == nullptr) {
        return kErrInvalidCall;
    }
    *texture = nullptr;
    // Mip levels, usage and pool are ignored. Only the size and format are checked.
    if (width == 0 || height == 0 || width > kMaxTextureSize || height > kMaxTextureSize ||
        !IsTextureFormat(format)) {
        return kErrInvalidCall;
    }
    *texture = new Texture(static_cast<int>(width), static_cast<int>(height), format);
    return kOk;
}

FrameView Device::BackBuffer() const {
    FrameView view;
    view.pixels = impl_->color.data();
    view.width = impl_->width;
    view.height = impl_->height;
    // Rows are packed with no padding, so the pitch equals the width in pixels.
    view.pitch = impl_->width;
    return view;
}

void Device::InjectLost() {
    // The lost flag stays set until Reset clears it, and TestCooperativeLevel reports it
    // meanwhile.
    impl_->lost = true;
}

}  // namespace platform::gfx
