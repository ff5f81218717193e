/*
 * Shows a message box as its own SDL window, modal over an optional owner, and runs a local event
 * loop until it has an answer. BoxWindow holds the view together with the focused, hovered and
 * pressed buttons, and repaints after each change. ShowMessageBox starts video with its own init
 * that is matched by a quit, refuses drivers with no display, and routes events. The box's own
 * events go to Handle, other windows' non-input events are held and pushed back afterwards, and
 * their input events are dropped. It returns 0 when the box cannot be shown, else a button id or
 * the view's close answer.
 */
#include "sdl/message_box.h"

#include <SDL.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "sdl/modal_events.h"
#include "sdl/picture_window.h"
#include "sdl/window_presenter.h"
#include "text/message_box_view.h"

namespace platform::sdl {
namespace {

class BoxWindow {
  public:
    // Centred over the owner when there is one: an owner at (100, 50) sized 800x600 and a 300x120
    // box give x = 100 + 250 = 350 and y = 50 + 240 = 290. Without an owner SDL centres it on the
    // screen.
    BoxWindow(SDL_Window* owner, std::string_view text, std::string_view caption,
              std::uint32_t type)
        : view_(text, type), focused_(view_.default_button()) {
        const text::Size size = view_.size();
        int x = static_cast<int>(SDL_WINDOWPOS_CENTERED);
        int y = static_cast<int>(SDL_WINDOWPOS_CENTERED);
        if (owner != nullptr) {
            int ox = 0, oy = 0, ow = 0, oh = 0;
            SDL_GetWindowPosition(owner, &ox, &oy);
            SDL_GetWindowSize(owner, &ow, &oh);
            x = ox + (ow - size.width) / 2;
            y = oy + (oh - size.height) / 2;
        }
        window_ = std::make_unique<PictureWindow>(std::string(caption), x, y, size.width,
                                                  size.height, SDL_WINDOW_ALWAYS_ON_TOP);
        if (!window_->ok()) {
            // window_ is still set here, so ok() can report the failure.
            return;
        }
        if (owner != nullptr) {
            SDL_SetWindowModalFor(window_->window(), owner);
        }
        SDL_ShowWindow(window_->window());
        SDL_RaiseWindow(window_->window());
        SDL_SetWindowInputFocus(window_->window());
        Present();
    }
    bool ok() const { return window_->ok(); }
    bool lost() const { return window_->lost(); }
    Uint32 id() const { return window_->id(); }

    // Handles one event of this window; returns the answer once there is one, else 0.
    int Handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                    return view_.close_answer();
                }
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    e.window.event == SDL_WINDOWEVENT_SHOWN ||
                    e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    Present();
                }
                return 0;
            case SDL_KEYDOWN:
                // An answering key takes effect when it is let go: released over the box, it
                // cannot reach the owner window that gets the keyboard back.
                key_answer_ = OnKey(e.key.keysym);
                // Only the key that chose an answer is remembered. Pressing Enter and then Tab
                // clears key_answer_, so releasing Enter no longer answers.
                key_answering_ = key_answer_ != 0 ? e.key.keysym.sym : SDLK_UNKNOWN;
                return 0;
            case SDL_KEYUP:
                if (key_answer_ != 0 && e.key.keysym.sym == key_answering_) {
                    return key_answer_;
                }
                return 0;
            case SDL_MOUSEMOTION:
                SetHover(view_.ButtonAt(e.motion.x, e.motion.y));
                return 0;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    pressed_ = view_.ButtonAt(e.button.x, e.button.y);
                    hovered_ = pressed_;
                    // A press outside any button (-1) keeps the previous focus.
                    focused_ = pressed_ >= 0 ? pressed_ : focused_;
                    Present();
                }
                return 0;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    const int under = view_.ButtonAt(e.button.x, e.button.y);
                    const int was_pressed = pressed_;
                    pressed_ = -1;
                    Present();
                    // A button answers only when it is released over the same button it was
                    // pressed on; dragging off cancels the click.
                    if (under >= 0 && under == was_pressed) {
                        return view_.buttons()[static_cast<std::size_t>(under)].id;
                    }
                }
                return 0;
            default:
                return 0;
        }
    }

    int close_answer() const { return view_.close_answer(); }

  private:
    // Returns the id of the button the key chooses, or 0 when it chooses none.
    int OnKey(const SDL_Keysym& key) {
        const int count = static_cast<int>(view_.buttons().size());
        switch (key.sym) {
            case SDLK_RETURN:
            case SDLK_KP_ENTER:
            case SDLK_SPACE:
                return view_.buttons()[static_cast<std::size_t>(focused_)].id;
            case SDLK_ESCAPE:
                return view_.close_answer();
            case SDLK_TAB:
                // Stepping by count - 1 is one step back modulo count: with 3 buttons, focus 0
                // becomes (0 + 2) % 3 = 2.
                MoveFocus((key.mod & KMOD_SHIFT) != 0 ? count - 1 : 1);
                return 0;
            case SDLK_RIGHT:
            case SDLK_DOWN:
                MoveFocus(1);
                return 0;
            case SDLK_LEFT:
            case SDLK_UP:
                MoveFocus(count - 1);
                return 0;
            default:
                break;
        }
        // Only keycodes in the ASCII range are looked up as button keys through ButtonForKey.
        if (key.sym > 0 && key.sym < 0x80) {
            const int index = view_.ButtonForKey(static_cast<char32_t>(key.sym));
            if (index >= 0) {
                return view_.buttons()[static_cast<std::size_t>(index)].id;
            }
        }
        return 0;
    }

    void MoveFocus(int step) {
        const int count = static_cast<int>(view_.buttons().size());
        // Every step passed in is non-negative, so the remainder stays within 0..count-1.
        focused_ = (focused_ + step) % count;
        Present();
    }

    void SetHover(int index) {
        if (index != hovered_) {
            hovered_ = index;
            Present();
        }
    }

    void Present() {
        view_.Paint(window_->Picture(), focused_, hovered_, pressed_);
        window_->Present();
    }

    text::MessageBoxView view_;
    std::unique_ptr<PictureWindow> window_;
    // Overwritten in the constructor's initializer list by the view's default button.
    int focused_ = 0;
    int hovered_ = -1;
    int pressed_ = -1;
    int key_answer_ = 0;  // what the key held down answers
    // The key whose release delivers key_answer_; SDLK_UNKNOWN while no key is answering.
    SDL_Keycode key_answering_ = SDLK_UNKNOWN;
};

}  // namespace

