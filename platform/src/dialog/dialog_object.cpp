/*
 * Keeps one dialog's state and turns keys and mouse events into check changes and WM_COMMAND calls
 * of the dialog procedure. checks_ holds one entry per template control and is used as the control
 * count throughout. Open must run first: it picks the initial focus and sends WM_INITDIALOG. Each
 * state change sets `dirty` for the host. Paint hands the focus, press and check state to the
 * view.
 */
#include "dialog/dialog_object.h"

#include "platform/keys.h"
#include "platform/message_box.h"

namespace platform {

DialogObject::DialogObject(const DialogTemplate& dialog_template, DialogProc procedure,
                           LParam init_param)
    : template_(dialog_template),
      view_(template_),
      procedure_(procedure),
      init_param_(init_param),
      checks_(template_.controls.size(), kBstUnchecked) {}

void DialogObject::Open() {
    for (int i = 0; i < static_cast<int>(checks_.size()); ++i) {
        if (Focusable(i)) {
            focused_ = i;
            break;
        }
    }
    // The focus is chosen before WM_INITDIALOG, so the procedure sees a focused control. A
    // template of only group boxes leaves focused_ as it was.
    procedure_(this, kWmInitDialog, 0, init_param_);
    dirty = true;
}

void DialogObject::End(std::intptr_t result) {
    // Only the first End keeps its result; later calls, from the procedure or the API, are
    // ignored.
    if (!ended_) {
        ended_ = true;
        result_ = result;
    }
}

int DialogObject::IndexOf(int id) const {
    for (std::size_t i = 0; i < template_.controls.size(); ++i) {
        // Id -1 never matches, so such controls cannot be found by id.
        if (template_.controls[i].id == id && id != -1) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool DialogObject::Focusable(int index) const {
    return template_.controls[static_cast<std::size_t>(index)].kind != DialogControlKind::kGroupBox;
}

bool DialogObject::IsRadio(int index) const {
    return index >= 0 && index < static_cast<int>(checks_.size()) &&
           template_.controls[static_cast<std::size_t>(index)].kind ==
               DialogControlKind::kAutoRadioButton;
}

bool DialogObject::IsPush(int index) const {
    const DialogControlKind kind = template_.controls[static_cast<std::size_t>(index)].kind;
    return kind == DialogControlKind::kPushButton || kind == DialogControlKind::kDefaultPushButton;
}

// A group is the run of adjacent automatic radio buttons around `index`, as a half-open range.
// With radios at 1..3 and a check box at 4, index 2 gives {1, 4}.
std::pair<int, int> DialogObject::RadioGroup(int index) const {
    int first = index;
    int last = index + 1;
    while (IsRadio(first - 1)) {
        --first;
    }
    while (IsRadio(last)) {
        ++last;
    }
    return {first, last};
}

bool DialogObject::SetCheck(int id, std::uint32_t check) {
    const int index = IndexOf(id);
    if (index < 0) {
        return false;
    }
    const DialogControlKind kind = template_.controls[static_cast<std::size_t>(index)].kind;
    if (kind != DialogControlKind::kAutoCheckBox && kind != DialogControlKind::kAutoRadioButton) {
        return false;
    }
    // Any value other than kBstChecked stores unchecked. Setting one radio does not clear the
    // others in its group.
    checks_[static_cast<std::size_t>(index)] = check == kBstChecked ? kBstChecked : kBstUnchecked;
    dirty = true;
    return true;
}

std::uint32_t DialogObject::Check(int id) const {
    const int index = IndexOf(id);
    return index < 0 ? kBstUnchecked : checks_[static_cast<std::size_t>(index)];
}

void DialogObject::Command(int id) {
    // `dirty` is set before the procedure runs, so a repaint follows whatever the procedure
    // changes. The id is truncated to 16 bits in wParam.
    dirty = true;
    procedure_(this, kWmCommand, static_cast<WParam>(static_cast<std::uint16_t>(id)), 0);
}

void DialogObject::Click(int index) {
    const DialogControl& c = template_.controls[static_cast<std::size_t>(index)];
    std::uint32_t& check = checks_[static_cast<std::size_t>(index)];
    if (c.kind == DialogControlKind::kAutoCheckBox) {
        check = check == kBstChecked ? kBstUnchecked : kBstChecked;
    } else if (c.kind == DialogControlKind::kAutoRadioButton) {
        const auto [first, last] = RadioGroup(index);
        for (int i = first; i < last; ++i) {
            checks_[static_cast<std::size_t>(i)] = i == index ? kBstChecked : kBstUnchecked;
        }
    }
    Command(c.id);
}

void DialogObject::MoveTab(bool backward) {
    const int count = static_cast<int>(checks_.size());
    // With no focus, the start sits just before the first control going forward, or just after the
    // last going back. Forward: (count - 1 + 1) % count = 0, the first.
    int index = focused_ < 0 ? (backward ? 0 : count - 1) : focused_;
    if (IsRadio(index)) {  // leave the group as one stop
        const auto [first, last] = RadioGroup(index);
        // Jump to the group's edge so the next step leaves it. With radios at 1..3 and focus on 2,
        // forward starts from 3 and lands on 4; back starts from 1 and lands on 0.
        index = backward ? first : last - 1;
    }
    for (int step = 0; step < count; ++step) {
        index = (index + (backward ? count - 1 : 1)) % count;
        if (!Focusable(index)) {
            continue;
        }
        if (IsRadio(index)) {  // the group's checked button, else its first
            const auto [first, last] = RadioGroup(index);
            index = first;
            for (int i = first; i < last; ++i) {
                if (checks_[static_cast<std::size_t>(i)] == kBstChecked) {
                    index = i;
                }
            }
        }
        focused_ = index;
        dirty = true;
        return;
    }
}

void DialogObject::MoveInGroup(int step) {
    if (!IsRadio(focused_)) {
        return;
    }
    const auto [first, last] = RadioGroup(focused_);
    const int size = last - first;
    // The step wraps within the group. For a group of 3 with the focus on its last button, step 1
    // gives (2 + 1 + 3) % 3 = 0, the first.
    focused_ = first + (focused_ - first + step + size) % size;
    Click(focused_);  // automatic radio buttons follow the focus
}

void DialogObject::KeyDown(int virtual_key, bool shift) {
    switch (virtual_key) {
        case kVkTab:
            MoveTab(shift);
            break;
        case kVkRight:
        case kVkDown:
            MoveInGroup(1);
            break;
        case kVkLeft:
        case kVkUp:
            MoveInGroup(-1);
            break;
        case kVkSpace:
            if (focused_ >= 0) {
                Click(focused_);
            }
            break;
        case kVkReturn: {
            // Return clicks a focused push button. Otherwise it clicks the first default push
            // button, and failing that sends IDOK.
            if (focused_ >= 0 && IsPush(focused_)) {
                Click(focused_);
                break;
            }
            for (std::size_t i = 0; i < template_.controls.size(); ++i) {
                if (template_.controls[i].kind == DialogControlKind::kDefaultPushButton) {
                    Click(static_cast<int>(i));
                    return;
                }
            }
            Command(kIdOk);
            break;
        }
        case kVkEscape:
            Command(kIdCancel);
            break;
        default:
            break;
    }
}

void DialogObject::MouseMove(int x, int y) {
    const bool over = pressed_ >= 0 && view_.ControlAt(x, y) == pressed_;
    if (over != pointer_over_pressed_) {
        pointer_over_pressed_ = over;
        dirty = true;
    }
}

void DialogObject::MouseDown(int x, int y) {
    if (view_.InCloseBox(x, y)) {
        close_pressed_ = true;
        dirty = true;
        return;
    }
    pressed_ = view_.ControlAt(x, y);
    pointer_over_pressed_ = pressed_ >= 0;
    if (pressed_ >= 0) {
        focused_ = pressed_;
    }
    dirty = true;
}

void DialogObject::MouseUp(int x, int y) {
    const int was_pressed = pressed_;
    const bool was_close = close_pressed_;
    // The press state is cleared before the click, so the procedure runs with the control drawn
    // released. A release away from the pressed control or close box does nothing.
    pressed_ = -1;
    close_pressed_ = false;
    pointer_over_pressed_ = false;
    dirty = true;
    if (was_close && view_.InCloseBox(x, y)) {
        CloseBox();
    } else if (was_pressed >= 0 && view_.ControlAt(x, y) == was_pressed) {
        Click(was_pressed);
    }
}

void DialogObject::CloseBox() {
    Command(kIdCancel);
}

void DialogObject::Paint(const text::Surface& dst) const {
    dialog::ViewState state;
    // The view gets a pointer to checks_, which is valid only for this call.
    state.checks = &checks_;
    state.focused = focused_;
    state.pressed = pressed_;
    state.pointer_over_pressed = pointer_over_pressed_;
    state.close_pressed = close_pressed_;
    view_.Paint(dst, state);
}

}  // namespace platform
