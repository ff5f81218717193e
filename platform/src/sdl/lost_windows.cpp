#include "sdl/lost_windows.h"

#include <SDL_syswm.h>
#include <X11/Xproto.h>

#include <cstring>
#include <map>
#include <mutex>

namespace platform::sdl {
namespace {

// The windows made here that SDL has not destroyed, and whether they are gone. Only these count:
// X ids of windows destroyed long ago come back for new windows once their connection is closed.
std::mutex lost_mutex;
std::map<XID, bool> tracked;
XErrorHandler next_handler = nullptr;

// Notes tracked window `id` as lost; false when it is not tracked.
bool NoteLost(XID id) {
    std::lock_guard lock(lost_mutex);
    const auto it = tracked.find(id);
    if (it == tracked.end()) {
        return false;
    }
    it->second = true;
    return true;
}

bool KnownLost(XID id) {
    std::lock_guard lock(lost_mutex);
    const auto it = tracked.find(id);
    return it != tracked.end() && it->second;
}

// A request on a tracked window that is gone fails with BadWindow or BadDrawable (a picture put
// into it), which shows it gone; giving the focus to one known lost may fail with BadMatch.
// These are taken in. Every other error, those about other resources above all, goes on to the
// handler that was there before (SDL's, then Xlib's).
int OnXError(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow || error->error_code == BadDrawable) {
        if (NoteLost(error->resourceid)) {
            return 0;
        }
    } else if (error->error_code == BadMatch && error->request_code == X_SetInputFocus &&
               KnownLost(error->resourceid)) {
        return 0;
    }
    thread_local bool passing_on = false;  // a handler that hands the error back
    if (next_handler == nullptr || passing_on) {
        return 0;
    }
    passing_on = true;
    const int result = next_handler(display, error);
    passing_on = false;
    return result;
}

// The raw X events SDL hands over: destructions are noted, none is queued.
int OnEvent(void* /*user*/, SDL_Event* event) {
    if (event->type != SDL_SYSWMEVENT) {
        return 1;
    }
    const SDL_SysWMmsg* msg = event->syswm.msg;
    if (msg != nullptr && msg->subsystem == SDL_SYSWM_X11 &&
        msg->msg.x11.event.type == DestroyNotify) {
        NoteLost(msg->msg.x11.event.xdestroywindow.window);
    }
    return 0;
}

bool X11Info(SDL_Window* window, SDL_SysWMinfo* info) {
    SDL_VERSION(&info->version);
    return window != nullptr && SDL_GetWindowWMInfo(window, info) == SDL_TRUE &&
           info->subsystem == SDL_SYSWM_X11;
}

}  // namespace

void WatchForLostWindows() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0) {
        return;
    }
    const XErrorHandler before = XSetErrorHandler(OnXError);
    if (before != OnXError) {
        next_handler = before;
    }
    // Setting a filter empties SDL's queue: it is set once per run of SDL's events, which drop
    // it when they end, so that events queued before a message box are kept.
    SDL_EventFilter filter = nullptr;
    void* user = nullptr;
    if (SDL_GetEventFilter(&filter, &user) == SDL_FALSE || filter != OnEvent) {
        SDL_SetEventFilter(OnEvent, nullptr);
    }
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void TrackWindow(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (X11Info(window, &info)) {
        std::lock_guard lock(lost_mutex);
        tracked[info.info.x11.window] = false;
    }
}

bool WindowLost(SDL_Window* window) {
    SDL_SysWMinfo info;
    return X11Info(window, &info) && KnownLost(info.info.x11.window);
}

void DestroyWindow(SDL_Window* window) {
    SDL_SysWMinfo info;
    const bool x11 = X11Info(window, &info);
    const bool lost = x11 && WindowLost(window);
    if (lost) {
        // SDL hides a window it still counts as shown before destroying it, and then waits for
        // the server's unmap notice, which never comes for a window that is gone. This one
        // answers that wait; when nothing waits, SDL passes it over as a stray event.
        XEvent unmap{};
        unmap.xunmap.type = UnmapNotify;
        unmap.xunmap.send_event = True;
        unmap.xunmap.display = info.info.x11.display;
        unmap.xunmap.event = info.info.x11.window;
        unmap.xunmap.window = info.info.x11.window;
        XPutBackEvent(info.info.x11.display, &unmap);
    }
    SDL_DestroyWindow(window);
    if (lost) {
        XSync(info.info.x11.display, False);
    }
    if (x11) {
        std::lock_guard lock(lost_mutex);
        tracked.erase(info.info.x11.window);
    }
}

}  // namespace platform::sdl
