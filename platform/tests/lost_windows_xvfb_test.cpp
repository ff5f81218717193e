// The SDL host's X error handler on a real X server: an error about a window the host made and
// another client destroyed is taken in, and the window counts as lost; every other error, a
// stale id of something else above all, goes on to the handler that was there before.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "x_tools.h"

// Last: Xlib's macros would clash with the declarations above.
#include <X11/Xproto.h>
#include "x_error_cases.h"

namespace {

namespace xtest = platform::xtest;
using games_test::DestroyFromOutside;
using games_test::PassedErrors;
using games_test::RecordError;
using games_test::TrackedWindow;
using games_test::XWindowOf;

class XErrorsOnX : public testing::Test {
  protected:
    void SetUp() override {
        if (const std::string missing = xtest::MissingXTools(); !missing.empty()) {
            GTEST_SKIP() << missing;
        }
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
        XSetErrorHandler(RecordError);
        platform::sdl::WatchForLostWindows();
        PassedErrors().clear();
    }
    void TearDown() override {
        if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }
};

TEST_F(XErrorsOnX, OnlyErrorsAboutLostTrackedWindowsAreTakenIn) {
    SDL_Window* kept = TrackedWindow();
    SDL_Window* lost = TrackedWindow();
    ASSERT_NE(kept, nullptr) << SDL_GetError();
    ASSERT_NE(lost, nullptr) << SDL_GetError();
    Display* display = nullptr;
    const Window kept_id = XWindowOf(kept, &display);
    ASSERT_NE(display, nullptr);
    const Window lost_id = XWindowOf(lost);
    // A window of SDL's connection the host does not track, destroyed: its id is stale.
    const Window stale =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 8, 8, 0, 0, 0);
    XDestroyWindow(display, stale);
    XSync(display, False);
    DestroyFromOutside(lost_id);
    ASSERT_TRUE(PassedErrors().empty());

    // The error the handler before gets, once; 0: none.
    games_test::ExpectPassedOnOnce(
        display, {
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
                      [&] { XSetInputFocus(display, kept_id, RevertToNone, CurrentTime); },
                      BadMatch, kept_id},
                     {"a tracked window destroyed from outside",
                      [&] { XMapWindow(display, lost_id); }, 0, 0},
                     {"the focus on that window",
                      [&] { XSetInputFocus(display, lost_id, RevertToNone, CurrentTime); }, 0, 0},
                 });
    // The error about the destroyed window is what showed it gone.
    EXPECT_TRUE(platform::sdl::WindowLost(lost));
    EXPECT_FALSE(platform::sdl::WindowLost(kept));

    // The focus on a destroyed window fails with BadWindow, so BadMatch on the focus is handed
    // to the handler directly: taken in for the window known lost only.
    const XErrorHandler host_handler = XSetErrorHandler(RecordError);
    XSetErrorHandler(host_handler);
    for (const Window id : {lost_id, kept_id}) {
        PassedErrors().clear();
        XErrorEvent focus{};
        focus.display = display;
        focus.resourceid = id;
        focus.error_code = BadMatch;
        focus.request_code = X_SetInputFocus;
        host_handler(display, &focus);
        EXPECT_EQ(PassedErrors().size(), id == lost_id ? 0u : 1u) << std::hex << id;
    }

    PassedErrors().clear();
    platform::sdl::DestroyWindow(lost);
    platform::sdl::DestroyWindow(kept);
    EXPECT_TRUE(PassedErrors().empty()) << "destroying the lost window passed on an error";
}

}  // namespace
