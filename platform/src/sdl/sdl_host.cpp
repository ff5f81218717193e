/*
 * Runs the game's windows on SDL. The host keeps a map from each WindowHandle to a record holding
 * the wanted window state (spec) and the newest frame, all under one mutex. Any thread may call
 * WindowChanged, ShowFrame or WindowDestroyed, but only the thread that built the host creates,
 * changes, draws or destroys SDL windows; other threads leave their changes pending and call
 * WakeUp. PumpEvents on that thread applies pending specs and draws, waits for input, turns SDL
 * key, mouse and window events into calls on Windows(), closes windows lost to other programs,
 * then applies and draws again. Mouse positions are mapped between window pixels and picture
 * pixels through the rectangle the presenter last drew the frame into.
 */
#include "platform/sdl_host.h"

#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "host/frame_copy.h"
#include "host/local_time.h"
#include "host/window_system.h"
#include "platform/keys.h"
#include "sdl/class_pictures.h"
#include "sdl/lost_windows.h"
#include "sdl/message_box.h"
#include "sdl/sdl_keymap.h"
#include "sdl/video_drivers.h"
#include "sdl/window_presenter.h"

namespace platform {
namespace {

// One game window's record. Fields are read and written only under Impl::mutex; the SDL window and
// presenter are made lazily by Apply on the main thread.
struct SdlWindow {
    SDL_Window* window = nullptr;
    std::unique_ptr<sdl::WindowPresenter> presenter;
    NativeWindow spec;
    // Cleared by Apply before it creates anything, so a failed SDL_CreateWindow is retried only
    // after the next WindowChanged.
    bool spec_pending = true;  // spec not yet applied to the SDL window
    // FOCUS_LOST deactivates the app only for a window that has had a FOCUS_GAINED.
    bool ever_focused = false;
    // Set once by NewlyLost; Apply and Render then skip the window.
    bool lost = false;  // destroyed by another program: nothing more is sent to it
    // Newest frame, written by any thread.
    std::vector<std::uint32_t> frame;
    int frame_width = 0;
    int frame_height = 0;
    // Render draws only when frame_new or redraw is set, and clears both afterwards.
    bool frame_new = false;
    bool redraw = true;
    // Where the picture lies in window coordinates (for mouse mapping).
    SDL_Rect picture{0, 0, 640, 480};
};

// The presenter was built on the window, so it is released before the window goes.
void DestroySdlObjects(SdlWindow& w) {
    w.presenter.reset();
    if (w.window) {
        sdl::DestroyWindow(w.window);
    }
}

// Whole seconds times 1000 plus nanoseconds over a million: 5 s and 250,000,000 ns give 5250.
std::uint64_t ClockMs(clockid_t id) {
    timespec ts{};
    clock_gettime(id, &ts);
    return static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
           static_cast<std::uint64_t>(ts.tv_nsec) / 1'000'000u;
}

// Any other button maps to 0, which PumpEvents drops.
int ButtonVk(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return kVkLButton;
        case SDL_BUTTON_RIGHT:
            return kVkRButton;
        case SDL_BUTTON_MIDDLE:
            return kVkMButton;
        default:
            return 0;
    }
}

}  // namespace

struct SdlHost::Impl {
    bool ok = false;
    std::string start_error;
    // The thread that constructs the host; OnMainThread decides who may touch SDL windows.
    std::thread::id main_thread = std::this_thread::get_id();
    std::mutex mutex;  // windows and their frames
    std::condition_variable woken;
    // Counter bumped by WakeUp. A waiter records it first and returns once it differs, so a wake
    // that lands before the wait starts is not lost.
    std::uint64_t wakes = 0;
    std::map<WindowHandle, std::unique_ptr<SdlWindow>> windows;
    bool cursor_visible = true;

    bool OnMainThread() const { return std::this_thread::get_id() == main_thread; }

    // Waits until SDL has an event, another thread wakes the host, or `timeout_ms` pass. SDL's
    // own blocking wait is not used: it wakes itself by sending an X event to a window that may
    // be destroyed by then, which X11 treats as a fatal error. Input is polled every millisecond.
    void WaitForEvents(std::uint32_t timeout_ms) {
        // Each pass pumps SDL, checks for events, a wake or the deadline, then sleeps at most 1 ms
        // on the condition; with a 100 ms timeout that is about a hundred passes.
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        std::unique_lock lock(mutex);
        const std::uint64_t seen = wakes;
        for (;;) {
            // Released around the SDL calls so other threads can post frames and specs meanwhile.
            lock.unlock();
            SDL_PumpEvents();
            const bool pending = SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
            lock.lock();
            const auto now = std::chrono::steady_clock::now();
            if (pending || wakes != seen || now >= deadline) {
                return;
            }
            // The 1 ms cap is what polls input: SDL events do not signal this condition.
            woken.wait_until(lock, std::min(deadline, now + std::chrono::milliseconds(1)),
                             [&] { return wakes != seen; });
        }
    }

