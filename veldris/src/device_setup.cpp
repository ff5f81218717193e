/*
 * Fills the presentation parameters for a windowed game device and then tries device types in turn
 * until one is created. The first success is returned; if every attempt fails, the result is null.
 */
#include "device_setup.h"

namespace veldris {

namespace gfx = platform::gfx;

gfx::Device* CreateGameDevice(gfx::Direct3D* d3d, platform::WindowHandle window,
                              gfx::PresentParameters* params, int width, int height) {
    gfx::PresentParameters local;
    // When params is given, pp aliases the caller's struct, so the caller sees exactly what
    // CreateDevice was given, even if every attempt fails.
    gfx::PresentParameters& pp = params != nullptr ? *params : local;
    // Zeroes every field that the lines below do not set.
    pp = {};
    gfx::DisplayMode mode;
    // The current format of adapter 0 becomes the back-buffer format.
    d3d->GetAdapterDisplayMode(0, &mode);
    pp.back_buffer_width = static_cast<std::uint32_t>(width);
    pp.back_buffer_height = static_cast<std::uint32_t>(height);
    pp.back_buffer_format = mode.format;
    pp.swap_effect = gfx::SwapEffect::Flip;
    pp.windowed = 1;
    pp.enable_auto_depth_stencil = 1;
    pp.auto_depth_stencil_format = gfx::Format::D16;

    const struct {
        gfx::DeviceType type;
        std::uint32_t flags;
    } attempts[] = {{gfx::DeviceType::Hal, gfx::kCreateHardwareVertexProcessing},
                    {gfx::DeviceType::Hal, gfx::kCreateSoftwareVertexProcessing},
                    {gfx::DeviceType::Ref, gfx::kCreateSoftwareVertexProcessing}};
    // The attempts run from hardware processing down to the reference device, and the first one
    // that succeeds ends the loop.
    for (const auto& a : attempts) {
        gfx::Device* device = nullptr;
        if (gfx::Succeeded(d3d->CreateDevice(0, a.type, window, a.flags, &pp, &device))) {
            return device;
        }
    }
    return nullptr;
}

}  // namespace veldris
