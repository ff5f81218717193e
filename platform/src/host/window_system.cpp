/*
 * Emulates a window manager for one process. It keeps registered classes, window objects,
 * per-thread message queues and timers under one mutex, and passes visible state, frames, cursor
 * changes and message boxes to a Host. Input from the host enters through KeyEvent, MouseMove,
 * MouseButton and CloseRequest, which update the shared async key table and post messages to the
 * queue of the thread that created the target window. A thread drains its queue with PeekMessage
 * or GetMessage, which use TakeMessage to pick posted messages first, then a pending quit, then a
 * synthesized paint, then the earliest due timer. SendMessage and DispatchMessage call the window
 * procedure with the mutex released. Each queue keeps its own key table, which changes only as key
 * and button messages are removed, so GetKeyState follows the messages taken while
 * GetAsyncKeyState follows the latest input.
 */
#include "host/window_system.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "host/frame_metrics.h"
#include "host/key_translation.h"
#include "host/window_registry.h"
#include "platform/host.h"
#include "platform/keys.h"

namespace platform::host {
namespace {

// NextWaitLocked starts from this value, so with no matching timer the wait handed to PumpEvents
// is this maximum.
constexpr std::uint32_t kForever = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint32_t kMinTimerPeriod = 10;  // as the system clamps shorter periods

// Class names compare case-insensitively: every registration and lookup keys classes_ by this
// lowered copy. The unsigned char cast keeps std::tolower defined for bytes above 127.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// A 0..0 filter means no filter, so every message passes; otherwise both bounds are inclusive,
// e.g. min 5 and max 9 admit 5 and 9.
bool InRange(std::uint32_t message, std::uint32_t min_message, std::uint32_t max_message) {
    if (min_message == 0 && max_message == 0) {
        return true;
    }
    return message >= min_message && message <= max_message;
}

bool IsKeyMessage(std::uint32_t m) {
    return m == kWmKeyDown || m == kWmKeyUp || m == kWmSysKeyDown || m == kWmSysKeyUp;
}

// Compares tick counts through a signed difference so the test survives the 32-bit millisecond
// counter wrapping: with due 0xFFFFFFF0 and now 0x10, now - due is 0x20, non-negative, so the
// timer is due although now is numerically smaller.
bool IsDue(std::uint32_t now, std::uint32_t due) {
    return static_cast<std::int32_t>(now - due) >= 0;
}

// The left/right key a generic modifier message stands for.
int SpecificKey(int vk, LParam lparam) {
    // Bits 16 to 23 of lparam hold the scan code and bit 24 the extended flag. Shift is split by
    // scan code 0x36, Control and Alt by the extended flag; any other code gives 0, which
    // SetKeyWithModifiers treats as having no left/right pair.
    const int scan = static_cast<int>((lparam >> 16) & 0xFF);
    const bool extended = ((lparam >> 24) & 1) != 0;
    switch (vk) {
        case kVkShift:
            return scan == 0x36 ? kVkRShift : kVkLShift;
        case kVkControl:
            return extended ? kVkRControl : kVkLControl;
        case kVkMenu:
            return extended ? kVkRMenu : kVkLMenu;
        default:
            return 0;
    }
}

// Maps a left or right modifier back to its generic code and returns every other code unchanged.
int GenericKey(int vk) {
    switch (vk) {
        case kVkLShift:
        case kVkRShift:
            return kVkShift;
        case kVkLControl:
        case kVkRControl:
            return kVkControl;
        case kVkLMenu:
        case kVkRMenu:
            return kVkMenu;
        default:
            return vk;
    }
}

// Sets the held bit of vk; a press (not a repeat) flips the toggle bit.
void SetKey(std::array<std::uint8_t, 256>& keys, int vk, bool down) {
    // Bit 0x80 is the held bit and 0x01 the toggle. The toggle flips only on an up-to-down change,
    // so a repeated down leaves it: 0x00 pressed gives 0x81, a repeat keeps 0x81, release gives
    // 0x01, the next press gives 0x80. Masking vk with 0xFF keeps the index inside the table.
    std::uint8_t& b = keys[static_cast<std::size_t>(vk & 0xFF)];
    if (down && !(b & 0x80)) {
        b ^= 0x01;
    }
    b = static_cast<std::uint8_t>(down ? (b | 0x80) : (b & ~0x80));
}

// Sets the specific key and keeps the generic key held while either side is held: releasing left
// Shift with right Shift still down leaves the generic Shift entry set. Without a specific key
// only vk itself changes.
void SetKeyWithModifiers(std::array<std::uint8_t, 256>& keys, int vk, int specific, bool down) {
    if (specific != 0) {
        SetKey(keys, specific, down);
        const int generic = GenericKey(specific);
        const int other = specific ^ 1;  // L and R differ in the lowest bit
        const bool any = down || (keys[static_cast<std::size_t>(other)] & 0x80);
        SetKey(keys, generic, any);
    } else {
        SetKey(keys, vk, down);
    }
}

// Any code other than the right or middle button maps to the left button's message. The matching
// up message is this value plus one, which ApplyKeyTransition and MouseButton rely on.
std::uint32_t ButtonDownMessage(int vk) {
    return vk == kVkRButton ? kWmRButtonDown : vk == kVkMButton ? kWmMButtonDown : kWmLButtonDown;
}

// The kMk* bits a mouse message carries: buttons, Shift and Ctrl held.
WParam MouseKeyBits(const std::array<std::uint8_t, 256>& keys) {
    // Shift and Control are read from their generic entries, which SetKeyWithModifiers keeps held
    // while either side is down.
    WParam bits = 0;
    bits |= (keys[kVkLButton] & 0x80) ? kMkLButton : 0;
    bits |= (keys[kVkRButton] & 0x80) ? kMkRButton : 0;
    bits |= (keys[kVkMButton] & 0x80) ? kMkMButton : 0;
    bits |= (keys[kVkShift] & 0x80) ? kMkShift : 0;
    bits |= (keys[kVkControl] & 0x80) ? kMkControl : 0;
    return bits;
}

}  // namespace

// Only a reference to host is stored, so the host must outlive this object.
WindowSystem::WindowSystem(Host& host) : host_(host) {}
WindowSystem::~WindowSystem() = default;

// Inserts an empty queue on a thread's first use, so posting to or reading from any thread id
// always finds a queue. Callers hold mutex_.
WindowSystem::ThreadQueue& WindowSystem::QueueOf(std::thread::id thread) {
    return queues_[thread];
}

// Unlike QueueOf it never inserts, so key queries from a thread without a queue fall back to the
// async table rather than creating one.
WindowSystem::ThreadQueue* WindowSystem::FindQueue(std::thread::id thread) {
    const auto it = queues_.find(thread);
    return it == queues_.end() ? nullptr : &it->second;
}

// Validates a handle by searching windows_ instead of reading through it, so a pointer not in the
// list returns false without being dereferenced. DestroyWindow clears alive without removing the
// object, so its handle keeps answering false.
bool WindowSystem::AliveLocked(WindowHandle window) const {
    if (!window) {
        return false;
    }
    for (const auto& w : windows_) {
        if (w.get() == window) {
            return w->alive;
        }
    }
    return false;
}

// Derives the client area from the outer rectangle by removing the border on each side and the
// caption on top. Example: rect 0,0 to 660,520 with border 10 and caption 20 gives origin (10, 30)
// and a 640 by 480 client. Sizes are clamped to at least 1. Icon and cursor come from the class
// only while it is still registered.
NativeWindow WindowSystem::NativeStateLocked(WindowHandle w) const {
    const FrameMetrics f = FrameFor(w->style);
    NativeWindow n;
    n.title = w->title;
    n.client_origin = {w->window_rect.left + f.border, w->window_rect.top + f.border + f.caption};
    n.client_width = std::max(1, w->window_rect.right - w->window_rect.left - 2 * f.border);
    n.client_height =
        std::max(1, w->window_rect.bottom - w->window_rect.top - 2 * f.border - f.caption);
    n.visible = w->visible;
    n.full_screen = IsFullScreenStyle(w->style);
    n.background = w->background;
    if (const auto c = classes_.find(Lower(w->class_name)); c != classes_.end()) {
        n.icon = c->second.icon;
        n.cursor = c->second.cursor;
    }
    return n;
}

// Snapshots the state under the lock and calls the host after releasing it, so the host is never
// called with mutex_ held.
void WindowSystem::NotifyNative(WindowHandle window) {
    NativeWindow native;
    {
        std::lock_guard lock(mutex_);
        if (!AliveLocked(window)) {
            return;
        }
        native = NativeStateLocked(window);
    }
    host_.WindowChanged(window, native);
}

// ---- classes and windows ----

bool WindowSystem::RegisterClass(const WindowClass& window_class) {
    // Rejects an empty name or a missing procedure. A name already registered in any letter case
    // is refused, because emplace keeps the existing entry and reports false.
    if (window_class.class_name.empty() || !window_class.procedure) {
        return false;
    }
    std::lock_guard lock(mutex_);
    return classes_.emplace(Lower(window_class.class_name), window_class).second;
}

// Refuses while any live window still uses the class; also returns false for a name that is not
// registered.
bool WindowSystem::UnregisterClass(std::string_view class_name) {
    std::lock_guard lock(mutex_);
    const std::string key = Lower(class_name);
    for (const auto& w : windows_) {
        if (w->alive && Lower(w->class_name) == key) {
            return false;  // still in use
        }
    }
    return classes_.erase(key) > 0;
}

// Builds the object under the lock, then notifies the host and sends the create message with the
// lock released. The visible bit is stripped from the stored style so the window starts hidden and
// ShowWindow makes it visible afterwards, which sends the show message and may activate it. A
// create handler returning -1 destroys the window and yields null; a handler that destroys the
// window itself also yields null through the last IsWindow check.
WindowHandle WindowSystem::CreateWindow(std::uint32_t ex_style, std::string_view class_name,
                                        std::string_view title, std::uint32_t style, int x, int y,
                                        int width, int height, void* create_param) {
    WindowHandle w = nullptr;
    {
        std::lock_guard lock(mutex_);
        const auto cls = classes_.find(Lower(class_name));
        if (cls == classes_.end()) {
            return nullptr;
        }
        auto object = std::make_unique<WindowObject>();
        object->serial = next_serial_++;
        object->class_name = cls->second.class_name;
        object->procedure = cls->second.procedure;
        object->background = cls->second.background;
        object->title = std::string(title);
        object->style = style & ~kWsVisible;
        object->ex_style = ex_style;
        const FrameMetrics f = FrameFor(style);
        // Either default dimension replaces both with a 640 by 480 client plus the frame: border
        // 10 and caption 20 give 660 by 520.
        if (width == kCwUseDefault || height == kCwUseDefault) {
            width = 640 + 2 * f.border;
            height = 480 + 2 * f.border + f.caption;
        }
        // A default x centres the window, clamped to 0 when it is larger than the screen, and also
        // replaces y; full-screen styles go to 0,0. Example: screen width 1920 and window width
        // 660 give x 630.
        if (x == kCwUseDefault) {
            x = IsFullScreenStyle(style) ? 0 : std::max(0, (host_.ScreenWidth() - width) / 2);
            y = IsFullScreenStyle(style) ? 0 : std::max(0, (host_.ScreenHeight() - height) / 2);
        }
        object->window_rect = {x, y, x + width, y + height};
        object->alive = true;
        object->owner = std::this_thread::get_id();
        // Only with publishing on does the window get a registry entry; DestroyWindow resets it
        // and SetWindowText keeps its title current.
        if (publish_) {
            object->registry_entry = RegistryEntry::Publish(object->class_name, object->title);
        }
        // Makes sure the owner thread has a queue before any message can be posted for the window.
        QueueOf(object->owner);
        w = object.get();
        windows_.push_back(std::move(object));
    }
    NotifyNative(w);

    // The views are copied into strings so CreateStruct can hand the procedure NUL-terminated
    // pointers, which a string_view does not promise; the copies live until the send returns.
    const std::string title_copy(title), class_copy(class_name);
    CreateStruct cs;
    cs.create_param = create_param;
    cs.instance = ProgramInstance();
    cs.width = width;
    cs.height = height;
    cs.x = x;
    cs.y = y;
    cs.style = style;
    cs.title = title_copy.c_str();
    cs.class_name = class_copy.c_str();
    cs.ex_style = ex_style;
    if (SendMessage(w, kWmCreate, 0, reinterpret_cast<LParam>(&cs)) == -1) {
        DestroyWindow(w);
        return nullptr;
    }
    if ((style & kWsVisible) && IsWindow(w)) {
        ShowWindow(w, kSwShow);
    }
    return IsWindow(w) ? w : nullptr;
}

// Runs in two locked phases around the destroy message. Setting destroying first makes a nested
// DestroyWindow from the handler return false, while alive stays true so the handler can still
// receive sent messages. Only after the handler returns is the window marked dead and its timers,
// posted messages and pending message boxes cleared; the host is told last.
bool WindowSystem::DestroyWindow(WindowHandle w) {
    {
        std::lock_guard lock(mutex_);
        if (!AliveLocked(w) || w->destroying) {
            return false;
        }
        w->destroying = true;
        // Clearing active_ before the send stops KeyEvent from routing keys to a window being
        // destroyed.
        if (active_ == w) {
            active_ = nullptr;
        }
    }
    SendMessage(w, kWmDestroy, 0, 0);
    {
        std::lock_guard lock(mutex_);
        w->alive = false;
        w->visible = false;
        w->invalid = false;
        w->registry_entry.reset();
        std::erase_if(timers_, [w](const Timer& t) { return t.window == w; });
        // Boxes waiting to be shown for it answer as closed; so do those waiting for its thread
        // when that thread keeps no other window (nobody would read its queue for them).
        boxes_.CloseOwnedBy(w);
        // Checked after alive is cleared, so the window being destroyed does not count for its own
        // thread.
        const bool thread_keeps_one =
            std::any_of(windows_.begin(), windows_.end(),
                        [&](const auto& o) { return o->alive && o->owner == w->owner; });
        if (!thread_keeps_one) {
            boxes_.CloseWaitingFor(w->owner);
        }
        // Every thread's queue is purged of messages for this window, so nothing taken later
        // carries the dead handle.
        for (auto& [thread, queue] : queues_) {
            std::erase_if(queue.posted, [w](const Message& m) { return m.window == w; });
        }
        if (last_active_ == w) {
            last_active_ = nullptr;
        }
    }
    host_.WindowDestroyed(w);
    // Wakes a thread blocked in PumpEvents so it notices the change, e.g. a GetMessage filtered on
    // this window then returns -1.
    host_.WakeUp();
    return true;
}

bool WindowSystem::IsWindow(WindowHandle window) {
    std::lock_guard lock(mutex_);
    return AliveLocked(window);
}

// Any command other than hide shows the window; the return is the previous visibility. A
// hidden-to-shown change marks the window for a paint and sends the show message, and showing
// while the application is active and another window is active activates this one. Hiding the
// active window clears active_ and sends a deactivate message naming no successor.
bool WindowSystem::ShowWindow(WindowHandle w, int command) {
    bool was_visible = false;
    bool activate = false;
    bool deactivate = false;
    {
        std::lock_guard lock(mutex_);
        if (!AliveLocked(w)) {
            return false;
        }
        was_visible = w->visible;
        if (command == kSwHide) {
            w->visible = false;
            w->style &= ~kWsVisible;
            deactivate = active_ == w;
        } else {
            w->visible = true;
            w->style |= kWsVisible;
            if (!was_visible) {
                w->invalid = true;
            }
            activate = app_active_ && active_ != w;
        }
    }
    NotifyNative(w);
    if (command != kSwHide && !was_visible) {
        SendMessage(w, kWmShowWindow, 1, 0);
    }
    if (activate) {
        SetActiveWindow(w);
    }
    if (deactivate) {
        // active_ is cleared under the lock, but the deactivate message is sent after unlocking so
        // the procedure runs without mutex_ held.
        std::unique_lock lock(mutex_);
        active_ = nullptr;
        lock.unlock();
        SendMessage(w, kWmActivate, kWaInactive, 0);
    }
    return was_visible;
}

// Sends a paint at once only when the window is both visible and invalid; otherwise it succeeds
// without sending anything.
bool WindowSystem::UpdateWindow(WindowHandle w) {
    {
        std::lock_guard lock(mutex_);
        if (!AliveLocked(w)) {
            return false;
        }
        if (!w->invalid || !w->visible) {
            return true;
        }
        w->invalid = false;  // validated before the paint: a handler need not validate
    }
    SendMessage(w, kWmPaint, 0, 0);
    return true;
}

// A null handle invalidates every live window. The wake-up lets a blocked GetMessage loop return
// to TakeMessage, which hands out the paint.
bool WindowSystem::InvalidateRect(WindowHandle w) {
    {
        std::lock_guard lock(mutex_);
        if (!w) {
            for (const auto& object : windows_) {
                if (object->alive) {
                    object->invalid = true;
                }
            }
        } else if (!AliveLocked(w)) {
            return false;
        } else {
            w->invalid = true;
        }
    }
    host_.WakeUp();
    return true;
}

// Clears the pending paint so TakeMessage will not synthesize one; DefWindowProc calls this for
// unhandled paints.
bool WindowSystem::ValidateRect(WindowHandle w) {
    std::lock_guard lock(mutex_);
    if (!AliveLocked(w)) {
        return false;
    }
    w->invalid = false;
    return true;
}

// An unchanged title returns early without notifying the host; otherwise the published registry
// entry, if any, takes the new title too.
bool WindowSystem::SetWindowText(WindowHandle w, std::string_view text) {
    {
        std::lock_guard lock(mutex_);
        if (!AliveLocked(w)) {
            return false;
        }
        if (w->title == text) {
            return true;
        }
        w->title = std::string(text);
        if (w->registry_entry) {
            w->registry_entry->SetTitle(text);
        }
    }
    NotifyNative(w);
    return true;
}

std::string WindowSystem::GetWindowText(WindowHandle w) {
    std::lock_guard lock(mutex_);
    return AliveLocked(w) ? w->title : std::string();
}

// Only the style and extended style indices are stored; any other index, or a dead window, returns
// 0 and changes nothing. Otherwise the previous value is returned.
std::int32_t WindowSystem::SetWindowLong(WindowHandle w, int index, std::int32_t value) {
    std::lock_guard lock(mutex_);
    if (!AliveLocked(w)) {
        return 0;
    }
    std::uint32_t* field = index == kGwlStyle     ? &w->style
                           : index == kGwlExStyle ? &w->ex_style
                                                  : nullptr;
    if (!field) {
        return 0;
    }
    const std::uint32_t old = *field;
    *field = static_cast<std::uint32_t>(value);
    if (index == kGwlStyle) {
        // Visibility follows ShowWindow/SetWindowPos; the bit alone changes nothing yet.
        w->style = (w->style & ~kWsVisible) | (w->visible ? kWsVisible : 0);
    }
    return static_cast<std::int32_t>(old);
}

// Mirrors SetWindowLong: style or extended style, else 0. The style's visible bit is the one
// ShowWindow and SetWindowLong keep in step with visibility.
std::int32_t WindowSystem::GetWindowLong(WindowHandle w, int index) {
    std::lock_guard lock(mutex_);
    if (!AliveLocked(w)) {
        return 0;
    }
    if (index == kGwlStyle) {
        return static_cast<std::int32_t>(w->style);
    }
    if (index == kGwlExStyle) {
        return static_cast<std::int32_t>(w->ex_style);
    }
    return 0;
}

// No-move keeps the old corner and no-size the old dimensions, so moving with no-size shifts right
// and bottom along: rect 10,10 to 110,60 moved to 50,50 becomes 50,50 to 150,100. A visible window
// is marked for repaint. The show flag shows a hidden window, and ShowWindow then notifies the
// host; otherwise the host is notified here.
bool WindowSystem::SetWindowPos(WindowHandle w, int x, int y, int width, int height,
                                std::uint32_t flags) {
    bool show = false;
    {
        std::lock_guard lock(mutex_);
        if (!AliveLocked(w)) {
            return false;
        }
        Rect& r = w->window_rect;
        const int old_w = r.right - r.left, old_h = r.bottom - r.top;
        if (!(flags & kSwpNoMove)) {
            r.left = x;
            r.top = y;
        }
        const int new_w = (flags & kSwpNoSize) ? old_w : width;
        const int new_h = (flags & kSwpNoSize) ? old_h : height;
        r.right = r.left + new_w;
        r.bottom = r.top + new_h;
        show = (flags & kSwpShowWindow) && !w->visible;
        if (w->visible) {
            w->invalid = true;
        }
    }
    if (show) {
        ShowWindow(w, kSwShow);
    } else {
        NotifyNative(w);
    }
    return true;
}

// The origin is always 0,0; the size comes from NativeStateLocked, so it is at least 1 by 1.
bool WindowSystem::GetClientRect(WindowHandle w, Rect* rect) {
    std::lock_guard lock(mutex_);
    if (!AliveLocked(w) || !rect) {
        return false;
    }
    const NativeWindow n = NativeStateLocked(w);
    *rect = {0, 0, n.client_width, n.client_height};
    return true;
}

// The outer rectangle includes frame and caption, in the same screen coordinates ClientToScreen
// builds on.
bool WindowSystem::GetWindowRect(WindowHandle w, Rect* rect) {
    std::lock_guard lock(mutex_);
    if (!AliveLocked(w) || !rect) {
        return false;
    }
    *rect = w->window_rect;
    return true;
}

// Adds the client origin: origin (10, 30) turns (5, 5) into (15, 35). ScreenToClient subtracts the
// same origin.
bool WindowSystem::ClientToScreen(WindowHandle w, Point* point) {
    std::lock_guard lock(mutex_);
    if (!AliveLocked(w) || !point) {
        return false;
    }
    const Point origin = NativeStateLocked(w).client_origin;
    point->x += origin.x;
    point->y += origin.y;
    return true;
}

bool WindowSystem::ScreenToClient(WindowHandle w, Point* point) {
    std::lock_guard lock(mutex_);
    if (!AliveLocked(w) || !point) {
        return false;
    }
    const Point origin = NativeStateLocked(w).client_origin;
    point->x -= origin.x;
    point->y -= origin.y;
    return true;
}

// Unknown indices return 0; both dialog frame metrics return the same thickness.
int WindowSystem::GetSystemMetrics(int index) {
    switch (index) {
        case kSmCxScreen:
            return host_.ScreenWidth();
        case kSmCyScreen:
            return host_.ScreenHeight();
        case kSmCyCaption:
            return kCaptionHeight;
        case kSmCxDlgFrame:
        case kSmCyDlgFrame:
            return kFrameThickness;
        default:
            return 0;
    }
}

// Searches this process's live windows first, then pairs added by AddForeignWindow, then, with
// publishing on, the published lookup. An empty class or title matches anything; class compares
// case-insensitively, title exactly. Every foreign match returns the same static placeholder,
// which is not in windows_, so IsWindow and SendMessage treat it as no window.
WindowHandle WindowSystem::FindWindow(std::string_view class_name, std::string_view title) {
    static WindowObject foreign;  // stands for a window of another process
    bool publish = false;
    {
        std::lock_guard lock(mutex_);
        const std::string cls = Lower(class_name);
        for (const auto& w : windows_) {
            if (w->alive && (class_name.empty() || Lower(w->class_name) == cls) &&
                (title.empty() || w->title == title)) {
                return w.get();
            }
        }
        for (const auto& [c, t] : foreign_windows_) {
            if ((class_name.empty() || Lower(c) == cls) && (title.empty() || t == title)) {
                return &foreign;
            }
        }
        publish = publish_;
    }
    // The published lookup runs after the lock is released.
    if (publish && FindPublishedWindow(class_name, title)) {
        return &foreign;
    }
    return nullptr;
}

// Returns null rather than a stale handle when the active window has been destroyed.
WindowHandle WindowSystem::GetActiveWindow() {
    std::lock_guard lock(mutex_);
    return AliveLocked(active_) ? active_ : nullptr;
}

// Activating the window already active returns it with no messages. Otherwise the old window gets
// deactivate and focus-loss messages naming the new one, then the new window gets the
// app-activation message only if no live window was active, then activate and focus messages
// naming the old one. Returns the previous active window or null.
WindowHandle WindowSystem::SetActiveWindow(WindowHandle w) {
    WindowHandle old = nullptr;
    bool app_was_inactive = false;
    {
        std::lock_guard lock(mutex_);
        if (!AliveLocked(w)) {
            return nullptr;
        }
        old = AliveLocked(active_) ? active_ : nullptr;
        if (old == w) {
            return old;
        }
        app_was_inactive = old == nullptr;
        active_ = w;
        last_active_ = w;
        // Activation marks the application active, so later ShowWindow calls on other windows may
        // activate them.
        app_active_ = true;
    }
    if (old) {
        SendMessage(old, kWmActivate, kWaInactive, reinterpret_cast<LParam>(w));
        SendMessage(old, kWmKillFocus, reinterpret_cast<WParam>(w), 0);
    }
    if (app_was_inactive) {
        SendMessage(w, kWmActivateApp, 1, 0);
    }
    SendMessage(w, kWmActivate, kWaActive, reinterpret_cast<LParam>(old));
    SendMessage(w, kWmSetFocus, reinterpret_cast<WParam>(old), 0);
    return old;
}

// On gaining activation with no live active window, it picks the last active window if still
// visible, else the first live visible window in creation order, and activates it outside the
// lock; with none visible nothing is activated.
void WindowSystem::ActivateApp(bool active) {
    if (active) {
        WindowHandle target = nullptr;
        {
            std::lock_guard lock(mutex_);
            app_active_ = true;
            if (AliveLocked(active_)) {
                return;
            }
            target = AliveLocked(last_active_) && last_active_->visible ? last_active_ : nullptr;
            for (const auto& w : windows_) {
                if (!target && w->alive && w->visible) {
                    target = w.get();
                }
            }
        }
        if (target) {
            SetActiveWindow(target);
        }
        return;
    }
    // On losing activation active_ is cleared but last_active_ is kept, so the next activation can
    // restore that window.
    WindowHandle old = nullptr;
    {
        std::lock_guard lock(mutex_);
        app_active_ = false;
        old = AliveLocked(active_) ? active_ : nullptr;
        active_ = nullptr;
        // Keys held when the focus leaves are released, as the system does.
        for (int vk = 0; vk < 256; ++vk) {
            // Masking with 0x01 drops the held bit and keeps the toggle, so 0x81 becomes 0x01.
            // Per-thread key tables are not touched.
            async_keys_[static_cast<std::size_t>(vk)] &= 0x01;
        }
    }
    if (old) {
        SendMessage(old, kWmActivate, kWaInactive, 0);
        SendMessage(old, kWmActivateApp, 0, 0);
        SendMessage(old, kWmKillFocus, 0, 0);
    }
}

// An unhandled close system command becomes a close message and an unhandled close message
// destroys the window. Alt+F4 arrives as a system key-down with bit 29 set, which KeyEvent sets
// while Alt is held, and becomes the close command. An unhandled paint validates so it is not
// handed out again, erase-background reports 1, and everything else returns 0.
LResult WindowSystem::DefWindowProc(WindowHandle w, std::uint32_t message, WParam wparam,
                                    LParam lparam) {
    switch (message) {
        case kWmClose:
            DestroyWindow(w);
            return 0;
        case kWmSysCommand:
            if ((wparam & 0xFFF0) == kScClose) {
                SendMessage(w, kWmClose, 0, 0);
            }
            return 0;
        case kWmSysKeyDown:
            if (wparam == static_cast<WParam>(kVkF1 + 3) && (lparam & (LParam{1} << 29))) {
                SendMessage(w, kWmSysCommand, kScClose, 0);  // Alt+F4
            }
            return 0;
        case kWmPaint:
            ValidateRect(w);
            return 0;
        case kWmEraseBkgnd:
            return 1;
        default:
            return 0;
    }
}

// The cursor is shown while the count is 0 or more. The host is told only when the count crosses
// between -1 and 0: two hides from 0 give -1 then -2 but one host call. Returns the new count.
int WindowSystem::ShowCursor(bool show) {
    int count = 0;
    bool changed = false;
    {
        std::lock_guard lock(mutex_);
        const bool was = cursor_count_ >= 0;
        cursor_count_ += show ? 1 : -1;
        count = cursor_count_;
        changed = was != (cursor_count_ >= 0);
    }
    if (changed) {
        host_.SetCursorVisible(count >= 0);
    }
    return count;
}

bool WindowSystem::GetCursorPos(Point* point) {
    if (!point) {
        return false;
    }
    *point = host_.CursorPosition();
    return true;
}

bool WindowSystem::SetCursorPos(int x, int y) {
    host_.SetCursorPosition({x, y});
    return true;
}

// Picks the thread that will show a message box: the owner window's thread if alive, else the
// thread of the first live window not being destroyed, else a default id meaning no window thread
// exists.
std::thread::id WindowSystem::BoxThreadLocked(WindowHandle owner) const {
    if (AliveLocked(owner)) {
        return owner->owner;
    }
    for (const auto& w : windows_) {
        if (w->alive && !w->destroying) {
            return w->owner;
        }
    }
    return {};
}

// A dead owner is treated as none. When another thread owns the chosen window, the box is queued
// for that thread, which shows it from ServeBoxes inside its message loop, and this caller blocks
// for the answer. From that thread itself, or with no window thread at all, the host shows the box
// directly.
int WindowSystem::MessageBox(WindowHandle owner, std::string_view text, std::string_view caption,
                             std::uint32_t type) {
    std::shared_ptr<BoxRelay::Request> request;
    {
        std::lock_guard lock(mutex_);
        if (owner && !AliveLocked(owner)) {
            owner = nullptr;
        }
        const std::thread::id shower = BoxThreadLocked(owner);
        if (shower != std::thread::id{} && shower != std::this_thread::get_id()) {
            // Queued under the lock, so a window going meanwhile finds it and closes it.
            request = boxes_.Queue(shower, owner, text, caption, type);
        }
    }
    if (!request) {
        return host_.ShowMessageBox(owner, text, caption, type);
    }
    // Wakes the serving thread in case it is blocked in PumpEvents.
    host_.WakeUp();
    host_.OtherWaitBegins();
    const int answer = boxes_.Wait(request);
    host_.OtherWaitEnds();
    return answer;
}

// Shows queued box requests through the host's message box and returns each answer as that
// request's result; PeekMessage and every GetMessage round call this.
void WindowSystem::ServeBoxes() {
    boxes_.Serve([this](const BoxRelay::Request& r) {
        return host_.ShowMessageBox(r.owner, r.text, r.caption, r.type);
    });
}

// Rejects a frame with no pixels, a non-positive size or a pitch shorter than its width, then a
// dead window, before handing it to the host.
bool WindowSystem::PresentFrame(WindowHandle w, const FrameView& frame) {
    if (!frame.pixels || frame.width <= 0 || frame.height <= 0 || frame.pitch < frame.width) {
        return false;
    }
    if (!IsWindow(w)) {
        return false;
    }
    host_.ShowFrame(w, frame);
    return true;
}

// Adds a class and title pair that FindWindow reports as an existing window elsewhere; duplicates
// are kept.
void WindowSystem::AddForeignWindow(std::string_view class_name, std::string_view title) {
    std::lock_guard lock(mutex_);
    foreign_windows_.emplace_back(std::string(class_name), std::string(title));
}

void WindowSystem::SetPublishAcrossProcesses(bool publish) {
    std::lock_guard lock(mutex_);
    publish_ = publish;
}

// Shifts the whole outer rectangle by the change of the client origin, keeping its size: old
// origin (10, 30) and new (110, 30) move it right by 100. No NotifyNative follows.
void WindowSystem::ClientMoved(WindowHandle w, Point client_origin) {
    std::lock_guard lock(mutex_);
    if (!AliveLocked(w)) {
        return;
    }
    const Point old = NativeStateLocked(w).client_origin;
    const int dx = client_origin.x - old.x, dy = client_origin.y - old.y;
    w->window_rect = {w->window_rect.left + dx, w->window_rect.top + dy, w->window_rect.right + dx,
                      w->window_rect.bottom + dy};
}

// ---- messages ----

bool WindowSystem::TakeMessage(Message* msg, WindowHandle filter, std::uint32_t min_message,
                               std::uint32_t max_message, bool remove) {
    // Priority on each call: posted messages in order, skipping those outside the window or range
    // filter; then the quit flag, only without a window filter; then a paint for an invalid
    // visible window of this thread; then the earliest due timer. With remove false the message is
    // copied and all state left alone. Removing a posted message also applies it to this thread's
    // key table, so GetKeyState follows messages as the thread takes them.
    std::lock_guard lock(mutex_);
    const std::thread::id self = std::this_thread::get_id();
    ThreadQueue& q = QueueOf(self);
    for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
        if ((filter && it->window != filter) || !InRange(it->message, min_message, max_message)) {
            continue;
        }
        *msg = *it;
        if (remove) {
            q.posted.erase(it);
            // Applied to the copy in msg, since the iterator is invalid after the erase.
            ApplyKeyTransition(q.keys, *msg);
        }
        return true;
    }
    const std::uint32_t now = host_.Milliseconds();
    if (q.quit && !filter && InRange(kWmQuit, min_message, max_message)) {
        *msg = Message{nullptr, kWmQuit, static_cast<WParam>(q.quit_code), 0, now, {}};
        if (remove) {
            q.quit = false;
        }
        return true;
    }
    if (InRange(kWmPaint, min_message, max_message)) {
        for (const auto& w : windows_) {
            if (w->alive && w->visible && w->invalid && w->owner == self &&
                (!filter || filter == w.get())) {
                *msg = Message{w.get(), kWmPaint, 0, 0, now, {}};
                if (remove) {
                    w->invalid = false;  // validated when handed out
                }
                return true;
            }
        }
    }
    if (InRange(kWmTimer, min_message, max_message)) {
        Timer* best = nullptr;
        for (Timer& t : timers_) {
            // Among due timers the most overdue wins, using the same wrap-safe difference as
            // IsDue.
            if (t.owner == self && (!filter || filter == t.window) && IsDue(now, t.due) &&
                (!best || static_cast<std::int32_t>(t.due - best->due) < 0)) {
                best = &t;
            }
        }
        if (best) {
            *msg = Message{best->window, kWmTimer, best->id, 0, now, {}};
            if (remove) {
                // Rescheduled from now rather than from the old due time, so a late timer does not
                // fire repeatedly to catch up: period 100, due 200, taken at 350, next fires at
                // 450.
                best->due = now + best->period;
            }
            return true;
        }
    }
    return false;
}

