#pragma once
// Layout and painting of a message box (body text, icon, buttons) into an ARGB picture. The
// window that shows it and takes the user's answer lives with the host (sdl/message_box.cpp).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/font.h"
#include "platform/text/surface.h"

namespace platform::text {

struct MessageBoxButton {
    int id = 0;               // kIdOk, kIdYes ...
    std::string label;        // with a '&' before its access letter
    char32_t access_key = 0;  // lower-case letter that presses it, 0 for none
    Rect rect;
};

class MessageBoxView {
  public:
    // type: kMb* button and icon bits of platform/message_box.h, default button in bits 8..11.
    MessageBoxView(std::string_view text, std::uint32_t type);

    Size size() const { return size_; }
    const std::vector<MessageBoxButton>& buttons() const { return buttons_; }
    int default_button() const { return default_button_; }  // index into buttons()
    int close_answer() const { return close_answer_; }      // Escape and the close box
    // Index of the button under a point, or -1.
    int ButtonAt(int x, int y) const;
    // Index of the button whose access key is ch (any case), or -1.
    int ButtonForKey(char32_t ch) const;

    // Paints the whole box; the indices may be -1.
    void Paint(const Surface& dst, int focused, int hovered, int pressed) const;

  private:
    void PaintIcon(const Surface& dst) const;

    std::string text_;
    std::uint32_t icon_ = 0;
    Font font_;
    Font icon_font_;
    Rect text_rect_;
    Rect icon_rect_;
    int button_bar_top_ = 0;
    std::vector<MessageBoxButton> buttons_;
    int default_button_ = 0;
    int close_answer_ = 0;
    Size size_;
};

}  // namespace platform::text
