#pragma once
// Modal dialogs from a template the program holds as data, drawn by the platform (caption with
// close box, group boxes, check boxes, radio buttons, push buttons) and operated by keyboard and
// mouse as the desktop's dialogs are: Tab / Shift+Tab between controls (a radio group is one
// stop), arrows within a radio group, Space on the focused control, Enter on the focused push
// button or else the default one, Escape and the close box send the command kIdCancel.
// The SDL host shows the dialog in a window of its own; the headless host plays into it the
// scripted keys and clicks pushed for a later time (mouse positions relative to the dialog's
// picture, caption included), keeps its picture as the last frame, and ends it as the close box
// would when no input is left.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/message.h"
#include "platform/window.h"

namespace platform {

enum class DialogControlKind {
    kPushButton,
    kDefaultPushButton,
    kAutoCheckBox,
    kAutoRadioButton,  // consecutive radio buttons form one group
    kGroupBox,
};

// Rectangles in dialog units: x by a quarter of the font's average character width, y by an
// eighth of its cell height.
struct DialogControl {
    int id = -1;  // -1: no id (group boxes)
    DialogControlKind kind = DialogControlKind::kPushButton;
    std::string text;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct DialogTemplate {
    std::string caption;
    std::string face;  // the dialog font
    int point_size = 9;
    int x = 0;  // position and client size in dialog units
    int y = 0;
    int width = 0;
    int height = 0;
    std::vector<DialogControl> controls;
};

class DialogObject;
using DialogHandle = DialogObject*;

// Receives kWmInitDialog (wparam 0, lparam: the init parameter) once before the dialog shows,
// and kWmCommand for each clicked button (wparam: id in the low 16 bits, notification 0).
using DialogProc = std::intptr_t (*)(DialogHandle dialog, std::uint32_t message, WParam wparam,
                                     LParam lparam);

inline constexpr std::uint32_t kWmInitDialog = 0x0110;
inline constexpr std::uint32_t kBstUnchecked = 0;
inline constexpr std::uint32_t kBstChecked = 1;

// Shows the dialog and runs it until the procedure calls EndDialog; returns that value, or -1
// when the dialog cannot be shown.
std::intptr_t DialogBoxIndirect(const DialogTemplate& dialog_template, WindowHandle owner,
                                DialogProc procedure, LParam init_param = 0);
// Where the dialog's parts lie in its picture, in pixels (frame and caption included): for
// pointing at controls, as a person sees them.
struct DialogLayout {
    int width = 0;
    int height = 0;
    Rect close_box;
    std::vector<Rect> controls;  // in template order
};
DialogLayout LayoutDialog(const DialogTemplate& dialog_template);

bool EndDialog(DialogHandle dialog, std::intptr_t result);
// Check boxes and radio buttons; false / kBstUnchecked for other controls and unknown ids.
bool CheckDlgButton(DialogHandle dialog, int id, std::uint32_t check);
std::uint32_t IsDlgButtonChecked(DialogHandle dialog, int id);

}  // namespace platform