// Milliseconds until this thread's next timer matching the filter; a timer already due counts as
// 0, yet the result is at least 1, and with no timer it is kForever.
std::uint32_t WindowSystem::NextWaitLocked(std::thread::id thread, WindowHandle filter) {
    const std::uint32_t now = host_.Milliseconds();
    std::uint32_t wait = kForever;
    for (const Timer& t : timers_) {
        if (t.owner == thread && (!filter || filter == t.window)) {
            const std::uint32_t left = IsDue(now, t.due) ? 0 : t.due - now;
            wait = std::min(wait, left);
        }
    }
    return std::max<std::uint32_t>(wait, 1);
}

// Serves queued message boxes, tries the queue, and only if nothing matches pumps host events
// before one more try. When still nothing matches it returns false with msg unwritten.
bool WindowSystem::PeekMessage(Message* msg, WindowHandle window, std::uint32_t min_message,
                               std::uint32_t max_message, std::uint32_t remove) {
    if (!msg) {
        return false;
    }
    const bool take = (remove & kPmRemove) != 0;
    ServeBoxes();
    if (TakeMessage(msg, window, min_message, max_message, take)) {
        return true;
    }
    // Nothing queued: gather input, resting a moment when there is none, so that a loop
    // spinning on an empty queue does not burn a core.
    host_.PumpEvents(1);
    return TakeMessage(msg, window, min_message, max_message, take);
}

