// The window's contexts: its surface, handed to the host as a frame when a context is given back.
#include "gdi/gdi_state.h"
#include "platform/frame.h"
#include "platform/host.h"

namespace platform::gdi {
namespace {

// A null window means the screen: its size comes from the system metrics rather than a client
// rectangle.
DcHandle OpenWindowContext(WindowHandle window) {
    int width = 0;
    int height = 0;
    if (window) {
        Rect client;
        if (!IsWindow(window) || !GetClientRect(window, &client)) {
            return nullptr;
        }
        width = client.right - client.left;
        height = client.bottom - client.top;
    } else {
        width = GetSystemMetrics(kSmCxScreen);
        height = GetSystemMetrics(kSmCyScreen);
    }
    // An empty client area gives no context, since a surface of that size could not be drawn on.
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    GdiState& state = GdiState::Get();
    std::lock_guard lock(state.mutex);
    // Every context opened on the same window shares that window's one surface.
    return NewWindowContext(window, state.WindowSurface(window, width, height));
}

// Shows the surface (windows only) and frees the context.
bool CloseWindowContext(WindowHandle window, DcHandle dc) {
    GdiState& state = GdiState::Get();
    std::lock_guard lock(state.mutex);
    // The context has to be live, be a window or screen context rather than a memory context, and
    // belong to this same window.
    if (!state.Live(dc) || !dc->window_surface || dc->window != window) {
        return false;
    }
    if (window) {
        const PixelSurface& s = *dc->window_surface;
        // Only window contexts are presented. A screen context is simply freed.
        PresentFrame(window, FrameView{s.pixels.data(), s.width, s.height, s.width});
    }
    state.RemoveContext(dc);
    return true;
}

}  // namespace

DcHandle GetDC(WindowHandle window) {
    return OpenWindowContext(window);
}

int ReleaseDC(WindowHandle window, DcHandle dc) {
    return CloseWindowContext(window, dc) ? 1 : 0;
}

DcHandle BeginPaint(WindowHandle window, PaintStruct* paint) {
    if (!paint || !window) {
        return nullptr;
    }
    const DcHandle dc = OpenWindowContext(window);
    if (!dc) {
        return nullptr;
    }
    // The whole client area is marked valid before painting, and paint->paint is then set to the
    // full client rectangle.
    ValidateRect(window, nullptr);
    paint->dc = dc;
    paint->erase = false;
    GetClientRect(window, &paint->paint);
    return dc;
}

bool EndPaint(WindowHandle window, const PaintStruct* paint) {
    // It fails for a null paint, a null window or a context that CloseWindowContext refuses.
    return paint && window && CloseWindowContext(window, paint->dc);
}

bool InvalidateRgn(WindowHandle window, RegionHandle /*region*/, bool erase) {
    // The region is ignored, so the whole client area is invalidated.
    return InvalidateRect(window, nullptr, erase);
}

}  // namespace platform::gdi
