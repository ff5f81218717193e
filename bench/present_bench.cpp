// The present path as a player's machine sees it, old and new side by side in one run, on the X
// display this runs on (scripts/with-xvfb; see present.sh). The games are run as programs and
// measured from outside through /proc: start to the first window mapped, resident memory,
// threads, processor share of all the process's threads; and, in this process, the cost of
// presenting one frame in a window and letterboxed in full screen.
//
// Usage: present_bench NEW_GAMES_DIR [OLD_GAMES_DIR]
//   NEW_GAMES_DIR/OLD_GAMES_DIR hold virek/ and tirowan/ run directories with their programs.
//   Without OLD_GAMES_DIR the old column runs the new programs through SDL's renderer
//   (SDL_RENDER_DRIVER=opengl), the path the host used before.
// Prints one line per figure: name, old, new (medians where repeated).
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/message.h"
#include "platform/sdl_host.h"
#include "platform/window.h"
#include "x_tools.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using platform::xtest::ClickAt;
using platform::xtest::FindWindowTitled;
using platform::xtest::Shell;

struct Path {
    std::string games;  // folder with virek/ and tirowan/
    bool through_renderer = false;
};

double Median(std::vector<double> v) {
    if (v.empty()) {
        return -1;
    }
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

pid_t Launch(const Path& path, const std::string& game) {
    const pid_t pid = fork();
    if (pid == 0) {
        const std::string dir = path.games + "/" + game;
        if (chdir(dir.c_str()) != 0) {
            _exit(126);
        }
        if (path.through_renderer) {
            setenv("SDL_RENDER_DRIVER", "opengl", 1);
        }
        const std::string program = "./" + game;
        execl(program.c_str(), game.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

void Stop(pid_t pid) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// Processor time of the whole process (live and ended threads) and of its main thread, in
// clock ticks; resident kilobytes and thread count.
struct ProcSample {
    double total_ticks = 0;
    double main_ticks = 0;
    long rss_kb = 0;
    int threads = 0;
};

double StatTicks(const std::string& stat_path) {
    std::ifstream in(stat_path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    if (close == std::string::npos) {
        return 0;
    }
    std::istringstream fields(text.substr(close + 2));
    std::string f;
    double utime = 0, stime = 0;
    for (int i = 3; fields >> f; ++i) {  // field 3 is the state
        if (i == 14) {
            utime = std::stod(f);
        } else if (i == 15) {
            stime = std::stod(f);
            break;
        }
    }
    return utime + stime;
}

ProcSample Sample(pid_t pid) {
    ProcSample s;
    const std::string base = "/proc/" + std::to_string(pid);
    s.total_ticks = StatTicks(base + "/stat");
    s.main_ticks = StatTicks(base + "/task/" + std::to_string(pid) + "/stat");
    std::ifstream status(base + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            s.rss_kb = std::stol(line.substr(6));
        } else if (line.rfind("Threads:", 0) == 0) {
            s.threads = std::stoi(line.substr(8));
        }
    }
    return s;
}

struct Load {
    double cpu_percent = 0;  // of one core, all threads
    double main_percent = 0;
    double rss_mb = 0;
    int threads = 0;
};

Load Measure(pid_t pid, std::chrono::seconds span) {
    const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
    const ProcSample a = Sample(pid);
    const auto t0 = Clock::now();
    std::vector<double> rss;
    int threads = 0;
    while (Clock::now() - t0 < span) {
        std::this_thread::sleep_for(250ms);
        const ProcSample s = Sample(pid);
        rss.push_back(static_cast<double>(s.rss_kb) / 1024.0);
        threads = std::max(threads, s.threads);
    }
    const ProcSample b = Sample(pid);
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    Load l;
    l.cpu_percent = 100.0 * (b.total_ticks - a.total_ticks) / tick / wall;
    l.main_percent = 100.0 * (b.main_ticks - a.main_ticks) / tick / wall;
    l.rss_mb = Median(rss);
    l.threads = threads;
    return l;
}

// Milliseconds from fork to the first top-level window mapped (any window of the new process:
// this display is private), or -1.
double StartToFirstWindow(const Path& path, const std::string& game, pid_t* pid_out) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return -1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    const auto start = Clock::now();
    *pid_out = Launch(path, game);
    double ms = -1;
    while (Clock::now() - start < 10s) {
        while (XPending(display) > 0) {
            XEvent e;
            XNextEvent(display, &e);
            if (e.type == MapNotify && ms < 0) {
                ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            }
        }
        if (ms >= 0) {
            break;
        }
        std::this_thread::sleep_for(200us);
    }
    XCloseDisplay(display);
    return ms;
}

struct Column {
    double start_ms = -1;
    double question_ms = -1;
    Load title;
    double hidden_cpu = -1;
    Load title_full;
    Load round;
};

Column RunPath(const Path& path) {
    Column c;
    std::vector<double> starts, questions;
    for (int run = 0; run < 5; ++run) {
        pid_t pid = -1;
        const auto t0 = Clock::now();
        starts.push_back(StartToFirstWindow(path, "virek", &pid));
        if (!FindWindowTitled("質問", 10s, pid).empty()) {
            questions.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
        Stop(pid);
    }
    c.start_ms = Median(starts);
    c.question_ms = Median(questions);

    // VIREK's title in a window, then the same window unmapped (hidden).
    pid_t pid = Launch(path, "virek");
    if (!FindWindowTitled("質問", 10s, pid).empty()) {
        Shell("xdotool key Escape");  // No
        const std::string window = FindWindowTitled("V I R E K", 10s, pid);
        std::this_thread::sleep_for(5s);
        c.title = Measure(pid, 6s);
        Shell("xdotool windowunmap --sync " + window);
        std::this_thread::sleep_for(1s);
        c.hidden_cpu = Measure(pid, 6s).cpu_percent;
    }
    Stop(pid);

    // VIREK's title in full screen (letterboxed on this display).
    pid = Launch(path, "virek");
    if (!FindWindowTitled("質問", 10s, pid).empty()) {
        Shell("xdotool key Return");  // Yes
        std::this_thread::sleep_for(6s);
        c.title_full = Measure(pid, 6s);
    }
    Stop(pid);

    // Tirowan mid-round.
    pid = Launch(path, "tirowan");
    if (!FindWindowTitled("質問", 10s, pid).empty()) {
        Shell("xdotool key n");
        const std::string window = FindWindowTitled("Tirowan", 10s, pid);
        std::this_thread::sleep_for(1500ms);
        ClickAt(window, 300, 266);  // START
        ClickAt(window, 300, 386);  // NO: into a round
        std::this_thread::sleep_for(4s);
        c.round = Measure(pid, 6s);
    }
    Stop(pid);
    return c;
}

// In a child process: presents changing 640x480 frames through the host, in a window and then
// letterboxed full screen, and prints the processor time per frame of all threads.
int PresentFrames() {
    platform::SdlHost host;
    platform::SetCurrentHost(&host);
    platform::WindowClass wc;
    wc.procedure = platform::DefWindowProc;
    wc.class_name = "present_bench";
    platform::RegisterClassEx(wc);
    platform::WindowHandle w = platform::CreateWindowEx(
        0, "present_bench", "present bench", platform::kWsCaption | platform::kWsSysMenu, 0, 0, 646,
        512, nullptr, platform::ProgramInstance());
    platform::ShowWindow(w, platform::kSwShow);
    std::vector<std::uint32_t> frame(640 * 480);
    auto per_frame_ms = [&](int frames) {
        timespec a{}, b{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &a);
        for (int n = 0; n < frames; ++n) {
            for (std::size_t i = 0; i < frame.size(); ++i) {
                frame[i] = 0xFF000000u | static_cast<std::uint32_t>((i * 2654435761u) ^ n);
            }
            platform::PresentFrame(w, {frame.data(), 640, 480, 640});
            platform::Message msg;
            while (platform::PeekMessage(&msg, nullptr, 0, 0, platform::kPmRemove)) {
                platform::DispatchMessage(&msg);
            }
        }
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &b);
        // The frame filling above is measured alone and taken off.
        timespec c{}, d{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c);
        for (int n = 0; n < frames; ++n) {
            for (std::size_t i = 0; i < frame.size(); ++i) {
                frame[i] = 0xFF000000u | static_cast<std::uint32_t>((i * 2654435761u) ^ n);
            }
        }
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &d);
        auto ms = [](timespec x, timespec y) {
            return (y.tv_sec - x.tv_sec) * 1e3 + (y.tv_nsec - x.tv_nsec) / 1e6;
        };
        return (ms(a, b) - ms(c, d)) / frames;
    };
    per_frame_ms(30);  // warm up
    const double windowed = per_frame_ms(300);
    platform::SetWindowLong(w, platform::kGwlStyle,
                            static_cast<std::int32_t>(platform::kWsPopup | platform::kWsVisible));
    platform::SetWindowPos(w, platform::kHwndTop, 0, 0, 640, 480,
                           platform::kSwpFrameChanged | platform::kSwpNoMove);
    per_frame_ms(30);
    const double full = per_frame_ms(300);
    std::printf("%f %f\n", windowed, full);
    platform::DestroyWindow(w);
    platform::SetCurrentHost(nullptr);
    return 0;
}

std::pair<double, double> PresentCost(bool through_renderer, const char* self) {
    const std::string command = std::string(through_renderer ? "SDL_RENDER_DRIVER=opengl " : "") +
                                "'" + self + "' --present-frames";
    double windowed = -1, full = -1;
    std::istringstream(Shell(command)) >> windowed >> full;
    return {windowed, full};
}

void Row(const char* name, double old_value, double new_value) {
    std::printf("%-44s %10.2f %10.2f\n", name, old_value, new_value);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == "--present-frames") {
        return PresentFrames();
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s NEW_GAMES_DIR [OLD_GAMES_DIR]\n", argv[0]);
        return 2;
    }
    const Path new_path{argv[1], false};
    const Path old_path = argc >= 3 ? Path{argv[2], false} : Path{argv[1], true};
    const Column o = RunPath(old_path);
    const Column n = RunPath(new_path);
    const auto old_cost = PresentCost(true, argv[0]);
    const auto new_cost = PresentCost(false, argv[0]);

    std::printf("screen %s, load: %s\n", Shell("xdpyinfo 2>/dev/null | grep dimensions").c_str(),
                Shell("uptime").c_str());
    std::printf("%-44s %10s %10s\n", "figure", "old", "new");
    Row("virek start to first window ms (median 5)", o.start_ms, n.start_ms);
    Row("virek start to question box found ms", o.question_ms, n.question_ms);
    Row("virek title RSS MB", o.title.rss_mb, n.title.rss_mb);
    Row("virek title threads", o.title.threads, n.title.threads);
    Row("virek title CPU % of a core (all threads)", o.title.cpu_percent, n.title.cpu_percent);
    Row("virek title CPU % main thread", o.title.main_percent, n.title.main_percent);
    Row("virek title hidden window CPU %", o.hidden_cpu, n.hidden_cpu);
    Row("virek title full screen CPU %", o.title_full.cpu_percent, n.title_full.cpu_percent);
    Row("virek title full screen RSS MB", o.title_full.rss_mb, n.title_full.rss_mb);
    Row("tirowan mid-round RSS MB", o.round.rss_mb, n.round.rss_mb);
    Row("tirowan mid-round threads", o.round.threads, n.round.threads);
    Row("tirowan mid-round CPU %", o.round.cpu_percent, n.round.cpu_percent);
    Row("present ms per frame, window 1:1 (CPU)", old_cost.first, new_cost.first);
    Row("present ms per frame, full screen (CPU)", old_cost.second, new_cost.second);
    Row("full screen adds ms per frame", old_cost.second - old_cost.first,
        new_cost.second - new_cost.first);
    return 0;
}