// Returns 0 for quit, 1 for any other message, and -1 for a null msg or a filter window found
// dead, checked each round. Each round pumps pending events without waiting, serves boxes, tries
// the queue, and only then waits in PumpEvents up to the next timer's due time; posts and input
// call WakeUp to end that wait early.
int WindowSystem::GetMessage(Message* msg, WindowHandle window, std::uint32_t min_message,
                             std::uint32_t max_message) {
    if (!msg) {
        return -1;
    }
    for (;;) {
        if (window && !IsWindow(window)) {
            return -1;
        }
        host_.PumpEvents(0);
        ServeBoxes();
        if (TakeMessage(msg, window, min_message, max_message, true)) {
            return msg->message == kWmQuit ? 0 : 1;
        }
        std::uint32_t wait = 0;
        {
            std::lock_guard lock(mutex_);
            wait = NextWaitLocked(std::this_thread::get_id(), window);
        }
        host_.PumpEvents(wait);
    }
}

// For key-down and system key-down messages, computes the character from this thread's key table,
// which already holds this key-down because taking it applied the transition. The char message
// goes to the front of the queue, so the next take returns it before other posted messages. Any
// key message returns true even without a character.
bool WindowSystem::TranslateMessage(const Message* msg) {
    if (!msg || !IsKeyMessage(msg->message)) {
        return false;
    }
    if (msg->message != kWmKeyDown && msg->message != kWmSysKeyDown) {
        return true;
    }
    std::lock_guard lock(mutex_);
    ThreadQueue& q = QueueOf(std::this_thread::get_id());
    const std::uint32_t ch = CharacterOf(static_cast<int>(msg->wparam), q.keys);
    if (ch != 0) {
        Message char_msg = *msg;
        char_msg.message = msg->message == kWmSysKeyDown ? kWmSysChar : kWmChar;
        char_msg.wparam = ch;
        q.posted.push_front(char_msg);
    }
    return true;
}