    // Null for a handle not in the map.
    SdlWindow* Find(WindowHandle handle) {  // lock held
        const auto it = windows.find(handle);
        return it == windows.end() ? nullptr : it->second.get();
    }

    // Takes the lock itself, so callers must not hold it. SDL windows not in the map, such as
    // message boxes, give null and their events are dropped.
    WindowHandle HandleOf(Uint32 window_id) {
        std::lock_guard lock(mutex);
        for (const auto& [handle, w] : windows) {
            if (w->window && SDL_GetWindowID(w->window) == window_id) {
                return handle;
            }
        }
        return nullptr;
    }

    // Desktop full screen. The window is first made borderless and as large as its display, so
    // that it also covers the screen where no window manager honours the full-screen request.
    static void EnterFullScreen(SDL_Window* window) {
        SDL_Rect bounds{0, 0, 640, 480};
        // A negative (failed) display index is clamped to display 0.
        SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &bounds);
        SDL_SetWindowBordered(window, SDL_FALSE);
        SDL_SetWindowPosition(window, bounds.x, bounds.y);
        SDL_SetWindowSize(window, bounds.w, bounds.h);
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }

    // Back to the spec's size and origin, which MOVED events stop updating while in full screen.
    static void LeaveFullScreen(SDL_Window* window, const NativeWindow& s) {
        SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowBordered(window, SDL_TRUE);
        SDL_SetWindowSize(window, s.client_width, s.client_height);
        SDL_SetWindowPosition(window, s.client_origin.x, s.client_origin.y);
    }

    // Main thread, lock held.
    void Apply(SdlWindow& w) {
        // Works only once per spec change.
        if (!w.spec_pending) {
            return;
        }
        w.spec_pending = false;
        if (w.lost) {
            return;
        }
        const NativeWindow& s = w.spec;
        if (!w.window) {
            // Created hidden; it is shown at the end of Apply, after size and full screen are
            // settled.
            const Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;
            w.window = SDL_CreateWindow(s.title.c_str(), s.client_origin.x, s.client_origin.y,
                                        s.client_width, s.client_height, flags);
            if (!w.window) {
                SDL_Log("window: %s", SDL_GetError());
                return;
            }
            sdl::TrackWindow(w.window);
            sdl::ApplyClassPictures(w.window, s.icon, s.cursor);
            if (s.full_screen) {
                EnterFullScreen(w.window);
            }
            // Made last, once the window exists and its full-screen state is set.
            w.presenter = std::make_unique<sdl::WindowPresenter>(w.window);
        } else {
            // Set only when different, so an unchanged spec costs no window-manager request.
            if (s.title != SDL_GetWindowTitle(w.window)) {
                SDL_SetWindowTitle(w.window, s.title.c_str());
            }
            // The desktop full-screen flag contains the SDL_WINDOW_FULLSCREEN bit, so either mode
            // counts as full.
            const bool is_full = (SDL_GetWindowFlags(w.window) & SDL_WINDOW_FULLSCREEN) != 0;
            if (is_full != s.full_screen) {
                if (s.full_screen) {
                    EnterFullScreen(w.window);
                } else {
                    LeaveFullScreen(w.window, s);
                }
                w.redraw = true;
            }
            // In full screen the window keeps the display's size; the spec size is enforced only
            // when windowed.
            if (!s.full_screen) {
                int cw = 0, ch = 0;
                SDL_GetWindowSize(w.window, &cw, &ch);
                if (cw != s.client_width || ch != s.client_height) {
                    SDL_SetWindowSize(w.window, s.client_width, s.client_height);
                    w.redraw = true;
                }
            }
        }
        // Visibility is applied last so the window appears with its final size and mode.
        const bool shown = (SDL_GetWindowFlags(w.window) & SDL_WINDOW_SHOWN) != 0;
        if (s.visible && !shown) {
            SDL_ShowWindow(w.window);
            SDL_RaiseWindow(w.window);
            SDL_SetWindowInputFocus(w.window);  // no window manager under a bare X server
            w.redraw = true;
        } else if (!s.visible && shown) {
            SDL_HideWindow(w.window);
        }
    }

    // Main thread, lock held. A hidden or minimised window is left alone until it shows again.
    void Render(SdlWindow& w) {
        // Nothing to draw without a presenter, for a lost window, or when neither a new frame nor
        // a redraw is due.
        if (!w.presenter || w.lost || !(w.redraw || w.frame_new)) {
            return;
        }
        if ((SDL_GetWindowFlags(w.window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0) {
            return;
        }
        const FrameView frame{w.frame.data(), w.frame_width, w.frame_height, w.frame_width};
        // Before the first ShowFrame the presenter gets no frame.
        const bool has_frame = !w.frame.empty();
        const SDL_Rect shown = w.presenter->Show(has_frame ? &frame : nullptr, w.spec.full_screen,
                                                 w.spec.background, w.redraw);
        // Only a drawn frame moves the picture rectangle, so mouse mapping keeps the last one
        // otherwise.
        if (has_frame) {
            w.picture = shown;
        }
        w.frame_new = false;
        w.redraw = false;
    }

    // Windows destroyed from outside since the last call; from now on they are left alone.
    std::vector<WindowHandle> NewlyLost() {
        // Marking each found window lost makes each one reported once.
        std::vector<WindowHandle> found;
        std::lock_guard lock(mutex);
        for (auto& [handle, w] : windows) {
            if (w->window && !w->lost && sdl::WindowLost(w->window)) {
                w->lost = true;
                found.push_back(handle);
            }
        }
        return found;
    }

    void ApplyAndRenderAll() {
        std::lock_guard lock(mutex);
        for (auto& [handle, w] : windows) {
            Apply(*w);
            Render(*w);
        }
    }

    // Window coordinates to picture pixels.
    static Point ToPicture(const SdlWindow& w, int x, int y) {
        // Before the first frame the picture size falls back to the client size.
        const int pw = w.frame_width > 0 ? w.frame_width : w.spec.client_width;
        const int ph = w.frame_height > 0 ? w.frame_height : w.spec.client_height;
        // With no picture rectangle yet, window coordinates are passed through unchanged.
        if (w.picture.w <= 0 || w.picture.h <= 0) {
            return {x, y};
        }
        // floor, not truncation: with the picture at x 80, 1280 wide, for a 640-wide frame, window
        // x 81 gives 0 but x 79 gives -1, so points left of the picture stay negative.
        const auto px = static_cast<std::int32_t>(
            std::floor(static_cast<double>(x - w.picture.x) * pw / w.picture.w));
        const auto py = static_cast<std::int32_t>(
            std::floor(static_cast<double>(y - w.picture.y) * ph / w.picture.h));
        return {px, py};
    }

    static SDL_Point FromPicture(const SdlWindow& w, Point p) {
        const int pw = w.frame_width > 0 ? w.frame_width : w.spec.client_width;
        const int ph = w.frame_height > 0 ? w.frame_height : w.spec.client_height;
        if (pw <= 0 || ph <= 0) {
            return {p.x, p.y};
        }
        // Aims at the pixel's centre: picture pixel 0 in the example above gives 80 + 0.5*1280/640
        // = 81, which ToPicture maps back to 0.
        return {w.picture.x + static_cast<int>((p.x + 0.5) * w.picture.w / pw),
                w.picture.y + static_cast<int>((p.y + 0.5) * w.picture.h / ph)};
    }

    // The pointer over `w` in window coordinates: from the window's own motion events while the
    // pointer is inside (SDL's screen-wide query on X11 follows device motion only, so a warped or
    // synthetic move would not show), from the screen-wide query while it is outside.
    static SDL_Point PointerOver(const SdlWindow& w) {
        SDL_Point p{0, 0};
        // Inside the window, SDL's state is already in window coordinates.
        if (SDL_GetMouseFocus() == w.window) {
            SDL_GetMouseState(&p.x, &p.y);
            return p;
        }
        int wx = 0, wy = 0;
        // Outside it, screen coordinates minus the window position.
        SDL_GetGlobalMouseState(&p.x, &p.y);
        SDL_GetWindowPosition(w.window, &wx, &wy);
        return {p.x - wx, p.y - wy};
    }

    // The window the pointer belongs to: the one under it, else the first shown. Lock held.
    SdlWindow* PointerWindow() {
        // Windows without an SDL window, or lost, are skipped; the fallback is the first visible
        // one in handle order.
        SDL_Window* focus = SDL_GetMouseFocus();
        SdlWindow* first = nullptr;
        for (auto& [handle, w] : windows) {
            if (!w->window || w->lost) {
                continue;
            }
            if (w->window == focus) {
                return w.get();
            }
            if (!first && w->spec.visible) {
                first = w.get();
            }
        }
        return first;
    }
};

SdlHost::SdlHost() : impl_(std::make_unique<Impl>()) {
    // Closing the last window must not make SDL post SDL_QUIT, which would send
    // CloseRequest(nullptr).
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Keeps a full-screen window from being minimised when it loses focus.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    sdl::PrepareVideoHints();
    // Hints are set before this so they take effect at start.
    impl_->ok = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    if (!impl_->ok) {
        impl_->start_error = sdl::VideoStartError();  // the program reports it
    } else {
        sdl::WatchForLostWindows();
    }
    Windows().SetPublishAcrossProcesses(true);
}

// Destroyed under the lock without CloseRequest or other messages.
SdlHost::~SdlHost() {
    // Windows still open when the program ends go without messages, as at process exit.
    {
        std::lock_guard lock(impl_->mutex);
        for (auto& [handle, w] : impl_->windows) {
            DestroySdlObjects(*w);
        }
        impl_->windows.clear();
    }
    if (impl_->ok) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        // SDL_WasInit(0) returns the mask of subsystems still up; zero means none.
        if (SDL_WasInit(0) == 0) {
            SDL_Quit();  // nothing else uses SDL: release what it keeps process-wide too
        }
    }
}

