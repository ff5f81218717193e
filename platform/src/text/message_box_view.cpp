/*
 * Computes the geometry of a message box once, in the constructor, and paints it on demand. The
 * constructor measures the wrapped body text and centres the icon and text vertically in the
 * content band. It then sizes the box to the widest of text, button row and minimum width, places
 * the buttons right to left in the bottom bar, and picks the default and close answers. ButtonAt
 * and ButtonForKey map pointer and key input to button indices, which the caller passes back to
 * Paint as focus, hover and press state.
 */
#include "text/message_box_view.h"

#include <algorithm>
#include <cmath>

#include "platform/message_box.h"
#include "platform/text/draw.h"
#include "text/shapes.h"

namespace platform::text {
namespace {

// Sizes in pixels at 96 dots per inch, after the classic desktop message box.
constexpr int kFontHeight = -14;
constexpr int kMarginX = 24;
constexpr int kMarginTop = 26;
constexpr int kMarginBottom = 24;
constexpr int kIconSize = 32;
constexpr int kIconGap = 14;
constexpr int kMaxTextWidth = 420;
constexpr int kMinWidth = 240;
constexpr int kButtonWidth = 82;
constexpr int kButtonHeight = 26;
constexpr int kButtonGap = 10;
constexpr int kBarHeight = 46;
constexpr int kBarMarginRight = 12;
constexpr std::uint32_t kTextFormat = kDtWordBreak | kDtExpandTabs | kDtNoPrefix;

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kBarColour = 0xFFF0F0F0u;
constexpr std::uint32_t kAccent = 0xFF0078D7u;

constexpr std::uint32_t kMbYesNoCancel = 0x03;

struct ButtonSpec {
    int id;
    const char* label;
};

// Any unlisted button code falls back to a single OK button, so buttons_ is never empty.
std::vector<ButtonSpec> ButtonsFor(std::uint32_t buttons) {
    switch (buttons) {
        case kMbOkCancel:
            return {{kIdOk, "OK"}, {kIdCancel, "キャンセル"}};
        case kMbYesNoCancel:
            return {{kIdYes, "はい(&Y)"}, {kIdNo, "いいえ(&N)"}, {kIdCancel, "キャンセル"}};
        case kMbYesNo:
            return {{kIdYes, "はい(&Y)"}, {kIdNo, "いいえ(&N)"}};
        default:
            return {{kIdOk, "OK"}};
    }
}

// Returns the byte after the first '&', lower-cased if it is an ASCII capital; for "はい(&Y)" that
// is 'y'. A label without '&', or ending in '&', has no key.
char32_t AccessKey(std::string_view label) {
    const auto amp = label.find('&');
    if (amp == std::string_view::npos || amp + 1 >= label.size()) {
        return 0;
    }
    const char c = label[amp + 1];
    return static_cast<char32_t>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
}

// Folds only ASCII capitals, matching the folding in AccessKey.
char32_t Lower(char32_t c) {
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

}  // namespace

MessageBoxView::MessageBoxView(std::string_view text, std::uint32_t type)
    : text_(text), icon_(type & kMbIconMask) {
    // A negative height asks for an em size rather than a cell height; SizedFont::Create reads the
    // sign that way.
    font_ = Font::Open({std::string(kFaceMsPGothic), kFontHeight});
    icon_font_ = Font::Open({std::string(kFaceMsPGothic), -24, 0, kWeightBold});

    // The text is measured with wrapping at kMaxTextWidth.
    const Rect measured = CalcTextRect(font_, text_, {0, 0, kMaxTextWidth, 0}, kTextFormat);
    const int text_w = measured.right - measured.left;
    // The text band is at least one font line tall, so empty text still reserves a row.
    const int text_h = std::max(measured.bottom - measured.top, font_.Metrics().height);
    const bool has_icon = icon_ != 0;
    const int content_h = std::max(has_icon ? kIconSize : 0, text_h);
    const int text_left = kMarginX + (has_icon ? kIconSize + kIconGap : 0);
    // The icon is centred in the content band; taller text moves it down, for example text_h 60
    // puts its top at kMarginTop + (60 - 32) / 2 = kMarginTop + 14.
    icon_rect_ = {kMarginX, kMarginTop + (content_h - kIconSize) / 2, kMarginX + kIconSize,
                  kMarginTop + (content_h - kIconSize) / 2 + kIconSize};
    const int text_top = kMarginTop + (content_h - text_h) / 2;

    const std::vector<ButtonSpec> specs = ButtonsFor(type & kMbButtonMask);
    std::vector<int> widths;
    // The total starts with both bar margins minus one gap because each button below adds itself
    // plus a gap. Two 82-pixel buttons give 14 + 92 + 92 = 198, which kMinWidth then raises to
    // 240.
    int buttons_w = kBarMarginRight * 2 - kButtonGap;
    for (const ButtonSpec& spec : specs) {
        const int label_w =
            CalcTextRect(font_, spec.label, {0, 0, 1000, 0}, kDtSingleLine).right + 24;
        widths.push_back(std::max(kButtonWidth, label_w));
        buttons_w += widths.back() + kButtonGap;
    }
    size_.width = std::max({text_left + text_w + kMarginX, buttons_w, kMinWidth});
    button_bar_top_ = kMarginTop + content_h + kMarginBottom;
    size_.height = button_bar_top_ + kBarHeight;
    text_rect_ = {text_left, text_top, text_left + std::max(text_w, 1), text_top + text_h};
    // Wrapping width as measured, so that the drawn lines break where they were measured.
    text_rect_.right = text_left + kMaxTextWidth;

    // Buttons are placed right to left from the bar's right margin, so the last spec ends up
    // rightmost and the first leftmost.
    int x = size_.width - kBarMarginRight;
    const int y = button_bar_top_ + (kBarHeight - kButtonHeight) / 2;
    buttons_.resize(specs.size());
    for (std::size_t i = specs.size(); i-- > 0;) {
        x -= widths[i];
        buttons_[i] = {specs[i].id,
                       specs[i].label,
                       AccessKey(specs[i].label),
                       {x, y, x + widths[i], y + kButtonHeight}};
        x -= kButtonGap;
    }
    // Bits 8..11 pick the default button; an index past the last button falls back to the first.
    const auto default_index = static_cast<int>((type >> 8) & 0x0F);
    default_button_ = default_index < static_cast<int>(buttons_.size()) ? default_index : 0;
    // Escape answers No for a yes/no pair. Otherwise it answers with the last button's id, which
    // is Cancel for OK/Cancel and yes/no/cancel, and OK for a lone OK.
    const bool has_no = buttons_.size() == 2 && buttons_[1].id == kIdNo;
    close_answer_ = has_no ? kIdNo : buttons_.back().id;
}

int MessageBoxView::ButtonAt(int x, int y) const {
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const Rect& r = buttons_[i].rect;
        // Right and bottom edges are exclusive, so a point on a shared edge never matches two
        // buttons.
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int MessageBoxView::ButtonForKey(char32_t ch) const {
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        // Buttons without an access key are skipped, so a zero character matches nothing.
        if (buttons_[i].access_key != 0 && buttons_[i].access_key == Lower(ch)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void MessageBoxView::Paint(const Surface& dst, int focused, int hovered, int pressed) const {
    // Painting goes back to front: both backgrounds, the icon, the body text, then each button
    // over them.
    FillRect(dst, {0, 0, size_.width, button_bar_top_}, kWhite);
    FillRect(dst, {0, button_bar_top_, size_.width, size_.height}, kBarColour);
    PaintIcon(dst);
    DrawText(dst, font_, text_, text_rect_, kTextFormat, kBlack);

    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const int index = static_cast<int>(i);
        const Rect& r = buttons_[i].rect;
        std::uint32_t fill = 0xFFE1E1E1u;
        std::uint32_t border = 0xFFADADADu;
        // The pressed look shows only while the pointer is still over the pressed button; moving
        // off it shows the normal look.
        if (index == pressed && index == hovered) {
            fill = 0xFFCCE4F7u, border = 0xFF005499u;
        } else if (index == hovered) {
            fill = 0xFFE5F1FBu, border = kAccent;
        }
        FillRect(dst, r, fill);
        // Focus draws a two-pixel accent frame in place of the state border.
        if (index == focused) {
            FrameRect(dst, r, kAccent);
            FrameRect(dst, {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, kAccent);
        } else {
            FrameRect(dst, r, border);
        }
        DrawText(dst, font_, buttons_[i].label, r, kDtCenter | kDtVCenter | kDtSingleLine, kBlack);
    }
}

void MessageBoxView::PaintIcon(const Surface& dst) const {
    // Shapes use coordinates local to the 32 by 32 icon area, so 16 is its centre.
    const Rect& area = icon_rect_;
    switch (icon_) {
        case kMbIconError:
            FillShape(dst, area, 0xFFE81123u, Disc(16, 16, 15.5));
            // Two crossing diagonal bars make the cross on the disc.
            FillShape(dst, area, kWhite, Bar(10.5, 10.5, 21.5, 21.5, 1.6));
            FillShape(dst, area, kWhite, Bar(21.5, 10.5, 10.5, 21.5, 1.6));
            break;
        case kMbIconWarning:
            FillShape(dst, area, 0xFFFFB900u, [](double x, double y) {
                // Rounded triangle: apex (16, 2.5), base y 29.5 from x 1 to 31.
                return y <= 29.5 && y >= 2.5 && std::abs(x - 16) <= (y - 2.5) * 15.0 / 27.0 + 0.5;
            });
            FillShape(dst, area, kBlack, Bar(16, 11, 16, 20.5, 1.7));
            FillShape(dst, area, kBlack, Disc(16, 25, 1.9));
            break;
        case kMbIconQuestion:
        case kMbIconInformation: {
            FillShape(dst, area, 0xFF1E6FD9u, Disc(16, 16, 15.5));
            if (icon_ == kMbIconInformation) {
                FillShape(dst, area, kWhite, Disc(16, 8.5, 2.3));
                FillShape(dst, area, kWhite, Bar(16, 13.5, 16, 24.5, 1.8));
            } else {
                // The question mark is drawn as text rather than shapes, one pixel lower than the
                // icon area.
                DrawText(dst, icon_font_, "?",
                         {area.left, area.top + 1, area.right, area.bottom + 1},
                         kDtCenter | kDtVCenter | kDtSingleLine | kDtNoPrefix, kWhite);
            }
            break;
        }
        // Any other nonzero icon value draws nothing, though the constructor still reserved space
        // for it.
        default:
            break;
    }
}

}  // namespace platform::text