// Messages with a null window, such as thread messages, are not dispatched and return 0.
LResult WindowSystem::DispatchMessage(const Message* msg) {
    if (!msg || !msg->window) {
        return 0;
    }
    return SendMessage(msg->window, msg->message, msg->wparam, msg->lparam);
}

// Sets a flag rather than queueing, so TakeMessage reports quit only after every matching posted
// message; a second call before it is taken only replaces the code.
void WindowSystem::PostQuitMessage(int exit_code) {
    std::lock_guard lock(mutex_);
    ThreadQueue& q = QueueOf(std::this_thread::get_id());
    q.quit = true;
    q.quit_code = exit_code;
}

// A null window posts to the calling thread's queue, otherwise to the owner thread's queue; a dead
// window returns false. Each message carries the current time and the last cursor position.
bool WindowSystem::PostMessage(WindowHandle w, std::uint32_t message, WParam wparam,
                               LParam lparam) {
    {
        std::lock_guard lock(mutex_);
        std::thread::id target = std::this_thread::get_id();
        if (w) {
            if (!AliveLocked(w)) {
                return false;
            }
            target = w->owner;
        }
        QueueOf(target).posted.push_back(
            Message{w, message, wparam, lparam, host_.Milliseconds(), last_cursor_});
    }
    host_.WakeUp();
    return true;
}

