#include "win_main.h"

#include "device_setup.h"
#include "platform/gfx/device.h"
#include "platform/message.h"
#include "platform/message_box.h"
#include "run_frame.h"
#include "texture_table.h"

namespace tavulora {
namespace {

namespace gfx = platform::gfx;

constexpr std::uint32_t kSdkVersion = 31;

std::int32_t g_quit = 0;  // set by WM_DESTROY

}  // namespace

platform::LResult MainWindowProc(platform::WindowHandle window, std::uint32_t message,
                                 platform::WParam wparam, platform::LParam lparam) {
    switch (message) {
        case platform::kWmDestroy:
            platform::PostQuitMessage(0);
            g_quit = 1;
            return 1;
        case platform::kWmClose:
            platform::DestroyWindow(window);
            return 0;
        default:
            return platform::DefWindowProc(window, message, wparam, lparam);
    }
}

int RunProgram(platform::InstanceHandle instance, Globals& g, const FrameObserver& after_frame) {
    g_quit = 0;
    gfx::Direct3D* d3d = gfx::Direct3D::Create(kSdkVersion);
    if (d3d == nullptr) {
        return 0;
    }
    platform::WindowClass wc;
    wc.style = 0;
    wc.procedure = MainWindowProc;
    wc.instance = instance;
    wc.background = platform::kBackgroundWhite;
    wc.class_name = kWindowClass;
    platform::RegisterClassEx(wc);
    const platform::WindowHandle window = platform::CreateWindowEx(
        0, kWindowClass, kWindowTitle,
        platform::kWsVisible | platform::kWsSysMenu | platform::kWsMinimizeBox,
        platform::kCwUseDefault, platform::kCwUseDefault, 640, 480, nullptr, instance);

    gfx::PresentParameters params = GamePresentParameters(window);
    gfx::Device* device = CreateGameDevice(d3d, window, &params);
    if (device == nullptr) {
        platform::MessageBox(nullptr, "Failed Initting", "Error", platform::kMbOk);
        d3d->Release();
        platform::DestroyWindow(window);
        platform::UnregisterClass(kWindowClass);
        return 0;
    }
    SetStartupStates(device);
    TextureTable textures;
    LoadTextures(device, textures);

    while (g_quit == 0) {
        platform::Message msg;
        if (platform::PeekMessage(&msg, nullptr, 0, 0, platform::kPmRemove)) {
            platform::TranslateMessage(&msg);
            platform::DispatchMessage(&msg);
        }
        RunFrame(device, textures, &params, window, g);
        if (after_frame && !after_frame(g)) {
            break;
        }
    }

    d3d->Release();
    device->Release();
    ReleaseTextures(textures);
    if (platform::IsWindow(window)) {
        platform::DestroyWindow(window);
    }
    platform::UnregisterClass(kWindowClass);
    return 0;
}

int WinMain(platform::InstanceHandle instance) {
    Globals g;
    return RunProgram(instance, g, nullptr);
}

}  // namespace tavulora
