// The SDL host's X error handler across starts of SDL's video on a real X server. SDL puts its
// own handler in when its video starts, saving the one in place to pass errors on to, and puts
// that one back when its video ends. Ours goes in after SDL's. Were SDL to start while ours is in
// place, each would pass errors on to the other; were ours left in place when video ends, it
// would pass them on to a handler of the ended video. Here, every start of video, the first and
// the later ones, takes in errors about tracked windows that are gone and passes every other one
// on exactly once to the handler there before SDL's first start; when video ends, that handler
// is back. Its own program: the handlers in place are the process's.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "x_tools.h"

// Last: Xlib's macros would clash with the declarations above.
#include "x_error_cases.h"

namespace {

namespace xtest = platform::xtest;
using games_test::DestroyFromOutside;
using games_test::PassedErrors;
using games_test::RecordError;
using games_test::TrackedWindow;
using games_test::XWindowOf;

// Raises errors on SDL's connection while video runs and the host watches: those about a tracked
// window destroyed from outside are taken in, every other one reaches the recorder once.
void CheckErrors() {
    SDL_Window* kept = TrackedWindow();
    SDL_Window* lost = TrackedWindow();
    ASSERT_NE(kept, nullptr) << SDL_GetError();
    ASSERT_NE(lost, nullptr) << SDL_GetError();
    Display* display = nullptr;
    const Window kept_id = XWindowOf(kept, &display);
    const Window lost_id = XWindowOf(lost);
    ASSERT_NE(display, nullptr);
    // A window and a pixmap of SDL's connection the host does not track, gone: stale ids.
    const Window stale =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 8, 8, 0, 0, 0);
    XDestroyWindow(display, stale);
    const Pixmap freed = XCreatePixmap(display, DefaultRootWindow(display), 8, 8,
                                       DefaultDepth(display, DefaultScreen(display)));
    XFreePixmap(display, freed);
    XSync(display, False);
    DestroyFromOutside(lost_id);
    ASSERT_TRUE(PassedErrors().empty());

    games_test::ExpectPassedOnOnce(
        display, {
                     {"a tracked window destroyed from outside",
                      [&] { XMapWindow(display, lost_id); }, 0, 0},
                     {"a stale window", [&] { XMapWindow(display, stale); }, BadWindow, stale},
                     {"a freed pixmap", [&] { XFreePixmap(display, freed); }, BadPixmap, freed},
                     {"the focus on a tracked window not known lost (unmapped)",
                      [&] { XSetInputFocus(display, kept_id, RevertToNone, CurrentTime); },
                      BadMatch, kept_id},
                 });
    EXPECT_TRUE(platform::sdl::WindowLost(lost));
    EXPECT_FALSE(platform::sdl::WindowLost(kept));

    PassedErrors().clear();
    platform::sdl::DestroyWindow(lost);
    platform::sdl::DestroyWindow(kept);
    EXPECT_TRUE(PassedErrors().empty()) << "destroying the windows passed on an error";
}

TEST(LostWindowsAcrossVideoStarts, ErrorsAreTakenInOrPassedOnOnceOnEveryStart) {
    if (const std::string missing = xtest::MissingXTools(); !missing.empty()) {
        GTEST_SKIP() << missing;
    }
    XSetErrorHandler(RecordError);  // before SDL's first start

    // Started and ended as the host and the message box start and end video.
    struct Round {
        const char* what;
        Uint32 subsystems;
        bool box_over_it;  // a message box starts and ends video again while it runs
        std::function<void()> end;
    } rounds[] = {
        {"the host's, with a message box over it", SDL_INIT_VIDEO | SDL_INIT_EVENTS, true,
         [] {
             SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
             SDL_Quit();
         }},
        {"a message box's, after the host's has ended", SDL_INIT_VIDEO, false,
         [] { SDL_QuitSubSystem(SDL_INIT_VIDEO); }},
        {"the host's again, after the box's has ended", SDL_INIT_VIDEO | SDL_INIT_EVENTS, false,
         [] {
             SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
             SDL_Quit();
         }},
    };
    for (const Round& round : rounds) {
        SCOPED_TRACE(round.what);
        ASSERT_EQ(SDL_InitSubSystem(round.subsystems), 0) << SDL_GetError();
        ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
        platform::sdl::WatchForLostWindows();
        if (round.box_over_it) {
            ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
            platform::sdl::WatchForLostWindows();
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            ASSERT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
        }
        CheckErrors();
        if (HasFatalFailure()) {
            return;
        }
        round.end();
        ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
        // Neither ours nor SDL's is left in place to pass errors into the ended video.
        PassedErrors().clear();
        const XErrorHandler left = XSetErrorHandler(RecordError);
        EXPECT_TRUE(left == RecordError) << "video ended leaving another handler in place";
    }
}

}  // namespace