// Calls the procedure on the calling thread even when another thread owns the window, with mutex_
// released so the procedure can call back into this object. A dead or unknown handle returns 0
// without a call.
LResult WindowSystem::SendMessage(WindowHandle w, std::uint32_t message, WParam wparam,
                                  LParam lparam) {
    WindowProc procedure = nullptr;
    {
        std::lock_guard lock(mutex_);
        if (!AliveLocked(w)) {
            return 0;
        }
        procedure = w->procedure;
    }
    return procedure(w, message, wparam, lparam);
}

// Periods are raised to kMinTimerPeriod, so 1 becomes 10. A window timer keeps the caller's id and
// replaces one with the same window and id; a thread timer ignores the id and takes a fresh one
// from next_thread_timer_. Window timers report id 0 as 1.
std::uintptr_t WindowSystem::SetTimer(WindowHandle w, std::uintptr_t id, std::uint32_t period_ms) {
    {
        std::lock_guard lock(mutex_);
        if (w && !AliveLocked(w)) {
            return 0;
        }
        const std::uint32_t period = std::max(period_ms, kMinTimerPeriod);
        const std::uint32_t due = host_.Milliseconds() + period;
        // A thread timer belongs to the calling thread and is delivered there with a null window.
        const std::thread::id owner = w ? w->owner : std::this_thread::get_id();
        if (!w) {
            id = next_thread_timer_++;
        }
        std::erase_if(timers_, [&](const Timer& t) { return t.window == w && t.id == id; });
        timers_.push_back(Timer{w, id, period, due, owner});
    }
    host_.WakeUp();
    return w ? (id == 0 ? 1 : id) : id;
}

