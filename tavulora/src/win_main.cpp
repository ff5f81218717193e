/*
 * Opens the window and device, loads the pictures, then alternates one message and one RunFrame
 * until the loop is told to stop. g_quit is the only link from the window procedure to the loop:
 * DispatchMessage runs MainWindowProc, which sets g_quit on WM_DESTROY, and the while test reads
 * it before the next frame.
 */
#include "win_main.h"

#include "device_setup.h"
#include "platform/message.h"
#include "platform/message_box.h"
#include "run_frame.h"
#include "texture_table.h"

namespace tavulora {
namespace {

std::int32_t g_quit = 0;  // set by WM_DESTROY

}  // namespace

platform::LResult MainWindowProc(platform::WindowHandle window, std::uint32_t message,
                                 platform::WParam wparam, platform::LParam lparam) {
    switch (message) {
        case platform::kWmDestroy:
            // The loop never looks for the posted quit message; g_quit is what ends it.
            platform::PostQuitMessage(0);
            g_quit = 1;
            return 1;
        case platform::kWmClose:
            // Destroying the window sends WM_DESTROY, which ends the loop.
            platform::DestroyWindow(window);
            return 0;
        default:
            return platform::DefWindowProc(window, message, wparam, lparam);
    }
}

int RunProgram(platform::InstanceHandle instance, Globals& g, const FrameObserver& after_frame) {
    // Reset here so that a second RunProgram in the same process starts with the loop running.
    g_quit = 0;
    GameDisplay display;
    if (!OpenGameDisplay(instance, MainWindowProc, display)) {
        // The box appears only when the d3d object was created, so a failure before that point
        // ends silently.
        if (display.d3d != nullptr) {
            platform::MessageBox(nullptr, "Failed Initting", "Error", platform::kMbOk);
        }
        // Also runs on failure, to close whatever part of the display was opened.
        CloseGameDisplay(display);
        return 0;
    }
    TextureTable textures;
    LoadTextures(display.device, textures);

    // At most one message per frame; every frame waits for its retrace in the present.
    while (g_quit == 0) {
        platform::Message msg;
        if (platform::PeekMessage(&msg, nullptr, 0, 0, platform::kPmRemove)) {
            platform::TranslateMessage(&msg);
            platform::DispatchMessage(&msg);
        }
        RunFrame(display.device, textures, &display.params, display.window, g);
        // WinMain passes nullptr, and the empty function tests false, so the loop then ends only
        // through g_quit.
        if (after_frame && !after_frame(g)) {
            break;
        }
    }

    CloseGameDisplay(display);
    ReleaseTextures(textures);
    return 0;
}

int WinMain(platform::InstanceHandle instance) {
    Globals g;
    return RunProgram(instance, g, nullptr);
}

}  // namespace tavulora