bool SdlHost::Ok() const {
    return impl_->ok;
}

const std::string& SdlHost::StartError() const {
    return impl_->start_error;
}

std::uint32_t SdlHost::Milliseconds() {
    // CLOCK_BOOTTIME keeps counting through suspend; cut to 32 bits, it wraps about every 49.7
    // days.
    return static_cast<std::uint32_t>(ClockMs(CLOCK_BOOTTIME));
}

void SdlHost::SleepMilliseconds(std::uint32_t ms) {
    if (ms == 0) {
        std::this_thread::yield();
        return;
    }
    // 1500 ms gives 1 s and 500,000,000 ns. The time left is written back into ts, so an EINTR
    // resumes with the rest.
    timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1'000'000L};
    while (clock_nanosleep(CLOCK_MONOTONIC, 0, &ts, &ts) == EINTR) {
    }
}

std::int64_t SdlHost::CalendarSeconds() {
    return static_cast<std::int64_t>(::time(nullptr));
}

LocalTime SdlHost::LocalNow() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm tm{};
    localtime_r(&ts.tv_sec, &tm);
    return host::ToLocalTime(tm, static_cast<int>(ts.tv_nsec / 1'000'000));
}

int SdlHost::ScreenWidth() {
    SDL_DisplayMode mode{};
    // Display 0 only; 1280 by 1024 when there is no display or the query fails.
    return impl_->ok && SDL_GetDesktopDisplayMode(0, &mode) == 0 ? mode.w : 1280;
}

