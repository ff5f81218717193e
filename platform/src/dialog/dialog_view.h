#pragma once
// Layout and painting of a dialog from its template: dialog units to pixels with the dialog
// font's base units, a drawn frame with caption and close box, and the controls.
#include <cstdint>
#include <vector>

#include "platform/dialog.h"
#include "platform/text/font.h"
#include "platform/text/surface.h"

namespace platform::dialog {

// What the painter needs to know of the dialog's state; indices into the template's controls.
struct ViewState {
    const std::vector<std::uint32_t>* checks = nullptr;
    int focused = -1;
    int pressed = -1;  // a control held down by the mouse
    bool pointer_over_pressed = false;
    bool close_pressed = false;
};

class DialogView {
  public:
    explicit DialogView(const DialogTemplate& dialog_template);

    const text::Font& font() const { return font_; }
    int base_x() const { return base_x_; }
    int base_y() const { return base_y_; }
    // The whole picture (frame and caption included) and the template's position, in pixels.
    text::Size size() const { return size_; }
    Point position() const { return position_; }
    // Control rectangles in picture pixels.
    const text::Rect& ControlRect(std::size_t index) const { return rects_[index]; }
    // Index of the control under a point (group boxes excluded), or -1.
    int ControlAt(int x, int y) const;
    bool InCloseBox(int x, int y) const;
    const text::Rect& CloseBox() const { return close_box_; }

    void Paint(const text::Surface& dst, const ViewState& state) const;

  private:
    int ToPixelsX(int units) const;
    int ToPixelsY(int units) const;
    void PaintControl(const text::Surface& dst, std::size_t index, const ViewState& state) const;

    const DialogTemplate& template_;
    text::Font font_;
    text::Font caption_font_;
    int base_x_ = 1;
    int base_y_ = 1;
    text::Size size_;
    Point position_;
    text::Rect client_;
    text::Rect close_box_;
    std::vector<text::Rect> rects_;
};

}  // namespace platform::dialog
