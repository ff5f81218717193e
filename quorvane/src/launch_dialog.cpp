/*
 * Describes and runs the launch options dialog that sits between custom.ini and the live settings.
 * RunLaunchDialog shows the static template with LaunchOptionsDialog as its procedure. On init the
 * procedure loads the file into LiveSettings and copies LOG and WINDOWMODE onto the controls.
 * Launch and Apply both rebuild the live settings from the controls and write them back, and
 * Launch then closes with 0. Quit, Escape and the close box close with -1.
 */
#include "launch_dialog.h"

#include "launch_settings.h"
#include "platform/message.h"
#include "platform/message_box.h"
#include "settings_file.h"

namespace quorvane {
namespace {

using platform::DialogControlKind;

// The live settings rebuilt from the controls: only LOG and WINDOWMODE have one, every other
// field becomes 0 or empty.
void RebuildFromDialog(platform::DialogHandle dialog) {
    LaunchSettings rebuilt;
    rebuilt.LOG = platform::IsDlgButtonChecked(dialog, kIdSaveLog) == platform::kBstChecked ? 1 : 0;
    // Neither radio button checked (custom.ini held another value): window mode.
    rebuilt.WINDOWMODE =
        platform::IsDlgButtonChecked(dialog, kIdFullScreen) == platform::kBstChecked &&
                platform::IsDlgButtonChecked(dialog, kIdWindowMode) != platform::kBstChecked
            ? 1
            : 0;
    LiveSettings() = rebuilt;
}

void SetControls(platform::DialogHandle dialog, const LaunchSettings& settings) {
    // LOG is only ever checked here, never cleared, so a value other than 1 leaves the box as it
    // starts.
    if (settings.LOG == 1) {
        platform::CheckDlgButton(dialog, kIdSaveLog, platform::kBstChecked);
    }
    // Only the values 0 and 1 touch the radio buttons; any other WINDOWMODE leaves both unchanged.
    if (settings.WINDOWMODE == 0) {
        platform::CheckDlgButton(dialog, kIdWindowMode, platform::kBstChecked);
        platform::CheckDlgButton(dialog, kIdFullScreen, platform::kBstUnchecked);
    } else if (settings.WINDOWMODE == 1) {
        platform::CheckDlgButton(dialog, kIdWindowMode, platform::kBstUnchecked);
        platform::CheckDlgButton(dialog, kIdFullScreen, platform::kBstChecked);
    }
}

}  // namespace

const platform::DialogTemplate& LaunchDialogTemplate() {
    // Held in a function-local static so that the reference returned stays valid for the whole
    // run.
    static const platform::DialogTemplate dialog{
        "起動オプション",
        "ＭＳ Ｐゴシック",
        9,
        100,
        100,
        199,
        118,
        {
            {kIdLaunch, DialogControlKind::kDefaultPushButton, "起動", 135, 98, 50, 14},
            {kIdQuit, DialogControlKind::kPushButton, "終了", 13, 98, 50, 14},
            {kIdApply, DialogControlKind::kPushButton, "適用", 74, 98, 50, 14},
            {kIdSaveLog, DialogControlKind::kAutoCheckBox, "ログを保存", 111, 50, 47, 10},
            {kIdWindowMode, DialogControlKind::kAutoRadioButton, "ウィンドウモード", 33, 27, 61,
             10},
            {kIdFullScreen, DialogControlKind::kAutoRadioButton, "フルスクリーン", 107, 27, 58, 10},
            {-1, DialogControlKind::kGroupBox, "全般設定", 12, 8, 172, 66},
        },
    };
    return dialog;
}

std::intptr_t LaunchOptionsDialog(platform::DialogHandle dialog, std::uint32_t message,
                                  platform::WParam wparam, platform::LParam /*lparam*/) {
    if (message == platform::kWmInitDialog) {
        LiveSettings() = ReadSettingsFile();
        SetControls(dialog, LiveSettings());
        return 0;
    }
    if (message != platform::kWmCommand) {
        return 0;
    }
    // The low 16 bits of wparam carry the control id of a command message.
    switch (static_cast<int>(wparam & 0xFFFF)) {
        case kIdLaunch:
            RebuildFromDialog(dialog);
            WriteSettingsFile(LiveSettings());
            platform::EndDialog(dialog, 0);
            break;
        case kIdApply:
            RebuildFromDialog(dialog);
            WriteSettingsFile(LiveSettings());
            break;
        case kIdQuit:
        case platform::kIdCancel:  // Escape and the close box
            platform::EndDialog(dialog, -1);
            break;
        default:
            break;
    }
    return 0;
}

int RunLaunchDialog() {
    const std::intptr_t result =
        platform::DialogBoxIndirect(LaunchDialogTemplate(), nullptr, LaunchOptionsDialog);
    // Any result but 0 becomes -1, including a dialog that could not be shown.
    return result == 0 ? 0 : -1;
}

}  // namespace quorvane
