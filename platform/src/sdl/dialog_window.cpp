// The SDL host's modal dialogs: a borderless window of their own showing the dialog's picture
// (its caption and close box are drawn), with the keyboard and mouse fed to the dialog.
#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "dialog/dialog_object.h"
#include "platform/keys.h"
#include "platform/message_box.h"
#include "platform/sdl_host.h"
#include "sdl/modal_events.h"
#include "sdl/picture_window.h"
#include "sdl/sdl_keymap.h"

namespace platform {
namespace {

class DialogWindow {
  public:
    explicit DialogWindow(DialogObject& dialog)
        : dialog_(dialog),
          window_(dialog.caption(), dialog.view().position().x, dialog.view().position().y,
                  dialog.view().size().width, dialog.view().size().height, SDL_WINDOW_BORDERLESS) {}

    bool ok() const { return window_.ok(); }
    bool lost() const { return window_.lost(); }
    Uint32 id() const { return window_.id(); }

    void Show() {
        SDL_ShowWindow(window_.window());
        SDL_RaiseWindow(window_.window());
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
        dialog_.Paint(window_.Picture());
        dialog_.dirty = false;
        window_.Present();
    }

  private:
    DialogObject& dialog_;
    sdl::PictureWindow window_;
};

}  // namespace

bool SdlHost::RunDialog(WindowHandle /*owner*/, DialogObject& dialog) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!Ok() || driver == nullptr || std::string(driver) == "dummy" ||
        std::string(driver) == "offscreen") {
        std::fprintf(stderr, "dialog \"%s\" cannot be shown: no display\n",
                     dialog.caption().c_str());
        return false;  // nobody could see or answer it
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
            if (window.lost()) {
                // Destroyed by another program: closed as by its close box, and over even when
                // the procedure ignores the close, as nobody could answer it any more.
                dialog.CloseBox();
                dialog.End(kIdCancel);
                break;
            }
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
