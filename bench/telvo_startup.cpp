// Time from launching telvo to its first stage-select frame on screen, measured from outside on
// the X display this runs on (scripts/with-xvfb; see telvo_startup.sh). The window's picture is
// grabbed over and over from the moment it is mapped; the stage select counts as shown when a
// grab matches a reference taken seconds later in a warm-up run.
//
// Usage: telvo_startup RUN_DIR [RUNS [OTHER_RUN_DIR]]
// Prints one line per run (ms to the window mapped, to its first grab that is not blank, to the
// stage select) and the medians.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "x_tools.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 640;
constexpr int kHeight = 480;

double Ms(Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

double Median(std::vector<double> v) {
    if (v.empty()) {
        return -1;
    }
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The client area's pixels as 0xRRGGBB; empty when the grab failed.
std::vector<std::uint32_t> Grab(Display* display, Window window) {
    std::vector<std::uint32_t> pixels;
    XImage* image = XGetImage(display, window, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
    if (image == nullptr) {
        return pixels;
    }
    pixels.resize(static_cast<std::size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            pixels[static_cast<std::size_t>(y) * kWidth + x] =
                static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF;
        }
    }
    XDestroyImage(image);
    return pixels;
}

double SameShare(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    if (a.size() != b.size() || a.empty()) {
        return 0;
    }
    std::size_t same = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        same += a[i] == b[i] ? 1 : 0;
    }
    return static_cast<double>(same) / static_cast<double>(a.size());
}

bool Blank(const std::vector<std::uint32_t>& p) {
    return std::all_of(p.begin(), p.end(), [&](std::uint32_t c) { return c == p.front(); });
}

// The window mapped by the launched program, or 0 after ten seconds.
Window WaitForMap(Display* display, Clock::time_point start, double* ms) {
    while (Clock::now() - start < 10s) {
        while (XPending(display) > 0) {
            XEvent e;
            XNextEvent(display, &e);
            if (e.type == MapNotify) {
                *ms = Ms(start);
                return e.xmap.window;
            }
        }
        std::this_thread::sleep_for(100us);
    }
    return 0;
}

struct Run {
    double mapped = -1;
    double first_picture = -1;
    double stage_select = -1;
};

Run Measure(Display* display, const std::string& dir, const std::vector<std::uint32_t>& reference,
            std::vector<std::uint32_t>* last) {
    XSync(display, True);
    Run run;
    const auto start = Clock::now();
    platform::xtest::ChildProgram program;  // killed when the measurement ends
    program.Start("./telvo", dir);
    const Window window = WaitForMap(display, start, &run.mapped);
    if (window != 0) {
        while (Clock::now() - start < 10s) {
            std::vector<std::uint32_t> picture = Grab(display, window);
            const double at = Ms(start);
            if (picture.empty()) {
                continue;
            }
            if (run.first_picture < 0 && !Blank(picture)) {
                run.first_picture = at;
            }
            if (reference.empty()) {
                if (at > 3000) {
                    *last = std::move(picture);
                    break;
                }
                std::this_thread::sleep_for(5ms);
            } else if (SameShare(picture, reference) > 0.97) {
                run.stage_select = at;
                break;
            }
        }
    }
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: telvo_startup RUN_DIR [RUNS [OTHER_RUN_DIR]]\n");
        return 2;
    }
    std::vector<std::string> dirs = {argv[1]};
    if (argc > 3) {
        dirs.emplace_back(argv[3]);
    }
    const int runs = argc > 2 ? std::atoi(argv[2]) : 9;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "telvo_startup: no X display\n");
        return 1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    struct Figures {
        std::vector<std::uint32_t> reference;
        std::vector<double> mapped, first, select;
    };
    std::vector<Figures> figures(dirs.size());
    for (std::size_t d = 0; d < dirs.size(); ++d) {
        Measure(display, dirs[d], {}, &figures[d].reference);
        if (figures[d].reference.empty() || Blank(figures[d].reference)) {
            std::fprintf(stderr, "telvo_startup: no stage-select picture in %s\n", dirs[d].c_str());
            return 1;
        }
    }
    // With two programs, their runs alternate, so a change in the machine's load hits both.
    for (int i = 0; i < runs; ++i) {
        for (std::size_t d = 0; d < dirs.size(); ++d) {
            Figures& f = figures[d];
            const Run r = Measure(display, dirs[d], f.reference, nullptr);
            std::printf(
                "%s run %d: window mapped %.1f ms, first picture %.1f ms, stage select "
                "%.1f ms\n",
                dirs[d].c_str(), i + 1, r.mapped, r.first_picture, r.stage_select);
            f.mapped.push_back(r.mapped);
            f.first.push_back(r.first_picture);
            f.select.push_back(r.stage_select);
        }
    }
    for (std::size_t d = 0; d < dirs.size(); ++d) {
        const Figures& f = figures[d];
        std::printf(
            "%s median of %d: window mapped %.1f ms, first picture %.1f ms, stage select "
            "%.1f ms\n",
            dirs[d].c_str(), runs, Median(f.mapped), Median(f.first), Median(f.select));
    }
    XCloseDisplay(display);
    return 0;
}