// Matches both window and id, so a thread timer is killed with a null window and the id SetTimer
// returned.
bool WindowSystem::KillTimer(WindowHandle w, std::uintptr_t id) {
    std::lock_guard lock(mutex_);
    return std::erase_if(timers_, [&](const Timer& t) { return t.window == w && t.id == id; }) > 0;
}

// ---- keys and input ----

void WindowSystem::ApplyKeyTransition(std::array<std::uint8_t, 256>& keys, const Message& msg) {
    // Key messages set the key and, for modifiers, its left or right entry and the generic entry;
    // button down or up messages set that button; any other message leaves the table unchanged.
    const std::uint32_t m = msg.message;
    if (IsKeyMessage(m)) {
        const int vk = static_cast<int>(msg.wparam & 0xFF);
        const bool down = m == kWmKeyDown || m == kWmSysKeyDown;
        SetKeyWithModifiers(keys, vk, SpecificKey(vk, msg.lparam), down);
        return;
    }
    // Each button's up message follows its down message.
    for (const int vk : {kVkLButton, kVkRButton, kVkMButton}) {
        const std::uint32_t down = ButtonDownMessage(vk);
        if (m == down || m == down + 1) {
            SetKey(keys, vk, m == down);
            return;
        }
    }
}

// Reads this thread's table, or the async table when the thread has no queue. Held sets 0xFF80,
// making the value negative, and the toggle sets bit 0: a held, toggled key gives 0xFF81.
std::int16_t WindowSystem::GetKeyState(int vk) {
    std::lock_guard lock(mutex_);
    const ThreadQueue* q = FindQueue(std::this_thread::get_id());
    const std::uint8_t b = (q ? q->keys : async_keys_)[static_cast<std::size_t>(vk & 0xFF)];
    return static_cast<std::int16_t>(((b & 0x80) ? 0xFF80 : 0) | (b & 0x01));
}