int ShowMessageBox(SDL_Window* owner, std::string_view text, std::string_view caption,
                   std::uint32_t type, const std::function<bool()>& owner_gone) {
    // Video gets its own init here, matched by SDL_QuitSubSystem on each path after it succeeds,
    // so this works whether or not video was already running.
    PrepareVideoHints();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "message box \"%.*s\" cannot be shown (%s): %.*s\n",
                     static_cast<int>(caption.size()), caption.data(), SDL_GetError(),
                     static_cast<int>(text.size()), text.data());
        return 0;
    }
    // Needed so that box.lost() can see the box destroyed from outside on X11.
    WatchForLostWindows();
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "dummy" || driver == "offscreen") {
        // Nobody could see or answer the box: say so instead of waiting forever.
        std::fprintf(stderr, "message box \"%.*s\" cannot be shown (video driver %s): %.*s\n",
                     static_cast<int>(caption.size()), caption.data(), driver.c_str(),
                     static_cast<int>(text.size()), text.data());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return 0;
    }
    // 0 means no answer yet; the loop runs until Handle or a close path gives a nonzero value.
    int answer = 0;
    std::vector<SDL_Event> deferred;  // other windows' non-input events, handed back afterwards
    {
        BoxWindow box(owner, text, caption, type);
        // The loop below then never runs and 0 is returned.
        if (!box.ok()) {
            std::fprintf(stderr, "message box \"%.*s\" cannot be shown (%s): %.*s\n",
                         static_cast<int>(caption.size()), caption.data(), SDL_GetError(),
                         static_cast<int>(text.size()), text.data());
        }
        while (box.ok() && answer == 0) {
            // An owner gone or a box destroyed from outside counts as closing the box.
            if ((owner_gone && owner_gone()) || box.lost()) {
                answer = box.close_answer();
                break;
            }
            SDL_Event e;
            if (SDL_PollEvent(&e) == 0) {
                SDL_Delay(kPollMs);
                continue;
            }
            if (e.type == SDL_KEYUP && owner != nullptr) {
                // A key released while the box is up is released for its owner too, or the
                // owner's key state would hold it down after the box.
                SDL_Event up = e;
                // This copy is retargeted at the owner and queued in addition to the release being
                // handled below.
                up.key.windowID = SDL_GetWindowID(owner);
                deferred.push_back(up);
            }
            if (e.type == SDL_QUIT) {
                // Asked to end the program while the box is up: close it and pass the request on.
                deferred.push_back(e);
                answer = box.close_answer();
            } else if (EventWindowId(e) == box.id()) {
                answer = box.Handle(e);
                if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) {
                    // Closing the only window makes SDL ask to quit: that belongs to the box.
                    SDL_FlushEvent(SDL_QUIT);
                }
            } else if (!IsInputEvent(e.type)) {
                deferred.push_back(e);
            }
        }
    }
    // Pushed back in the order they arrived, after the box window is gone.
    for (SDL_Event& e : deferred) {
        SDL_PushEvent(&e);
    }
    // The box had the keyboard; where no window manager passes it on, nobody would have it now.
    if (owner != nullptr && (SDL_GetWindowFlags(owner) & SDL_WINDOW_SHOWN) != 0) {
        SDL_RaiseWindow(owner);
        SDL_SetWindowInputFocus(owner);
    }
    // Matches the SDL_InitSubSystem above; video stays up if it was started elsewhere too.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return answer;
}

}  // namespace platform::sdl
