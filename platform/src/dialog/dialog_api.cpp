/*
 * DialogBoxIndirect builds a DialogObject on the stack and has the current host run it, returning
 * what End stored or -1. LayoutDialog reads the same geometry through a DialogView without running
 * anything. The button functions forward to the handle, and a null handle counts as failure or
 * unchecked.
 */
#include "dialog/dialog_object.h"
#include "platform/host.h"

namespace platform {

std::intptr_t DialogBoxIndirect(const DialogTemplate& dialog_template, WindowHandle owner,
                                DialogProc procedure, LParam init_param) {
    if (procedure == nullptr) {
        return -1;
    }
    DialogObject dialog(dialog_template, procedure, init_param);
    // The result is read only after RunDialog returns. A host that cannot run the dialog gives -1,
    // the same value as a null procedure.
    if (!CurrentHost().RunDialog(owner, dialog)) {
        return -1;
    }
    return dialog.result();
}

DialogLayout LayoutDialog(const DialogTemplate& dialog_template) {
    const dialog::DialogView view(dialog_template);
    DialogLayout layout;
    layout.width = view.size().width;
    layout.height = view.size().height;
    const text::Rect close = view.CloseBox();
    layout.close_box = {close.left, close.top, close.right, close.bottom};
    // One rectangle per template control, in template order, so layout.controls[i] describes
    // controls[i].
    for (std::size_t i = 0; i < dialog_template.controls.size(); ++i) {
        const text::Rect& r = view.ControlRect(i);
        layout.controls.push_back({r.left, r.top, r.right, r.bottom});
    }
    return layout;
}

bool EndDialog(DialogHandle dialog, std::intptr_t result) {
    if (dialog == nullptr) {
        return false;
    }
    dialog->End(result);
    return true;
}

bool CheckDlgButton(DialogHandle dialog, int id, std::uint32_t check) {
    return dialog != nullptr && dialog->SetCheck(id, check);
}

std::uint32_t IsDlgButtonChecked(DialogHandle dialog, int id) {
    return dialog == nullptr ? kBstUnchecked : dialog->Check(id);
}

}  // namespace platform