int SdlHost::ScreenHeight() {
    SDL_DisplayMode mode{};
    return impl_->ok && SDL_GetDesktopDisplayMode(0, &mode) == 0 ? mode.h : 1024;
}

void SdlHost::PumpEvents(std::uint32_t max_wait_ms) {
    Impl& im = *impl_;
    // Other threads pump nothing: they wait up to 50 ms for a WakeUp and return.
    if (!im.ok || !im.OnMainThread()) {
        // Threads other than the window thread have nothing to pump: they only wait.
        if (max_wait_ms > 0) {
            std::unique_lock lock(im.mutex);
            const std::uint64_t wakes = im.wakes;
            im.woken.wait_for(lock,
                              std::chrono::milliseconds(std::min<std::uint32_t>(max_wait_ms, 50)),
                              [&] { return im.wakes != wakes; });
        }
        return;
    }
    // Pending specs and frames are applied first, so events below refer to the current windows.
    im.ApplyAndRenderAll();
    if (max_wait_ms > 0) {
        // The wait is capped at 100 ms per call.
        im.WaitForEvents(std::min<std::uint32_t>(max_wait_ms, 100));
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        host::WindowSystem& sys = Windows();
        switch (e.type) {
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const sdl::KeyMapping key = sdl::MapKey(e.key.keysym.scancode);
                // Keys the keymap does not know (virtual key 0) are dropped.
                if (key.virtual_key != 0) {
                    sys.KeyEvent(key.virtual_key, e.type == SDL_KEYDOWN, e.key.repeat != 0,
                                 key.scan_code, key.extended);
                }
                break;
            }
            case SDL_MOUSEMOTION:
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                const bool motion = e.type == SDL_MOUSEMOTION;
                const Uint32 id = motion ? e.motion.windowID : e.button.windowID;
                // HandleOf locks by itself, so it runs before the lock below; the window may be
                // destroyed in between, hence the second lookup.
                const WindowHandle handle = im.HandleOf(id);
                if (!handle) {
                    break;
                }
                Point client;
                {
                    std::lock_guard lock(im.mutex);
                    const auto it = im.windows.find(handle);
                    if (it == im.windows.end()) {
                        break;
                    }
                    client = Impl::ToPicture(*it->second, motion ? e.motion.x : e.button.x,
                                             motion ? e.motion.y : e.button.y);
                }
                if (motion) {
                    sys.MouseMove(handle, client);
                } else if (const int vk = ButtonVk(e.button.button); vk != 0) {
                    sys.MouseButton(handle, vk, e.type == SDL_MOUSEBUTTONDOWN, client);
                }
                break;
            }
            case SDL_WINDOWEVENT: {
                const WindowHandle handle = im.HandleOf(e.window.windowID);
                if (!handle) {
                    break;
                }
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        // The window stays until its owner destroys it; CloseRequest only reports
                        // the close box.
                        sys.CloseRequest(handle);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: {
                        {
                            std::lock_guard lock(im.mutex);
                            if (SdlWindow* w = im.Find(handle)) {
                                w->ever_focused = true;
                            }
                        }
                        sys.ActivateApp(true);
                        break;
                    }
                    case SDL_WINDOWEVENT_FOCUS_LOST: {
                        bool focused = false;
                        {
                            std::lock_guard lock(im.mutex);
                            const SdlWindow* w = im.Find(handle);
                            focused = w && w->ever_focused;
                        }
                        if (focused) {  // a bare X server may never have given it the focus
                            sys.ActivateApp(false);
                        }
                        break;
                    }
                    case SDL_WINDOWEVENT_MOVED: {
                        // Starts as full so an unknown handle reports nothing; full-screen moves
                        // are not recorded, keeping the windowed origin for LeaveFullScreen.
                        bool full = true;
                        {
                            std::lock_guard lock(im.mutex);
                            if (SdlWindow* w = im.Find(handle)) {
                                full = w->spec.full_screen;
                                if (!full) {
                                    w->spec.client_origin = {e.window.data1, e.window.data2};
                                }
                            }
                        }
                        if (!full) {
                            sys.ClientMoved(handle, {e.window.data1, e.window.data2});
                        }
                        break;
                    }
                    case SDL_WINDOWEVENT_EXPOSED:
                    // These only force a full redraw on the next Render; sizes are not copied into
                    // the spec.
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_RESTORED: {
                        std::lock_guard lock(im.mutex);
                        if (SdlWindow* w = im.Find(handle)) {
                            w->redraw = true;
                        }
                        break;
                    }
                    default:
                        break;
                }
                break;
            }
            case SDL_QUIT:
                // A desktop-wide quit is sent as a close request with a null handle.
                sys.CloseRequest(nullptr);
                break;
            default:
                break;
        }
    }
    // A window another program destroyed is closed as by its close box.
    for (const WindowHandle handle : im.NewlyLost()) {
        Windows().CloseRequest(handle);
    }
    // Picks up specs and frames that the event handlers above changed.
    im.ApplyAndRenderAll();
}

