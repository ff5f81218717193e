// The SDL host's X error handler on a real X server: an error about a window the host made and
// another client destroyed is taken in, and the window counts as lost; every other error, a
// stale id of something else above all, goes on to the handler that was there before.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../src/sdl/lost_windows.h"
#include "x_tools.h"

// Last: Xlib's macros would clash with the declarations above.
#include <SDL_syswm.h>
#include <X11/Xproto.h>

namespace {

namespace xtest = platform::xtest;

std::vector<XErrorEvent> g_passed;  // what reached the handler before the host's

int Recorder(Display* /*display*/, XErrorEvent* error) {
    g_passed.push_back(*error);
    return 0;
}

Window XWindowOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(window, &info) == SDL_TRUE ? info.info.x11.window : 0;
}

// Destroys `window` through a connection of its own, as another program would.
void DestroyFromOutside(Window window) {
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    XDestroyWindow(other, window);
    XSync(other, False);
    XCloseDisplay(other);
}

class XErrorsOnX : public testing::Test {
  protected:
    void SetUp() override {
        if (const std::string missing = xtest::MissingXTools(); !missing.empty()) {
            GTEST_SKIP() << missing;
        }
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
        XSetErrorHandler(Recorder);
        platform::sdl::WatchForLostWindows();
        g_passed.clear();
    }
    void TearDown() override {
        if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }

    // A hidden window made and tracked as the host makes its windows.
    static SDL_Window* TrackedWindow() {
        SDL_Window* window = SDL_CreateWindow("tracked", 0, 0, 64, 48, SDL_WINDOW_HIDDEN);
        if (window != nullptr) {
            platform::sdl::TrackWindow(window);
        }
        return window;
    }
};

TEST_F(XErrorsOnX, OnlyErrorsAboutLostTrackedWindowsAreTakenIn) {
    SDL_Window* kept = TrackedWindow();
    SDL_Window* lost = TrackedWindow();
    ASSERT_NE(kept, nullptr) << SDL_GetError();
    ASSERT_NE(lost, nullptr) << SDL_GetError();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_EQ(SDL_GetWindowWMInfo(kept, &info), SDL_TRUE);
    Display* display = info.info.x11.display;
    const Window kept_id = XWindowOf(kept);
    const Window lost_id = XWindowOf(lost);
    // A window of SDL's connection the host does not track, destroyed: its id is stale.
    const Window stale =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 8, 8, 0, 0, 0);
    XDestroyWindow(display, stale);
    XSync(display, False);
    DestroyFromOutside(lost_id);
    ASSERT_TRUE(g_passed.empty());

    struct Case {
        const char* what;
        std::function<void()> request;
        int passed_code;  // the error the handler before gets; 0: none
        Window resource;
    } cases[] = {
        {"a stale window", [&] { XMapWindow(display, stale); }, BadWindow, stale},
        {"a stale drawable",
         [&] {
             Window root = 0;
             int x = 0, y = 0;
             unsigned int w = 0, h = 0, border = 0, depth = 0;
             XGetGeometry(display, stale, &root, &x, &y, &w, &h, &border, &depth);
         },
         BadDrawable, stale},
        {"the focus on a tracked window not known lost (unmapped)",
         [&] { XSetInputFocus(display, kept_id, RevertToNone, CurrentTime); }, BadMatch, kept_id},
        {"a tracked window destroyed from outside", [&] { XMapWindow(display, lost_id); }, 0, 0},
        {"the focus on that window",
         [&] { XSetInputFocus(display, lost_id, RevertToNone, CurrentTime); }, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_passed.clear();
        c.request();
        XSync(display, False);
        if (c.passed_code == 0) {
            EXPECT_TRUE(g_passed.empty());
            continue;
        }
        EXPECT_EQ(g_passed.size(), 1u);
        if (!g_passed.empty()) {
            EXPECT_EQ(g_passed[0].error_code, c.passed_code);
            EXPECT_EQ(g_passed[0].resourceid, c.resource);
        }
    }
    // The error about the destroyed window is what showed it gone.
    EXPECT_TRUE(platform::sdl::WindowLost(lost));
    EXPECT_FALSE(platform::sdl::WindowLost(kept));

    // The focus on a destroyed window fails with BadWindow, so BadMatch on the focus is handed
    // to the handler directly: taken in for the window known lost only.
    const XErrorHandler host_handler = XSetErrorHandler(Recorder);
    XSetErrorHandler(host_handler);
    for (const Window id : {lost_id, kept_id}) {
        g_passed.clear();
        XErrorEvent focus{};
        focus.display = display;
        focus.resourceid = id;
        focus.error_code = BadMatch;
        focus.request_code = X_SetInputFocus;
        host_handler(display, &focus);
        EXPECT_EQ(g_passed.size(), id == lost_id ? 0u : 1u) << std::hex << id;
    }

    g_passed.clear();
    platform::sdl::DestroyWindow(lost);
    platform::sdl::DestroyWindow(kept);
    EXPECT_TRUE(g_passed.empty()) << "destroying the lost window passed on an error";
}

}  // namespace
