#include "device_setup.h"

namespace tavulora {

namespace gfx = platform::gfx;

gfx::PresentParameters GamePresentParameters(platform::WindowHandle window) {
    gfx::PresentParameters params;
    params.back_buffer_width = 640;
    params.back_buffer_height = 480;
    params.back_buffer_format = gfx::Format::R5G6B5;
    params.swap_effect = gfx::SwapEffect::Flip;
    params.device_window = window;
    params.windowed = 1;
    params.enable_auto_depth_stencil = 1;
    params.auto_depth_stencil_format = gfx::Format::D16;
    params.presentation_interval = gfx::kPresentIntervalDefault;
    return params;
}

gfx::Device* CreateGameDevice(gfx::Direct3D* d3d, platform::WindowHandle window,
                              gfx::PresentParameters* params) {
    struct Attempt {
        gfx::DeviceType type;
        std::uint32_t flags;
    };
    constexpr Attempt kAttempts[] = {
        {gfx::DeviceType::Hal, gfx::kCreateHardwareVertexProcessing},
        {gfx::DeviceType::Hal, gfx::kCreateSoftwareVertexProcessing},
        {gfx::DeviceType::Ref, gfx::kCreateSoftwareVertexProcessing},
    };
    for (const Attempt& attempt : kAttempts) {
        gfx::Device* device = nullptr;
        if (gfx::Succeeded(
                d3d->CreateDevice(0, attempt.type, window, attempt.flags, params, &device))) {
            return device;
        }
    }
    return nullptr;
}

}  // namespace tavulora
