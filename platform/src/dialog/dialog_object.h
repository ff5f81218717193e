#pragma once
// A running modal dialog: the controls' state, keyboard and mouse handling, and the calls into
// the dialog procedure. Hosts feed it input and show its picture until it has ended.
#include <cstdint>
#include <vector>

#include "dialog/dialog_view.h"
#include "platform/dialog.h"

namespace platform {

class DialogObject {
  public:
    DialogObject(const DialogTemplate& dialog_template, DialogProc procedure, LParam init_param);
    DialogObject(const DialogObject&) = delete;
    DialogObject& operator=(const DialogObject&) = delete;

    // Sends kWmInitDialog; focus goes to the first control that takes it.
    void Open();
    bool ended() const { return ended_; }
    std::intptr_t result() const { return result_; }
    void End(std::intptr_t result);

    bool SetCheck(int id, std::uint32_t check);
    std::uint32_t Check(int id) const;

    // Input; positions in picture pixels. shift: a Shift key is held.
    void KeyDown(int virtual_key, bool shift);
    void MouseMove(int x, int y);
    void MouseDown(int x, int y);
    void MouseUp(int x, int y);
    void CloseBox();  // the close box or the window manager's close

    const dialog::DialogView& view() const { return view_; }
    const std::string& caption() const { return template_.caption; }
    void Paint(const text::Surface& dst) const;
    // Set by every change of the picture; the host clears it when it has shown the picture.
    bool dirty = true;

  private:
    int IndexOf(int id) const;
    bool Focusable(int index) const;
    bool IsRadio(int index) const;
    bool IsPush(int index) const;
    // First and one-past-last index of the radio group holding index.
    std::pair<int, int> RadioGroup(int index) const;
    void MoveTab(bool backward);
    void MoveInGroup(int step);
    void Click(int index);
    void Command(int id);

    DialogTemplate template_;
    dialog::DialogView view_;
    DialogProc procedure_;
    LParam init_param_;
    std::vector<std::uint32_t> checks_;
    int focused_ = -1;
    int pressed_ = -1;
    bool pointer_over_pressed_ = false;
    bool close_pressed_ = false;
    bool ended_ = false;
    std::intptr_t result_ = 0;
};

}  // namespace platform
