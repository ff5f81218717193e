/*
 * Runs the program with no screen: a virtual millisecond clock replaces real time, scripted input
 * queued with due times reaches the window system as the clock gets there, each shown frame is
 * captured, and message boxes take queued answers. Free-running, a wait on the clock jumps time
 * forward at once; in lockstep, waiting threads become participants and the clock moves only when
 * all of them wait. With in_turn, one participant runs at a time, picked by joining order. A
 * thread created under in-turn lockstep needs ThreadCreating, then ThreadBegins in the new thread
 * and ThreadCreated in the creator. State's mutex guards host data and the clock has its own
 * mutex.
 */
#include "platform/headless_host.h"

#include <algorithm>
#include <condition_variable>
#include <ctime>
#include <limits>
#include <map>
#include <mutex>
#include <thread>

#include "dialog/dialog_object.h"
#include "host/frame_copy.h"
#include "host/key_translation.h"
#include "host/local_time.h"
#include "host/window_system.h"
#include "platform/image/image.h"
#include "platform/keys.h"
#include "platform/message_box.h"

namespace platform {
namespace {

// Wake time of a participant with no pending wake-up; TryAdvance never moves the clock to it.
constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();
// Returned by KeyOf for threads that have not joined, and held in runner while nobody has the
// turn.
constexpr std::uint64_t kNobody = std::numeric_limits<std::uint64_t>::max();

enum class EventKind { kKey, kMove, kButton, kClose, kActivate };

// One queued input: at is its due time on the clock; a, b and flag carry the key or button code,
// the pointer position and the down or active state, as each EventKind uses them.
struct ScriptedEvent {
    std::uint64_t at = 0;
    EventKind kind = EventKind::kKey;
    int a = 0;
    int b = 0;
    bool flag = false;
};

// The virtual clock, shared with the threads that wait on it (they unregister at exit).
struct Clock {
    std::mutex mutex;
    std::condition_variable changed;
    std::uint64_t now = 0;
    std::uint64_t posts = 0;  // bumped by WakeUp
    // Off, WaitUntil jumps the clock forward at once; on, waiting threads join as participants and
    // time moves by TryAdvance, explicit setting or the one-second fallback.
    bool lockstep = false;
    bool in_turn = false;  // lockstep, one participant running at a time

    // kWaiting counts toward advancing the clock; kBlocked, set by OtherWaitBegins, is skipped by
    // Schedule and keeps TryAdvance from moving time; kStarting marks a created thread not yet
    // begun.
    enum class Run { kRunning, kWaiting, kBlocked, kStarting };
    struct Participant {
        std::thread::id id;  // none while kStarting
        Run run = Run::kRunning;
        std::uint64_t wake = kNever;
        bool interruptible = false;
        // With interruptible set, a change of posts since posts_seen also makes the participant
        // ready, which is how WakeUp ends a pump's wait.
        std::uint64_t posts_seen = 0;
    };
    // Keyed by order of joining: the order in which equal wake-ups take their turn.
    std::map<std::uint64_t, Participant> participants;
    std::uint64_t next_key = 0;
    std::uint64_t runner = kNobody;  // in turn: the one participant allowed to run

    // Linear search by thread id. Starting placeholders hold a default id, which no running
    // thread's id equals, so they are never matched.
    std::uint64_t KeyOf(std::thread::id id) const {
        for (const auto& [key, p] : participants) {
            if (p.id == id) {
                return key;
            }
        }
        return kNobody;
    }

    // Lock held. The calling thread's key, joining it when new.
    std::uint64_t Join(Run run) {
        const std::thread::id self = std::this_thread::get_id();
        std::uint64_t key = KeyOf(self);
        if (key == kNobody) {
            key = next_key++;
            participants[key] = {self, run};
        }
        return key;
    }

    // Starting threads are always ready so they get a turn to begin. A waiter is ready once its
    // wake time has come, or, if interruptible, once a post arrived since it began waiting.
    bool Ready(const Participant& p) const {
        return p.run == Run::kStarting ||
               (p.run == Run::kWaiting &&
                (p.wake <= now || (p.interruptible && p.posts_seen != posts)));
    }

