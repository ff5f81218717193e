/*
 * Lays out a dialog template in pixels and paints it. The constructor measures the dialog font for
 * its base units, turns the template's dialog units into pixels, and fixes the frame, caption
 * strip, close box and one rectangle per control, kept in template order. Paint draws the frame,
 * caption, close cross and client face, then each control, using the ViewState the caller passes.
 * ControlAt and InCloseBox hit-test the same rectangles. The view keeps a reference to the
 * template, so the template must outlive it.
 */
#include "dialog/dialog_view.h"

#include <algorithm>

#include "platform/text/draw.h"
#include "text/shapes.h"

namespace platform::dialog {
namespace {

// Frame width in pixels; the client area starts inside it and below the caption strip.
constexpr int kBorder = 1;
constexpr int kCaptionHeight = 24;
constexpr int kCloseWidth = 34;
constexpr int kBoxSize = 13;  // check box square and radio circle
constexpr int kLabelGap = 4;

// Packed 32-bit colours stored straight into Surface pixels, as FocusRect does with kBlack.
constexpr std::uint32_t kFace = 0xFFF0F0F0u;
constexpr std::uint32_t kFrame = 0xFF5A5A5Au;
constexpr std::uint32_t kCaption = 0xFF2B5797u;
constexpr std::uint32_t kCloseHot = 0xFFE81123u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kMark = 0xFF202020u;
constexpr std::uint32_t kAccent = 0xFF0078D7u;
constexpr std::uint32_t kButtonFace = 0xFFE1E1E1u;
constexpr std::uint32_t kButtonBorder = 0xFFADADADu;
constexpr std::uint32_t kButtonDown = 0xFFCCE4F7u;
constexpr std::uint32_t kGroupLine = 0xFFB9B9B9u;

// Labels of check boxes and radio buttons: one line, centred vertically in the control rectangle,
// not clipped to it.
constexpr std::uint32_t kLabelFormat = text::kDtSingleLine | text::kDtVCenter | text::kDtNoClip;

// Windows' MulDiv: a * b / c rounded to the nearest integer.
int MulDiv(int a, int b, int c) {
    // The product is taken in 64 bits so that units * base cannot overflow an int, and halves
    // round away from zero: MulDiv(5, 7, 4) = (35 + 2) / 4 = 9, and MulDiv(-5, 7, 4) = (-35 - 2) /
    // 4 = -9.
    const long long p = static_cast<long long>(a) * b;
    return static_cast<int>(p >= 0 ? (p + c / 2) / c : (p - c / 2) / c);
}

// Half-open: the right and bottom edges lie outside, as rectangles here hold one-past-last
// coordinates.
bool Inside(const text::Rect& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// The dotted rectangle that marks keyboard focus.
void FocusRect(const text::Surface& dst, const text::Rect& r) {
    // Only pixels whose x + y is even are set, which gives the dotted look; points off the surface
    // are skipped, so the rectangle may cross its edges.
    auto dot = [&](int x, int y) {
        if (x >= 0 && y >= 0 && x < dst.width && y < dst.height && ((x + y) & 1) == 0) {
            dst.pixels[static_cast<std::ptrdiff_t>(y) * dst.pitch + x] = kBlack;
        }
    };
    for (int x = r.left; x < r.right; ++x) {
        dot(x, r.top);
        dot(x, r.bottom - 1);
    }
    for (int y = r.top; y < r.bottom; ++y) {
        dot(r.left, y);
        dot(r.right - 1, y);
    }
}

// Only these kinds have a check state; PaintControl reads checks for them alone.
bool IsCheck(DialogControlKind kind) {
    return kind == DialogControlKind::kAutoCheckBox || kind == DialogControlKind::kAutoRadioButton;
}

}  // namespace

DialogView::DialogView(const DialogTemplate& dialog_template) : template_(dialog_template) {
    font_ = text::Font::Open(
        {dialog_template.face, text::HeightFromPoints(dialog_template.point_size)});
    caption_font_ = text::Font::Open({std::string(text::kFaceMsPGothic), -13});
    // Base units as Windows takes them from the dialog font.
    const int letters =
        text::MeasureText(font_, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz").width;
    // The 52 letters' width over 26 is twice the average character width, and adding 1 before
    // halving rounds it: 364 pixels gives 364 / 26 = 14, then (14 + 1) / 2 = 7. Both base units
    // are at least 1.
    base_x_ = std::max(1, (letters / 26 + 1) / 2);
    base_y_ = std::max(1, font_.Metrics().height);

    // The template's width and height are the client area; the frame and caption are added around
    // it.
    const int client_w = ToPixelsX(dialog_template.width);
    const int client_h = ToPixelsY(dialog_template.height);
    client_ = {kBorder, kBorder + kCaptionHeight, kBorder + client_w,
               kBorder + kCaptionHeight + client_h};
    size_ = {client_w + 2 * kBorder, client_h + kCaptionHeight + 2 * kBorder};
    // The position is the template's x and y in pixels, with no frame offset.
    position_ = {ToPixelsX(dialog_template.x), ToPixelsY(dialog_template.y)};
    close_box_ = {size_.width - kBorder - kCloseWidth, kBorder, size_.width - kBorder,
                  kBorder + kCaptionHeight};
    // One rectangle per control in template order, so rects_[i], controls[i] and the checks entry
    // i all describe the same control.
    for (const DialogControl& c : dialog_template.controls) {
        const int left = client_.left + ToPixelsX(c.x);
        const int top = client_.top + ToPixelsY(c.y);
        rects_.push_back({left, top, left + ToPixelsX(c.width), top + ToPixelsY(c.height)});
    }
}

// Horizontal units are quarters of base_x_: a width of 50 with base_x_ 7 gives 350 / 4 = 87.5,
// which rounds to 88 pixels.
int DialogView::ToPixelsX(int units) const {
    return MulDiv(units, base_x_, 4);
}

// Vertical units are eighths of base_y_: a height of 14 with base_y_ 16 gives 224 / 8 = 28 pixels.
int DialogView::ToPixelsY(int units) const {
    return MulDiv(units, base_y_, 8);
}

// Where rectangles overlap, the earliest control in the template wins. Group boxes are passed
// over, so a point inside a group box finds the controls within it.
int DialogView::ControlAt(int x, int y) const {
    for (std::size_t i = 0; i < rects_.size(); ++i) {
        if (template_.controls[i].kind != DialogControlKind::kGroupBox && Inside(rects_[i], x, y)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool DialogView::InCloseBox(int x, int y) const {
    return Inside(close_box_, x, y);
}

// Later fills cover earlier ones: the frame colour fills the whole picture first, and what stays
// visible of it is the border around the caption and client area.
void DialogView::Paint(const text::Surface& dst, const ViewState& state) const {
    text::FillRect(dst, {0, 0, size_.width, size_.height}, kFrame);
    text::FillRect(dst, {kBorder, kBorder, size_.width - kBorder, kBorder + kCaptionHeight},
                   kCaption);
    text::DrawText(dst, caption_font_, template_.caption,
                   {kBorder + 8, kBorder, close_box_.left, kBorder + kCaptionHeight},
                   text::kDtSingleLine | text::kDtVCenter | text::kDtNoPrefix, kWhite);
    if (state.close_pressed) {
        text::FillRect(dst, close_box_, kCloseHot);
    }
    // The cross is centred in the close box as two diagonal bars running 5 pixels each way from
    // the centre; its clip rectangle is the whole picture.
    const double cx = close_box_.left + kCloseWidth / 2.0;
    const double cy = close_box_.top + kCaptionHeight / 2.0;
    const text::Rect cross{0, 0, size_.width, size_.height};
    text::FillShape(dst, cross, kWhite, text::Bar(cx - 5, cy - 5, cx + 5, cy + 5, 0.8));
    text::FillShape(dst, cross, kWhite, text::Bar(cx + 5, cy - 5, cx - 5, cy + 5, 0.8));
    text::FillRect(dst, client_, kFace);
    for (std::size_t i = 0; i < rects_.size(); ++i) {
        PaintControl(dst, i, state);
    }
}

void DialogView::PaintControl(const text::Surface& dst, std::size_t index,
                              const ViewState& state) const {
    const DialogControl& c = template_.controls[index];
    const text::Rect& r = rects_[index];
    const bool focused = state.focused == static_cast<int>(index);
    // The checks vector is dereferenced only for check boxes and radio buttons, so state.checks
    // must point to one entry per control whenever the template holds either kind.
    const bool checked = IsCheck(c.kind) && (*state.checks)[index] == kBstChecked;
    switch (c.kind) {
        case DialogControlKind::kGroupBox: {
            const int text_h = font_.Metrics().height;
            // The frame's top line runs through the middle of the label's height. The label
            // background is then wiped with the face colour from 6 to 10 + width pixels in, with
            // the text at 8, which leaves a 2-pixel gap on each side of the text.
            const int line_y = r.top + text_h / 2;
            text::FrameRect(dst, {r.left, line_y, r.right, r.bottom}, kGroupLine);
            const text::Size label = text::MeasureText(font_, c.text);
            text::FillRect(dst, {r.left + 6, r.top, r.left + 10 + label.width, r.top + text_h},
                           kFace);
            text::TextOut(dst, font_, c.text, r.left + 8, r.top, kBlack);
            break;
        }
        case DialogControlKind::kAutoCheckBox:
        case DialogControlKind::kAutoRadioButton: {
            // The box is centred vertically: a 20-pixel-high control puts it (20 - 13) / 2 = 3
            // pixels below the top.
            const int top = r.top + (r.bottom - r.top - kBoxSize) / 2;
            const text::Rect box{r.left, top, r.left + kBoxSize, top + kBoxSize};
            if (c.kind == DialogControlKind::kAutoCheckBox) {
                text::FillRect(dst, box, kWhite);
                text::FrameRect(dst, box, kMark);
                if (checked) {
                    // Check mark: two bars forming a tick, in coordinates within the 13-pixel box.
                    text::FillShape(dst, box, kMark, text::Bar(3, 6.5, 5.5, 9.5, 1.1));
                    text::FillShape(dst, box, kMark, text::Bar(5.5, 9.5, 10, 3.5, 1.1));
                }
            } else {
                // A dark disc of radius 6.5 under a white one of 5.4 leaves a ring about a pixel
                // wide; a checked button adds a dot of radius 3.2.
                text::FillShape(dst, box, kMark, text::Disc(6.5, 6.5, 6.5));
                text::FillShape(dst, box, kWhite, text::Disc(6.5, 6.5, 5.4));
                if (checked) {
                    text::FillShape(dst, box, kMark, text::Disc(6.5, 6.5, 3.2));
                }
            }
            const text::Rect label{box.right + kLabelGap, r.top, r.right, r.bottom};
            text::DrawText(dst, font_, c.text, label, kLabelFormat, kBlack);
            if (focused) {
                // The focus rectangle surrounds the label text itself, 1 pixel wider on each side,
                // not the whole label area.
                const int width = text::MeasureText(font_, c.text).width;
                FocusRect(dst, {label.left - 1, r.top, label.left + width + 1, r.bottom});
            }
            break;
        }
        case DialogControlKind::kPushButton:
        case DialogControlKind::kDefaultPushButton: {
            // A pressed button looks down only while the pointer stays over it, so dragging off
            // shows it raised again.
            const bool down =
                state.pressed == static_cast<int>(index) && state.pointer_over_pressed;
            text::FillRect(dst, r, down ? kButtonDown : kButtonFace);
            // The default button always gets the double accent frame, even when another control
            // has focus.
            const bool marked = focused || c.kind == DialogControlKind::kDefaultPushButton;
            text::FrameRect(dst, r, marked ? kAccent : kButtonBorder);
            if (marked) {
                text::FrameRect(dst, {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, kAccent);
            }
            if (focused) {
                FocusRect(dst, {r.left + 3, r.top + 3, r.right - 3, r.bottom - 3});
            }
            text::DrawText(dst, font_, c.text, r,
                           text::kDtCenter | text::kDtVCenter | text::kDtSingleLine, kBlack);
            break;
        }
    }
}

}  // namespace platform::dialog