void SdlHost::WakeUp() {
    {
        std::lock_guard lock(impl_->mutex);
        // Bumped under the lock and notified after it, so any waiter comparing wakes sees the
        // change.
        ++impl_->wakes;
    }
    impl_->woken.notify_all();
}

void SdlHost::WindowChanged(WindowHandle window, const NativeWindow& native) {
    {
        std::lock_guard lock(impl_->mutex);
        // The first WindowChanged for a handle creates its record.
        auto& slot = impl_->windows[window];
        if (!slot) {
            slot = std::make_unique<SdlWindow>();
        }
        slot->spec = native;
        slot->spec_pending = true;
        // On the main thread the change takes effect at once; elsewhere it stays pending for
        // PumpEvents.
        if (impl_->ok && impl_->OnMainThread()) {
            impl_->Apply(*slot);
            impl_->Render(*slot);
        }
    }
    // Called on every thread, so a waiting main thread also wakes.
    WakeUp();
}

void SdlHost::WindowDestroyed(WindowHandle window) {
    std::unique_ptr<SdlWindow> gone;
    {
        std::lock_guard lock(impl_->mutex);
        const auto it = impl_->windows.find(window);
        if (it == impl_->windows.end()) {
            return;
        }
        // Moved out so the SDL objects are destroyed after the lock is released.
        gone = std::move(it->second);
        impl_->windows.erase(it);
    }
    // Destroyed on the window thread; another thread only drops the record (the X objects go
    // with the host).
    if (impl_->OnMainThread()) {
        DestroySdlObjects(*gone);
    }
}