    // Lock held. Advance to the earliest wake-up once every participant waits.
    bool TryAdvance() {
        // Any running, blocked or starting participant holds the clock still. Waiters at 120 and
        // 300 with now 100 move now to 120; no participants, or only kNever wakes, leave it alone.
        std::uint64_t earliest = kNever;
        for (const auto& [key, p] : participants) {
            if (p.run != Run::kWaiting) {
                return false;
            }
            earliest = std::min(earliest, p.wake);
        }
        if (earliest == kNever || earliest <= now) {
            return false;
        }
        now = earliest;
        changed.notify_all();
        return true;
    }

    // Lock held. In turn and with nobody running, hand the turn to the first participant that
    // may go on, moving the clock on when none may.
    void Schedule() {
        if (!in_turn || runner != kNobody) {
            return;
        }
        // The lowest ready key gets the turn, so equal wake-ups run in joining order; with none
        // ready, the clock moves to the next wake-up and the search repeats until someone is ready
        // or time cannot move.
        do {
            for (const auto& [key, p] : participants) {
                if (Ready(p)) {
                    runner = key;
                    changed.notify_all();
                    return;
                }
            }
        } while (TryAdvance());
    }

    // Run at thread exit: drops the participant and, if it held the turn, passes the turn on; in
    // plain lockstep the rest may now all be waiting, so the clock may advance.
    void Leave(std::thread::id id) {
        const std::uint64_t key = KeyOf(id);
        if (key == kNobody) {
            return;
        }
        participants.erase(key);
        if (runner == key) {
            runner = kNobody;
        }
        if (in_turn) {
            Schedule();
        } else {
            TryAdvance();
        }
        changed.notify_all();
    }
};

// Per-thread list of joined clocks. Weak references let a host and its clock be destroyed before
// the thread ends; such clocks are skipped at exit.
struct Registration {
    std::vector<std::weak_ptr<Clock>> clocks;
    ~Registration() {
        for (auto& weak : clocks) {
            if (auto clock = weak.lock()) {
                std::lock_guard lock(clock->mutex);
                clock->Leave(std::this_thread::get_id());
            }
        }
    }
};

void Register(const std::shared_ptr<Clock>& clock) {
    thread_local Registration registration;
    for (auto& weak : registration.clocks) {
        if (weak.lock() == clock) {
            return;
        }
    }
    registration.clocks.push_back(clock);
}

}  // namespace

struct HeadlessHost::State {
    std::shared_ptr<Clock> clock = std::make_shared<Clock>();

    mutable std::mutex mutex;  // everything below
    mutable std::condition_variable frame_arrived;
    std::condition_variable window_gone;
    // Calendar seconds at the clock reading calendar_base_ms; CalendarSeconds adds whole seconds
    // elapsed since.
    std::int64_t calendar = 1'798'761'600;  // 2027-01-01 00:00:00 UTC
    std::uint64_t calendar_base_ms = 0;     // clock reading when calendar was set
    int screen_width = 1280;
    int screen_height = 1024;
    std::deque<ScriptedEvent> events;
    std::deque<int> answers;
    std::vector<ShownBox> boxes;
    CapturedFrame last_frame;
    std::vector<std::uint32_t> spare_pixels;
    std::uint64_t frame_count = 0;
    bool cursor_visible = true;
    Point cursor{640, 512};
    // Native window state by handle; PumpEvents converts the cursor through client_origin, and
    // open message boxes wait for their owner's removal.
    std::map<WindowHandle, NativeWindow> windows;

    // Lock of clock held: wait until now >= target (or, when interruptible, a post); in turn,
    // until this thread's turn comes with that condition met.
    void WaitUntil(std::unique_lock<std::mutex>& lock, std::uint64_t target, bool interruptible) {
        Clock& c = *clock;
        // Free-running: time jumps to the target, never backwards, without sleeping, so a 500 ms
        // sleep advances the clock by 500 at once.
        if (!c.lockstep) {
            c.now = std::max(c.now, target);
            c.changed.notify_all();
            return;
        }
        // Registering makes the thread's exit remove it; joining makes it a participant.
        Register(clock);
        const std::uint64_t key = c.Join(Clock::Run::kRunning);
        {
            Clock::Participant& me = c.participants[key];
            me.run = Clock::Run::kWaiting;
            me.wake = target;
            me.interruptible = interruptible;
            me.posts_seen = c.posts;
        }
        // In turn: give up the turn if held, let Schedule pick the next ready participant,
        // possibly this one, and sleep until the turn returns.
        if (c.in_turn) {
            if (c.runner == key) {
                c.runner = kNobody;
            }
            c.Schedule();
            c.changed.wait(lock, [&] { return c.runner == key; });
        } else {
            // Plain lockstep: each thread waits for itself, trying to advance the clock whenever
            // all participants wait.
            const std::uint64_t posts = c.posts;
            while (c.now < target && !(interruptible && c.posts != posts)) {
                if (c.TryAdvance()) {
                    continue;
                }
                // A participant busy outside the clock for a whole second must not hang the rest.
                if (c.changed.wait_for(lock, std::chrono::seconds(1)) == std::cv_status::timeout &&
                    c.now < target && target != kNever) {
                    c.now = target;
                    c.changed.notify_all();
                }
            }
        }
        // Back to running; the cleared wake time marks no pending wake-up.
        Clock::Participant& again = c.participants[key];
        again.run = Clock::Run::kRunning;
        again.wake = kNever;
    }

