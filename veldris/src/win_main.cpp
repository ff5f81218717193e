/*
 * Opens a window with a 640 × 480 client area and a device, then runs the director's frame loop
 * until the window is destroyed or a state ends the program. Each pass handles at most one pending
 * message, updates, draws and presents, calls the pass hook and sleeps out the frame. The device
 * goes to a DeviceHolder before the director starts, and ActiveDevice is cleared after the
 * director and holder are destroyed.
 */
#include "win_main.h"

#include <utility>

#include "device_holder.h"
#include "device_setup.h"
#include "platform/gfx/device.h"
#include "platform/message.h"
#include "platform/message_box.h"
#include "scene_director.h"
#include "scene_factory.h"

namespace veldris {
namespace {

namespace gfx = platform::gfx;

// Set by the destroy message or by a failed Update; the loop tests it once per pass.
int QuitRequested = 0;
PassHook g_pass_hook;

// Frames a display may queue ahead of the one it shows; the loop paces itself by its sleep.
constexpr std::uint32_t kQueuedFrames = 3;

platform::LResult MainWindowProc(platform::WindowHandle window, std::uint32_t message,
                                 platform::WParam wparam, platform::LParam lparam) {
    switch (message) {
        // Closing destroys the window, which brings kWmDestroy and with it the quit flag.
        case platform::kWmClose:
            platform::DestroyWindow(window);
            return 0;
        case platform::kWmDestroy:
            platform::PostQuitMessage(0);
            QuitRequested = 1;
            return 1;
        default:
            return platform::DefWindowProc(window, message, wparam, lparam);
    }
}

void PresentFrame(SceneDirector* director, gfx::Device* device, gfx::PresentParameters* params) {
    director->Draw();
    // A failed present resets the device with the parameters it was created with; that frame is
    // not shown again.
    if (gfx::Failed(device->Present(nullptr, nullptr, nullptr, nullptr))) {
        device->Reset(params);
    }
}

}  // namespace

int RunVeldris(platform::InstanceHandle instance, StateFactory factory) {
    gfx::Direct3D* d3d = gfx::Direct3D::Create(32);
    QuitRequested = 0;
    platform::WindowClass wc;
    wc.procedure = MainWindowProc;
    wc.instance = instance;
    wc.background = platform::kBackgroundWhite;
    wc.class_name = kWindowTitle;
    platform::RegisterClassEx(wc);
    // The frame sizes are added so the client area is 640 × 480: twice the dialog frame width, and
    // twice its height plus the caption.
    const int width = 640 + 2 * platform::GetSystemMetrics(platform::kSmCxDlgFrame);
    const int height = 480 + 2 * platform::GetSystemMetrics(platform::kSmCyDlgFrame) +
                       platform::GetSystemMetrics(platform::kSmCyCaption);
    platform::WindowHandle window = platform::CreateWindowEx(
        0, kWindowTitle, kWindowTitle,
        platform::kWsVisible | platform::kWsSysMenu | platform::kWsMinimizeBox,
        platform::kCwUseDefault, platform::kCwUseDefault, width, height, nullptr, instance);

    gfx::PresentParameters params;
    // Device creation is skipped when Direct3D could not be made; either failure shows the box and
    // undoes what was already created.
    gfx::Device* device = d3d != nullptr ? CreateGameDevice(d3d, window, &params) : nullptr;
    if (device == nullptr) {
        platform::MessageBox(nullptr, "Failed Initting", "Error", platform::kMbOk);
        if (d3d != nullptr) {
            d3d->Release();
        }
        platform::DestroyWindow(window);
        platform::UnregisterClass(kWindowTitle);
        return 1;
    }
    device->SetMaximumFrameLatency(kQueuedFrames);

    auto* holder = new DeviceHolder();
    holder->SetDevice(device);
    auto* director = new SceneDirector(factory);
    director->Init();
    while (QuitRequested == 0) {
        platform::Message msg;
        // Only one message per pass, so a burst of messages drains over several frames.
        if (platform::PeekMessage(&msg, nullptr, 0, 0, platform::kPmRemove)) {
            platform::TranslateMessage(&msg);
            platform::DispatchMessage(&msg);
        }
        // Nonzero means a state's Next returned null; that pass still draws and presents before
        // the loop ends.
        if (director->Update() != 0) {
            QuitRequested = 1;
        }
        PresentFrame(director, device, &params);
        if (g_pass_hook) {
            g_pass_hook(director->Current());
        }
        director->Pace();
    }
    director->Destroy();
    holder->Destroy();
    ActiveDevice = nullptr;
    d3d->Release();
    device->Release();
    platform::UnregisterClass(kWindowTitle);
    return 0;
}

void SetPassHook(PassHook hook) {
    g_pass_hook = std::move(hook);
}

int WinMain(platform::InstanceHandle instance) {
    return RunVeldris(instance, SceneStateFactory);
}

}  // namespace veldris
