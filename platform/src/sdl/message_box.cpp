#include "sdl/message_box.h"

#include <string>

#include "platform/message_box.h"

namespace platform::sdl {

// Placeholder until the text-service box lands: SDL's own box.
int ShowMessageBox(SDL_Window* owner, std::string_view text, std::string_view caption,
                   std::uint32_t type) {
    const std::string t(text), c(caption);
    const bool yes_no = (type & kMbButtonMask) == kMbYesNo;
    SDL_MessageBoxButtonData buttons[2];
    int count = 0;
    if (yes_no) {
        buttons[count++] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kIdYes, "Yes"};
        buttons[count++] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kIdNo, "No"};
    } else {
        buttons[count++] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kIdOk, "OK"};
    }
    SDL_MessageBoxData data{SDL_MESSAGEBOX_INFORMATION, owner, c.c_str(), t.c_str(), count,
                            buttons, nullptr};
    int answer = yes_no ? kIdNo : kIdOk;
    if (SDL_ShowMessageBox(&data, &answer) != 0) {
        return yes_no ? kIdNo : kIdOk;
    }
    return answer;
}

}  // namespace platform::sdl