// Bit 15 reports the live held state and bit 0 whether the key was pressed since the last call for
// it. Reading clears that flag, so an immediate second call has bit 0 clear.
std::int16_t WindowSystem::GetAsyncKeyState(int vk) {
    std::lock_guard lock(mutex_);
    const std::size_t i = static_cast<std::size_t>(vk & 0xFF);
    const bool pressed = pressed_since_read_[i];
    pressed_since_read_[i] = false;
    return static_cast<std::int16_t>(((async_keys_[i] & 0x80) ? 0x8000 : 0) | (pressed ? 1 : 0));
}

// Copies all 256 entries, so the buffer must hold 256 bytes; the table chosen is the same as in
// GetKeyState.
bool WindowSystem::GetKeyboardState(std::uint8_t* state256) {
    if (!state256) {
        return false;
    }
    std::lock_guard lock(mutex_);
    const ThreadQueue* q = FindQueue(std::this_thread::get_id());
    const auto& keys = q ? q->keys : async_keys_;
    std::copy(keys.begin(), keys.end(), state256);
    return true;
}

std::array<std::uint8_t, 256> WindowSystem::AsyncKeyboard() {
    std::lock_guard lock(mutex_);
    return async_keys_;
}

// Input for a dead or null window is dropped. A move for the same window directly after a queued
// move overwrites it instead of adding, so a slow thread sees only the latest position; a move
// after any other message is queued anew.
void WindowSystem::PostInputLocked(WindowHandle w, std::uint32_t message, WParam wparam,
                                   LParam lparam) {
    if (!AliveLocked(w)) {
        return;
    }
    ThreadQueue& q = QueueOf(w->owner);
    if (message == kWmMouseMove && !q.posted.empty() && q.posted.back().message == kWmMouseMove &&
        q.posted.back().window == w) {
        q.posted.back().wparam = wparam;  // moves are merged, as the system does
        q.posted.back().lparam = lparam;
        q.posted.back().pt = last_cursor_;
        return;
    }
    q.posted.push_back(Message{w, message, wparam, lparam, host_.Milliseconds(), last_cursor_});
}

