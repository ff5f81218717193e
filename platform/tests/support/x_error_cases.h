#pragma once
// X errors raised on SDL's connection for the tests of the host's X error handler: a recorder
// to put in place before the host's handler, windows made and tracked as the host makes them,
// and a table of requests with the error each should pass on to the recorder. Include it last:
// Xlib's macros clash with other declarations.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "../../src/sdl/lost_windows.h"

#include <SDL_syswm.h>

namespace games_test {

// What reached the recorder.
inline std::vector<XErrorEvent>& PassedErrors() {
    static std::vector<XErrorEvent> passed;
    return passed;
}

inline int RecordError(Display* /*display*/, XErrorEvent* error) {
    PassedErrors().push_back(*error);
    return 0;
}

// A hidden window made and tracked as the host makes its windows.
inline SDL_Window* TrackedWindow() {
    SDL_Window* window = SDL_CreateWindow("tracked", 0, 0, 64, 48, SDL_WINDOW_HIDDEN);
    if (window != nullptr) {
        platform::sdl::TrackWindow(window);
    }
    return window;
}

inline Window XWindowOf(SDL_Window* window, Display** display = nullptr) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE) {
        return 0;
    }
    if (display != nullptr) {
        *display = info.info.x11.display;
    }
    return info.info.x11.window;
}

// Destroys `window` through a connection of its own, as another program would.
inline void DestroyFromOutside(Window window) {
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    XDestroyWindow(other, window);
    XSync(other, False);
    XCloseDisplay(other);
}

struct XErrorCase {
    const char* what;
    std::function<void()> request;
    int passed_code;  // the error the recorder gets once; 0: none
    XID resource;
};

// Each request's error is taken in (the recorder gets nothing) or passed on exactly once, with
// its code and resource.
inline void ExpectPassedOnOnce(Display* display, const std::vector<XErrorCase>& cases) {
    for (const XErrorCase& c : cases) {
        SCOPED_TRACE(c.what);
        PassedErrors().clear();
        c.request();
        XSync(display, False);
        if (c.passed_code == 0) {
            EXPECT_TRUE(PassedErrors().empty());
            continue;
        }
        EXPECT_EQ(PassedErrors().size(), 1u);
        if (!PassedErrors().empty()) {
            EXPECT_EQ(PassedErrors()[0].error_code, c.passed_code);
            EXPECT_EQ(PassedErrors()[0].resourceid, c.resource);
        }
    }
}

}  // namespace games_test