    // Turns a 32-bit due time into the 64-bit clock; 0 means due at once. The difference is read
    // as signed: now 5000 with at_time 4000 gives 4000, and now 4294967290 with at_time 10 gives a
    // delta of 16, so 4294967306.
    std::uint64_t Absolute(std::uint32_t at_time) {
        std::lock_guard lock(clock->mutex);
        if (at_time == 0) {
            return 0;
        }
        const auto delta =
            static_cast<std::int32_t>(at_time - static_cast<std::uint32_t>(clock->now));
        return clock->now + static_cast<std::uint64_t>(static_cast<std::int64_t>(delta));
    }
};

// calendar_base_ms stays 0, so until SetCalendarTime the calendar reads start_time / 1000 seconds
// past its stored value.
HeadlessHost::HeadlessHost(std::uint32_t start_time) : state_(std::make_unique<State>()) {
    state_->clock->now = start_time;
}

HeadlessHost::~HeadlessHost() = default;

// ---- clock ----

void HeadlessHost::SetTime(std::uint32_t ms) {
    // Setting or advancing the clock wakes plain waiters and, in turn, may hand the turn to a
    // participant whose wake time has now come.
    std::lock_guard lock(state_->clock->mutex);
    state_->clock->now = ms;
    state_->clock->changed.notify_all();
    state_->clock->Schedule();
}

void HeadlessHost::AdvanceTime(std::uint32_t ms) {
    std::lock_guard lock(state_->clock->mutex);
    state_->clock->now += ms;
    state_->clock->changed.notify_all();
    state_->clock->Schedule();
}

// The 64-bit clock keeps counting past 32 bits; only this reading is truncated.
std::uint32_t HeadlessHost::Time() const {
    std::lock_guard lock(state_->clock->mutex);
    return static_cast<std::uint32_t>(state_->clock->now);
}

void HeadlessHost::SetLockstep(bool lockstep, bool in_turn) {
    std::lock_guard lock(state_->clock->mutex);
    state_->clock->lockstep = lockstep;
    // Turn-taking needs lockstep, so in_turn is forced off without it.
    state_->clock->in_turn = lockstep && in_turn;
    state_->clock->changed.notify_all();
}

// Call in the creating thread before starting the new one. Returns 0 outside turn-taking,
// otherwise the placeholder key plus one, so 0 never names a participant.
std::uint64_t HeadlessHost::ThreadCreating() {
    std::lock_guard lock(state_->clock->mutex);
    Clock& c = *state_->clock;
    if (!c.in_turn) {
        return 0;
    }
    Register(state_->clock);
    const std::uint64_t creator = c.Join(Clock::Run::kRunning);
    // A creator not yet holding the turn takes it, so no other thread runs before the handover in
    // ThreadCreated.
    if (c.runner == kNobody) {
        c.runner = creator;
    }
    const std::uint64_t key = c.next_key++;
    c.participants[key] = {std::thread::id{}, Clock::Run::kStarting};
    return key + 1;
}

// Call first in the new thread: binds its id to the placeholder, then waits for the turn. A zero
// or unknown ticket returns at once.
void HeadlessHost::ThreadBegins(std::uint64_t ticket) {
    std::unique_lock lock(state_->clock->mutex);
    Clock& c = *state_->clock;
    const auto it = c.participants.find(ticket - 1);
    if (ticket == 0 || it == c.participants.end()) {
        return;
    }
    Register(state_->clock);
    it->second.id = std::this_thread::get_id();
    const std::uint64_t key = it->first;
    c.changed.wait(lock, [&] { return c.runner == key; });
    c.participants[key].run = Clock::Run::kRunning;
}

void HeadlessHost::ThreadCreated(std::uint64_t ticket) {
    std::unique_lock lock(state_->clock->mutex);
    Clock& c = *state_->clock;
    const std::uint64_t key = c.KeyOf(std::this_thread::get_id());
    if (ticket == 0 || key == kNobody || !c.participants.contains(ticket - 1)) {
        return;
    }
    // The new thread runs at once: it takes the turn until it first waits.
    if (c.runner == key) {
        c.runner = ticket - 1;
        c.changed.notify_all();
    }
    // The creator then waits at the current time, so it runs again only when scheduled after the
    // new thread first waits.
    state_->WaitUntil(lock, c.now, false);
}

// Before blocking on something other than the clock: the thread becomes kBlocked, gives up the
// turn, and another ready participant is scheduled.
void HeadlessHost::OtherWaitBegins() {
    std::lock_guard lock(state_->clock->mutex);
    Clock& c = *state_->clock;
    const std::uint64_t key = c.KeyOf(std::this_thread::get_id());
    if (!c.in_turn || key == kNobody) {
        return;
    }
    c.participants[key].run = Clock::Run::kBlocked;
    if (c.runner == key) {
        c.runner = kNobody;
    }
    c.Schedule();
}

// After such a wait, the thread rejoins as a waiter due now and holds back until its turn.
void HeadlessHost::OtherWaitEnds() {
    std::unique_lock lock(state_->clock->mutex);
    Clock& c = *state_->clock;
    if (c.in_turn && c.KeyOf(std::this_thread::get_id()) != kNobody) {
        state_->WaitUntil(lock, c.now, false);
    }
}

void HeadlessHost::SetCalendarTime(std::int64_t seconds) {
    // The clock is read under its own lock, released before the host lock is taken.
    const std::uint64_t now = [&] {
        std::lock_guard lock(state_->clock->mutex);
        return state_->clock->now;
    }();
    std::lock_guard lock(state_->mutex);
    state_->calendar = seconds;
    state_->calendar_base_ms = now;
}

void HeadlessHost::SetScreenSize(int width, int height) {
    std::lock_guard lock(state_->mutex);
    state_->screen_width = width;
    state_->screen_height = height;
}

std::uint32_t HeadlessHost::Milliseconds() {
    return Time();
}

// Zero only yields the real thread; the virtual clock is unchanged.
void HeadlessHost::SleepMilliseconds(std::uint32_t ms) {
    if (ms == 0) {
        std::this_thread::yield();
        return;
    }
    std::unique_lock lock(state_->clock->mutex);
    state_->WaitUntil(lock, state_->clock->now + ms, false);
}

std::int64_t HeadlessHost::CalendarSeconds() {
    const std::uint64_t now = [&] {
        std::lock_guard lock(state_->clock->mutex);
        return state_->clock->now;
    }();
    std::lock_guard lock(state_->mutex);
    // Whole seconds elapsed: base 2000 ms and now 5500 ms add 3.
    return state_->calendar + static_cast<std::int64_t>((now - state_->calendar_base_ms) / 1000);
}

LocalTime HeadlessHost::LocalNow() {
    const std::int64_t seconds = CalendarSeconds();
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    // gmtime_r, so the time reported is the virtual calendar in UTC, with milliseconds from the
    // clock.
    gmtime_r(&t, &tm);
    return host::ToLocalTime(tm, static_cast<int>(Time() % 1000));
}

int HeadlessHost::ScreenWidth() {
    std::lock_guard lock(state_->mutex);
    return state_->screen_width;
}

int HeadlessHost::ScreenHeight() {
    std::lock_guard lock(state_->mutex);
    return state_->screen_height;
}

// ---- scripted input ----

void HeadlessHost::PushKey(int virtual_key, bool down, std::uint32_t at_time) {
    {
        std::lock_guard lock(state_->mutex);
        state_->events.push_back(
            {state_->Absolute(at_time), EventKind::kKey, virtual_key, 0, down});
    }
    // Delivers whatever is already due, including this event if pushed for time 0 or the past.
    PumpEvents(0);
}

void HeadlessHost::PushMouseMove(int x, int y, std::uint32_t at_time) {
    {
        std::lock_guard lock(state_->mutex);
        state_->events.push_back({state_->Absolute(at_time), EventKind::kMove, x, y, false});
    }
    PumpEvents(0);
}

void HeadlessHost::PushMouseButton(int button, bool down, std::uint32_t at_time) {
    {
        std::lock_guard lock(state_->mutex);
        state_->events.push_back({state_->Absolute(at_time), EventKind::kButton, button, 0, down});
    }
    PumpEvents(0);
}

void HeadlessHost::PushClose(std::uint32_t at_time) {
    {
        std::lock_guard lock(state_->mutex);
        state_->events.push_back({state_->Absolute(at_time), EventKind::kClose, 0, 0, false});
    }
    PumpEvents(0);
}

void HeadlessHost::PushActivate(bool active, std::uint32_t at_time) {
    {
        std::lock_guard lock(state_->mutex);
        state_->events.push_back({state_->Absolute(at_time), EventKind::kActivate, 0, 0, active});
    }
    PumpEvents(0);
}

std::size_t HeadlessHost::PendingInput() const {
    std::lock_guard lock(state_->mutex);
    return state_->events.size();
}

void HeadlessHost::PumpEvents(std::uint32_t max_wait_ms) {
    // Dispatches due events one per pass and returns whether any went out.
    auto deliver_due = [this] {
        bool any = false;
        for (;;) {
            ScriptedEvent e;
            Point client;
            WindowHandle active = Windows().GetActiveWindow();
            {
                const std::uint64_t now = [&] {
                    std::lock_guard lock(state_->clock->mutex);
                    return state_->clock->now;
                }();
                std::lock_guard lock(state_->mutex);
                if (state_->events.empty() || state_->events.front().at > now) {
                    return any;
                }
                // The event is taken under the lock and dispatched after it is released, so
                // handlers can call host methods that take this mutex.
                e = state_->events.front();
                state_->events.pop_front();
                const auto it = state_->windows.find(active);
                const Point origin =
                    it == state_->windows.end() ? Point{} : it->second.client_origin;
                // Move events carry client coordinates; the stored cursor is on screen. With
                // origin (100, 50), a move to (10, 20) sets the cursor to (110, 70), and later
                // buttons report (10, 20) back.
                if (e.kind == EventKind::kMove) {
                    client = {e.a, e.b};
                    state_->cursor = {origin.x + client.x, origin.y + client.y};
                } else {
                    client = {state_->cursor.x - origin.x, state_->cursor.y - origin.y};
                }
            }
            any = true;
            switch (e.kind) {
                case EventKind::kKey: {
                    int vk = e.a;
                    int scan = host::ScanCodeOf(vk);
                    // Left/right keys arrive as their generic key with the side's scan code.
                    if (vk == kVkLShift || vk == kVkRShift || vk == kVkLControl ||
                        vk == kVkRControl || vk == kVkLMenu || vk == kVkRMenu) {
                        vk = vk == kVkLShift || vk == kVkRShift       ? kVkShift
                             : vk == kVkLControl || vk == kVkRControl ? kVkControl
                                                                      : kVkMenu;
                    }
                    // The scan code's low byte goes as the code and bit 0x100 as the extended-key
                    // flag.
                    Windows().KeyEvent(vk, e.flag, false, scan & 0xFF, (scan & 0x100) != 0);
                    break;
                }
                case EventKind::kMove:
                    Windows().MouseMove(active, client);
                    break;
                case EventKind::kButton:
                    Windows().MouseButton(active, e.a, e.flag, client);
                    break;
                case EventKind::kClose:
                    Windows().CloseRequest(nullptr);
                    break;
                case EventKind::kActivate:
                    Windows().ActivateApp(e.flag);
                    break;
            }
        }
    };
    // A delivery, or a zero wait, ends the pump without touching the clock.
    if (deliver_due() || max_wait_ms == 0) {
        return;
    }
    std::uint64_t next_event = kNever;
    {
        std::lock_guard lock(state_->mutex);
        if (!state_->events.empty()) {
            next_event = state_->events.front().at;
        }
    }
    {
        std::unique_lock lock(state_->clock->mutex);
        Clock& c = *state_->clock;
        // Waits until the next event is due or max_wait_ms passes, whichever is sooner; UINT32_MAX
        // means no limit. Now 1000, next event at 1030 and max wait 100 give target 1030.
        const std::uint64_t target =
            std::min(next_event, max_wait_ms == std::numeric_limits<std::uint32_t>::max()
                                     ? kNever
                                     : c.now + max_wait_ms);
        if (target != kNever) {
            state_->WaitUntil(lock, target, true);
        } else {
            const std::uint64_t posts = c.posts;
            // No event and no limit: in lockstep, wait as a participant until a post;
            // free-running, sleep up to 50 real milliseconds or until WakeUp.
            if (c.lockstep) {
                state_->WaitUntil(lock, kNever, true);
            } else {
                c.changed.wait_for(lock, std::chrono::milliseconds(50),
                                   [&] { return c.posts != posts; });
            }
        }
    }
    deliver_due();
}

// Bumping posts ends every interruptible wait begun before it.
void HeadlessHost::WakeUp() {
    std::lock_guard lock(state_->clock->mutex);
    ++state_->clock->posts;
    state_->clock->changed.notify_all();
    state_->clock->Schedule();
}

// ---- windows, frames, cursor, boxes ----

void HeadlessHost::WindowChanged(WindowHandle window, const NativeWindow& native) {
    std::lock_guard lock(state_->mutex);
    state_->windows[window] = native;
}

void HeadlessHost::WindowDestroyed(WindowHandle window) {
    {
        std::lock_guard lock(state_->mutex);
        state_->windows.erase(window);
    }
    state_->window_gone.notify_all();
}

NativeWindow HeadlessHost::WindowState(WindowHandle window) const {
    std::lock_guard lock(state_->mutex);
    const auto it = state_->windows.find(window);
    return it == state_->windows.end() ? NativeWindow{} : it->second;
}

void HeadlessHost::ShowFrame(WindowHandle window, const FrameView& frame) {
    // The frame before last lends its buffer: no allocation and clearing per frame.
    std::vector<std::uint32_t> pixels;
    {
        std::lock_guard lock(state_->mutex);
        // Takes the spare buffer; CopyPacked fills it with no lock held.
        pixels.swap(state_->spare_pixels);
    }
    host::CopyPacked(frame, &pixels);
    {
        std::lock_guard lock(state_->mutex);
        state_->last_frame.window = window;
        state_->last_frame.width = frame.width;
        state_->last_frame.height = frame.height;
        // The two swaps rotate buffers: the new pixels become the last frame and the previous last
        // frame's buffer becomes the spare.
        state_->last_frame.pixels.swap(pixels);
        state_->spare_pixels.swap(pixels);
        ++state_->frame_count;
    }
    state_->frame_arrived.notify_all();
}

HeadlessHost::CapturedFrame HeadlessHost::LastFrame() const {
    std::lock_guard lock(state_->mutex);
    return state_->last_frame;
}

std::uint64_t HeadlessHost::FrameCount() const {
    std::lock_guard lock(state_->mutex);
    return state_->frame_count;
}

// False if the timeout passes before count frames in total have been shown.
bool HeadlessHost::WaitForFrameCount(std::uint64_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(state_->mutex);
    return state_->frame_arrived.wait_for(lock, timeout,
                                          [&] { return state_->frame_count >= count; });
}

bool HeadlessHost::SaveLastFramePng(const std::string& path) const {
    const CapturedFrame frame = LastFrame();
    if (frame.pixels.empty()) {
        return false;
    }
    // RGB: alpha dropped, as the screen shows it.
    return image::WritePngFile(path, {frame.pixels.data(), frame.width, frame.height, frame.width},
                               false);
}

void HeadlessHost::SetCursorVisible(bool visible) {
    std::lock_guard lock(state_->mutex);
    state_->cursor_visible = visible;
}

bool HeadlessHost::CursorVisible() const {
    std::lock_guard lock(state_->mutex);
    return state_->cursor_visible;
}

// Screen coordinates, the same as CursorScreenPosition.
Point HeadlessHost::CursorPosition() {
    std::lock_guard lock(state_->mutex);
    return state_->cursor;
}

Point HeadlessHost::CursorScreenPosition() const {
    std::lock_guard lock(state_->mutex);
    return state_->cursor;
}

void HeadlessHost::SetCursorPosition(Point screen) {
    std::lock_guard lock(state_->mutex);
    state_->cursor = screen;
}

void HeadlessHost::AddForeignWindow(const std::string& class_name, const std::string& title) {
    Windows().AddForeignWindow(class_name, title);
}

void HeadlessHost::QueueMessageBoxAnswer(int answer) {
    std::lock_guard lock(state_->mutex);
    state_->answers.push_back(answer);
}

std::vector<HeadlessHost::ShownBox> HeadlessHost::MessageBoxesShown() const {
    std::lock_guard lock(state_->mutex);
    return state_->boxes;
}

std::size_t HeadlessHost::MessageBoxesWaiting() {
    return Windows().BoxesWaiting();
}

int HeadlessHost::ShowMessageBox(WindowHandle owner, std::string_view text,
                                 std::string_view caption, std::uint32_t type) {
    std::unique_lock lock(state_->mutex);
    // Queued answers are used in order; with none left, the box ends as a closed box of that type
    // would.
    int answer = ClosedBoxAnswer(type);
    if (!state_->answers.empty()) {
        answer = state_->answers.front();
        state_->answers.pop_front();
    }
    // An index, not a reference: other threads may add boxes while the lock is released below,
    // moving the vector.
    const std::size_t index = state_->boxes.size();
    state_->boxes.push_back(
        {std::string(text), std::string(caption), type, answer, std::this_thread::get_id()});
    // kStaysOpen keeps the box open, recorded with answer 0, until the owner window is destroyed;
    // a null owner ends it at once.
    if (answer == kStaysOpen) {
        state_->boxes[index].answer = 0;
        // The host lock is released around the scheduler calls, which take the clock lock;
        // meanwhile the scheduler treats this thread as blocked.
        lock.unlock();
        OtherWaitBegins();
        lock.lock();
        state_->window_gone.wait(lock, [&] {
            return owner == nullptr || state_->windows.find(owner) == state_->windows.end();
        });
        lock.unlock();
        OtherWaitEnds();
        lock.lock();
        answer = ClosedBoxAnswer(type);
        state_->boxes[index].answer = answer;
    }
    return answer;
}

// Scripted input goes to the dialog in order, the clock moving on to each event's time (push it
// for a later time, or the window system takes it at once); its picture becomes the last frame
// (window null) after each change. With no input left it ends as its close box would.
bool HeadlessHost::RunDialog(WindowHandle /*owner*/, DialogObject& dialog) {
    std::vector<std::uint32_t> pixels;
    // Each repaint fills a fresh zeroed buffer of the dialog's size and shows it with a null
    // window, raising the frame count.
    const auto show = [&] {
        const text::Size size = dialog.view().size();
        pixels.assign(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height),
                      0);
        dialog.Paint({pixels.data(), size.width, size.height, size.width});
        ShowFrame(nullptr, {pixels.data(), size.width, size.height, size.width});
        dialog.dirty = false;
    };
    bool shift = false;
    Point pointer;
    dialog.Open();
    while (!dialog.ended()) {
        if (dialog.dirty) {
            show();
        }
        ScriptedEvent e;
        {
            std::lock_guard lock(state_->mutex);
            if (state_->events.empty()) {
                break;
            }
            e = state_->events.front();
            state_->events.pop_front();
        }
        {
            std::lock_guard lock(state_->clock->mutex);
            // Events are taken in queue order whatever their time; the clock moves up to each
            // one's time, never back.
            state_->clock->now = std::max(state_->clock->now, e.at);
        }
        switch (e.kind) {
            case EventKind::kKey:
                // Shift only sets the modifier passed with later key presses; other key releases
                // are dropped.
                if (e.a == kVkShift || e.a == kVkLShift || e.a == kVkRShift) {
                    shift = e.flag;
                } else if (e.flag) {
                    dialog.KeyDown(e.a, shift);
                }
                break;
            case EventKind::kMove:
                pointer = {e.a, e.b};
                dialog.MouseMove(pointer.x, pointer.y);
                break;
            case EventKind::kButton:
                // Only the left button reaches the dialog, at the last move event's position.
                if (e.a == kVkLButton && e.flag) {
                    dialog.MouseDown(pointer.x, pointer.y);
                } else if (e.a == kVkLButton) {
                    dialog.MouseUp(pointer.x, pointer.y);
                }
                break;
            case EventKind::kClose:
                dialog.CloseBox();
                break;
            case EventKind::kActivate:
                break;
        }
    }
    // With input used up, the dialog closes as its close box would, and is shown once more if that
    // changed it.
    if (!dialog.ended()) {
        dialog.CloseBox();
    }
    if (dialog.dirty) {
        show();
    }
    dialog.End(kIdCancel);  // a procedure that ignores the close box still ends here
    return true;
}

}  // namespace platform
