// The SDL host's modal dialogs: a borderless window of their own showing the dialog's picture
// (its caption and close box are drawn), with the keyboard and mouse fed to the dialog.
#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "dialog/dialog_object.h"
#include "platform/keys.h"
#include "platform/sdl_host.h"
#include "sdl/modal_events.h"
#include "sdl/sdl_keymap.h"

namespace platform {
namespace {

class DialogWindow {
  public:
    explicit DialogWindow(DialogObject& dialog) : dialog_(dialog) {
        const text::Size size = dialog.view().size();
        const Point at = dialog.view().position();
        window_ = SDL_CreateWindow(dialog.caption().c_str(), at.x, at.y, size.width, size.height,
                                   SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
        if (window_ == nullptr) {
            return;
        }
        pixels_.assign(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height),
                       0);
        id_ = SDL_GetWindowID(window_);
    }
    ~DialogWindow() {
        if (window_ != nullptr) {
            SDL_DestroyWindow(window_);
        }
    }
    DialogWindow(const DialogWindow&) = delete;
    DialogWindow& operator=(const DialogWindow&) = delete;

    bool ok() const { return window_ != nullptr; }
    Uint32 id() const { return id_; }

    void Show() {
        SDL_ShowWindow(window_);
        SDL_RaiseWindow(window_);
        Present();
    }

    void Handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                    dialog_.CloseBox();
                } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                           e.window.event == SDL_WINDOWEVENT_SHOWN) {
                    dialog_.dirty = true;
                }
                break;
            case SDL_KEYDOWN: {
                const int vk = sdl::MapKey(e.key.keysym.scancode).virtual_key;
                dialog_.KeyDown(vk == kVkShift ? 0 : vk, (e.key.keysym.mod & KMOD_SHIFT) != 0);
                break;
            }
            case SDL_MOUSEMOTION:
                dialog_.MouseMove(e.motion.x, e.motion.y);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    dialog_.MouseDown(e.button.x, e.button.y);
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    dialog_.MouseUp(e.button.x, e.button.y);
                }
                break;
            default:
                break;
        }
    }

    void Present() {
        const text::Size size = dialog_.view().size();
        dialog_.Paint({pixels_.data(), size.width, size.height, size.width});
        dialog_.dirty = false;
        SDL_Surface* target = SDL_GetWindowSurface(window_);
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
            pixels_.data(), size.width, size.height, 32, size.width * 4, SDL_PIXELFORMAT_ARGB8888);
        if (target != nullptr && source != nullptr) {
            SDL_BlitSurface(source, nullptr, target, nullptr);
            SDL_UpdateWindowSurface(window_);
        }
        SDL_FreeSurface(source);
    }

  private:
    DialogObject& dialog_;
    SDL_Window* window_ = nullptr;
    Uint32 id_ = 0;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace

bool SdlHost::RunDialog(WindowHandle /*owner*/, DialogObject& dialog) {
    if (!Ok()) {
        return false;
    }
    std::vector<SDL_Event> deferred;  // other windows' non-input events, handed back afterwards
    {
        DialogWindow window(dialog);
        if (!window.ok()) {
            std::fprintf(stderr, "dialog cannot be shown: %s\n", SDL_GetError());
            return false;
        }
        dialog.Open();
        window.Show();
        while (!dialog.ended()) {
            if (dialog.dirty) {
                window.Present();
            }
            SDL_Event e;
            if (SDL_PollEvent(&e) == 0) {
                SDL_Delay(sdl::kPollMs);
                continue;
            }
            if (e.type == SDL_QUIT) {
                SDL_FlushEvent(SDL_QUIT);  // closing the only window: that is the dialog's close
                dialog.CloseBox();
            } else if (sdl::EventWindowId(e) == window.id()) {
                window.Handle(e);
            } else if (!sdl::IsInputEvent(e.type)) {
                deferred.push_back(e);
            }
        }
    }
    for (SDL_Event& e : deferred) {
        SDL_PushEvent(&e);
    }
    return true;
}

}  // namespace platform
