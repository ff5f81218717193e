/*
 * Creates the graphics interface, registers the window class and opens a fixed-size window, then
 * builds the present parameters and tries device types from fastest to slowest until one succeeds,
 * finishing with the game's render states. The parameters stay in GameDisplay next to the handles.
 * CloseGameDisplay checks each handle before releasing it, so it can follow an Open that stopped
 * part way.
 */
#include "device_setup.h"

#include "run_frame.h"

namespace tavulora {
namespace {

namespace gfx = platform::gfx;

constexpr std::uint32_t kSdkVersion = 31;

// Returns the first device that adapter 0 accepts for the given window and parameters, or nullptr
// when all three attempts fail.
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
        // Starts null for each attempt, so a failed call cannot leave a device from the previous
        // attempt.
        gfx::Device* device = nullptr;
        if (gfx::Succeeded(
                d3d->CreateDevice(0, attempt.type, window, attempt.flags, params, &device))) {
            return device;
        }
    }
    return nullptr;
}

}  // namespace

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

bool OpenGameDisplay(platform::InstanceHandle instance, platform::WindowProc procedure,
                     GameDisplay& display) {
    display.d3d = gfx::Direct3D::Create(kSdkVersion);
    // On this failure no class, window or device has been made yet.
    if (display.d3d == nullptr) {
        return false;
    }
    platform::WindowClass wc;
    wc.style = 0;
    wc.procedure = procedure;
    wc.instance = instance;
    wc.background = platform::kBackgroundWhite;
    wc.class_name = kWindowClass;
    platform::RegisterClassEx(wc);
    // Only the system menu and the minimize box are given, so the window has no maximize box.
    display.window = platform::CreateWindowEx(
        0, kWindowClass, kWindowTitle,
        platform::kWsVisible | platform::kWsSysMenu | platform::kWsMinimizeBox,
        platform::kCwUseDefault, platform::kCwUseDefault, 640, 480, nullptr, instance);
    display.params = GamePresentParameters(display.window);
    display.device = CreateGameDevice(display.d3d, display.window, &display.params);
    // The window and the class remain after this failure until CloseGameDisplay.
    if (display.device == nullptr) {
        return false;
    }
    SetStartupStates(display.device);
    return true;
}

void CloseGameDisplay(GameDisplay& display) {
    if (display.d3d != nullptr) {
        display.d3d->Release();
        display.d3d = nullptr;
    }
    if (display.device != nullptr) {
        display.device->Release();
        display.device = nullptr;
    }
    // IsWindow covers a handle that RunFrame has already destroyed on Quit.
    if (display.window != nullptr && platform::IsWindow(display.window)) {
        platform::DestroyWindow(display.window);
    }
    display.window = nullptr;
    // The class is unregistered last, once its window is gone.
    platform::UnregisterClass(kWindowClass);
}

}  // namespace tavulora