// Turns a host key event into a key message for the active window after updating the async table.
// A release of a key not held is ignored. System messages are used when Alt is held without
// Control, or for F10; on release the Alt state before the event decides, so releasing Alt gives a
// system key-up. The lparam holds repeat count 1, the scan code in bits 16 to 23, extended in 24,
// Alt in 29, previous down in 30 and release in 31.
void WindowSystem::KeyEvent(int vk, bool down, bool repeat, int scan_code, bool extended) {
    {
        std::lock_guard lock(mutex_);
        const std::size_t i = static_cast<std::size_t>(vk & 0xFF);
        const bool was_down = (async_keys_[i] & 0x80) != 0;
        if (!down && !was_down) {
            return;  // a release we never saw pressed (focus came with the key held)
        }
        const bool alt_before = (async_keys_[kVkMenu] & 0x80) != 0;
        // SpecificKey reads the lparam layout, so a probe holding only the scan code and extended
        // bit is built for it.
        const int specific = [&] {
            const LParam probe = (static_cast<LParam>(scan_code & 0xFF) << 16) |
                                 (static_cast<LParam>(extended ? 1 : 0) << 24);
            return SpecificKey(vk, probe);
        }();
        if (down && !was_down) {
            pressed_since_read_[i] = true;
        }
        SetKeyWithModifiers(async_keys_, vk, specific, down);
        const bool alt = (async_keys_[kVkMenu] & 0x80) != 0;
        const bool control = (async_keys_[kVkControl] & 0x80) != 0;
        const bool f10 = vk == kVkF1 + 9;
        const bool sys = down ? ((alt && !control) || f10) : ((alt_before && !control) || f10);
        LParam lparam = 1 | (static_cast<LParam>(scan_code & 0xFF) << 16);
        if (extended) {
            lparam |= LParam{1} << 24;
        }
        // Bit 29 stays clear for the Alt key itself.
        if (alt && vk != kVkMenu) {
            lparam |= LParam{1} << 29;
        }
        if (was_down) {
            lparam |= LParam{1} << 30;
        }
        if (!down) {
            lparam |= LParam{1} << 31;
        }
        (void)repeat;  // a repeat is a press of a key already down: bit 30 says so
        const std::uint32_t message =
            down ? (sys ? kWmSysKeyDown : kWmKeyDown) : (sys ? kWmSysKeyUp : kWmKeyUp);
        // With no live active window PostInputLocked drops the message, though the async table has
        // already changed.
        PostInputLocked(active_, message, static_cast<WParam>(vk),
                        static_cast<std::int32_t>(lparam));
    }
    host_.WakeUp();
}

// A null window means the active one. Records the screen cursor as the client point plus the
// client origin, then posts a move carrying the button and modifier bits.
void WindowSystem::MouseMove(WindowHandle w, Point client) {
    {
        std::lock_guard lock(mutex_);
        if (!w) {
            w = active_;
        }
        if (!AliveLocked(w)) {
            return;
        }
        const Point origin = NativeStateLocked(w).client_origin;
        last_cursor_ = {origin.x + client.x, origin.y + client.y};
        const WParam bits = MouseKeyBits(async_keys_);
        PostInputLocked(w, kWmMouseMove, bits, MakeLParam(client.x, client.y));
    }
    host_.WakeUp();
}

// The async button state changes even when no live window receives the message, so
// GetAsyncKeyState still sees the click. The up message is the down message plus one.
void WindowSystem::MouseButton(WindowHandle w, int button_vk, bool down, Point client) {
    {
        std::lock_guard lock(mutex_);
        if (!w) {
            w = active_;
        }
        const std::size_t i = static_cast<std::size_t>(button_vk & 0xFF);
        if (down && !(async_keys_[i] & 0x80)) {
            pressed_since_read_[i] = true;
        }
        SetKey(async_keys_, button_vk, down);
        if (!AliveLocked(w)) {
            return;
        }
        const Point origin = NativeStateLocked(w).client_origin;
        last_cursor_ = {origin.x + client.x, origin.y + client.y};
        const WParam bits = MouseKeyBits(async_keys_);
        const std::uint32_t message = ButtonDownMessage(button_vk) + (down ? 0 : 1);
        PostInputLocked(w, message, bits, MakeLParam(client.x, client.y));
    }
    host_.WakeUp();
}

// A null window picks the active window, else the first live window in creation order. The close
// command is posted rather than sent, so the owner thread handles it in its own loop, through
// DefWindowProc unless the procedure handles it.
void WindowSystem::CloseRequest(WindowHandle w) {
    {
        std::lock_guard lock(mutex_);
        if (!w) {
            w = AliveLocked(active_) ? active_ : nullptr;
            for (const auto& object : windows_) {
                if (!w && object->alive) {
                    w = object.get();
                }
            }
        }
        if (!AliveLocked(w)) {
            return;
        }
        PostInputLocked(w, kWmSysCommand, kScClose, 0);
    }
    host_.WakeUp();
}

}  // namespace platform::host