void SdlHost::ShowFrame(WindowHandle window, const FrameView& frame) {
    {
        std::lock_guard lock(impl_->mutex);
        const auto it = impl_->windows.find(window);
        if (it == impl_->windows.end()) {
            return;
        }
        SdlWindow& w = *it->second;
        // Render reads w.frame with a stride equal to its width, so the pixels are kept packed.
        host::CopyPacked(frame, &w.frame);
        w.frame_width = frame.width;
        w.frame_height = frame.height;
        w.frame_new = true;
        // Drawn at once on the main thread, so no WakeUp is needed.
        if (impl_->ok && impl_->OnMainThread()) {
            impl_->Apply(w);
            impl_->Render(w);
            return;
        }
    }
    WakeUp();
}

void SdlHost::SetCursorVisible(bool visible) {
    // Remembered even without a display; SDL is told only when it started.
    impl_->cursor_visible = visible;
    if (impl_->ok) {
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    }
}

Point SdlHost::CursorPosition() {
    if (!impl_->ok) {
        return {};
    }
    std::lock_guard lock(impl_->mutex);
    // Screen position in picture pixels: the client origin plus the pointer's picture pixel, so a
    // 2x scaled picture reports half the window distance.
    SdlWindow* w = impl_->PointerWindow();
    if (!w) {
        int gx = 0, gy = 0;
        SDL_GetGlobalMouseState(&gx, &gy);
        return {gx, gy};
    }
    const SDL_Point at = Impl::PointerOver(*w);
    const Point p = Impl::ToPicture(*w, at.x, at.y);
    return {w->spec.client_origin.x + p.x, w->spec.client_origin.y + p.y};
}

void SdlHost::SetCursorPosition(Point screen) {
    if (!impl_->ok) {
        return;
    }
    std::lock_guard lock(impl_->mutex);
    SdlWindow* w = impl_->PointerWindow();
    // No game window: the given point is used as a plain screen position.
    if (!w) {
        SDL_WarpMouseGlobal(screen.x, screen.y);
        return;
    }
    // The target as a picture pixel relative to the window's client origin.
    const Point target{screen.x - w->spec.client_origin.x, screen.y - w->spec.client_origin.y};
    // A game that pins the pointer every frame mostly asks for where it already is; warping
    // anyway would queue a motion event each frame and could undo a move made meanwhile.
    const SDL_Point at = Impl::PointerOver(*w);
    const Point now = Impl::ToPicture(*w, at.x, at.y);
    if (now.x == target.x && now.y == target.y) {
        return;
    }
    // Mapped to the pixel's centre in window coordinates, so the next CursorPosition reads the
    // same pixel back.
    const SDL_Point p = Impl::FromPicture(*w, target);
    SDL_WarpMouseInWindow(w->window, p.x, p.y);
}

int SdlHost::ShowMessageBox(WindowHandle owner, std::string_view text, std::string_view caption,
                            std::uint32_t type) {
    // Stays null when the owner is unknown or lost, so the box gets no parent.
    SDL_Window* parent = nullptr;
    {
        std::lock_guard lock(impl_->mutex);
        const auto it = impl_->windows.find(owner);
        if (it != impl_->windows.end() && !it->second->lost) {
            parent = it->second->window;
        }
    }
    // A box raised for a window that another thread (or another program) then destroys closes
    // with it.
    const auto owner_gone = [this, owner] {
        // A box with no owner is never closed this way.
        if (!owner) {
            return false;
        }
        // Gone from the window system, even if its record remains here.
        if (!Windows().IsWindow(owner)) {
            return true;
        }
        std::lock_guard lock(impl_->mutex);
        const SdlWindow* w = impl_->Find(owner);
        return w && w->window && (w->lost || sdl::WindowLost(w->window));
    };
    // Called on whatever thread asked; the box blocks that caller until answered.
    return sdl::ShowMessageBox(parent, text, caption, type, owner_gone);
}

}  // namespace platform
