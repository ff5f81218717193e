// The launch dialog on the headless host, operated by scripted keys and clicks only.
#include <gtest/gtest.h>

#include <string>

#include "launch_dialog.h"
#include "launch_settings.h"
#include "platform/dialog.h"
#include "platform/headless_host.h"
#include "platform/host.h"
#include "platform/keys.h"
#include "platform/text/draw.h"
#include "platform/text/font.h"
#include "settings_file.h"
#include "temp_dir.h"

namespace quorvane {
namespace {

using platform::HeadlessHost;

// Each test runs in its own temp dir, which is made the startup directory so custom.ini is read
// and written there. The headless host is installed so the dialog takes its input from the
// scripted queue.
class LaunchDialog : public testing::InTempDir {
  public:
    void SetUp() override {
        InTempDir::SetUp();
        // Points the settings file at the temp dir, so the custom.ini the dialog writes is the one
        // ReadFile and WriteFile see in these tests.
        SetStartupDirectory(Dir().string());
        // TearDown clears the host before InTempDir::TearDown, because host is a fixture member
        // that is destroyed along with the fixture.
        platform::SetCurrentHost(&host);
    }
    void TearDown() override {
        platform::SetCurrentHost(nullptr);
        InTempDir::TearDown();
    }
    // Input for the dialog, which reads it once it shows.
    std::uint32_t Later() const { return host.Time() + 10; }
    // A full keystroke is a press and then a release with the same timestamp. Every push happens
    // before RunLaunchDialog, so the dialog replays the queue in push order.
    void Key(int vk) {
        host.PushKey(vk, true, Later());
        host.PushKey(vk, false, Later());
    }
    // The centre of a control in the dialog's picture.
    static platform::Point Centre(int id) {
        // Finds the control's index in the template and reads the same index in layout.controls,
        // relying on LayoutDialog giving one rectangle per template control in template order.
        const platform::DialogTemplate& t = LaunchDialogTemplate();
        const platform::DialogLayout layout = platform::LayoutDialog(t);
        for (std::size_t i = 0; i < t.controls.size(); ++i) {
            if (t.controls[i].id == id) {
                const platform::Rect& r = layout.controls[i];
                // Integer halves, so left 10, right 31 gives x 20.
                return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
            }
        }
        // An unknown id fails the test but still returns a default point, so callers go on and
        // click somewhere.
        ADD_FAILURE() << "no control " << id;
        return {};
    }
    // The pointer moves first, so both the press and the release land on p. A button acts only
    // when both happen over it, as the press-and-release-elsewhere case shows.
    void Click(platform::Point p) {
        host.PushMouseMove(p.x, p.y, Later());
        host.PushMouseButton(platform::kVkLButton, true, Later());
        host.PushMouseButton(platform::kVkLButton, false, Later());
    }
    HeadlessHost host;
};

// With no custom.ini, Enter presses the default button. The dialog returns 0 and writes only a
// [dialog] section with LOG and WINDOWMODE on CRLF lines. The live settings are rebuilt from the
// dialog's controls, not from the file defaults, so fields without a control come out 0 or empty.
TEST_F(LaunchDialog, LaunchWithoutCustomIniWritesExactlyLogAndWindowMode) {
    Key(platform::kVkReturn);  // the default button, "起動"
    EXPECT_EQ(RunLaunchDialog(), 0);
    EXPECT_EQ(ReadFile("custom.ini"), "[dialog]\r\nLOG=0\r\nWINDOWMODE=0\r\n");
    EXPECT_EQ(LiveSettings().LOG, 0);
    EXPECT_EQ(LiveSettings().WINDOWMODE, 0);
    EXPECT_EQ(LiveSettings().USE_JOYPAD, 0);  // rebuilt from the dialog: no control, so 0
    EXPECT_STREQ(LiveSettings().NAME, "");
}

// Focus starts on 起動, and each Tab moves one step: 終了, 適用, the check box, then the radio group.
// Space toggles the check box. Right moves within the radio group and checks the button it
// reaches.
TEST_F(LaunchDialog, KeyboardAloneTurnsOnTheLogAndFullScreen) {
    Key(platform::kVkTab);     // 終了
    Key(platform::kVkTab);     // 適用
    Key(platform::kVkTab);     // ログを保存
    Key(platform::kVkSpace);   // checked
    Key(platform::kVkTab);     // the radio group, at ウィンドウモード
    Key(platform::kVkRight);   // フルスクリーン, checked by moving there
    Key(platform::kVkReturn);  // not a push button: the default one
    EXPECT_EQ(RunLaunchDialog(), 0);
    EXPECT_EQ(ReadFile("custom.ini"), "[dialog]\r\nLOG=1\r\nWINDOWMODE=1\r\n");
    EXPECT_EQ(LiveSettings().LOG, 1);
    EXPECT_EQ(LiveSettings().WINDOWMODE, 1);
}

// Holding Shift across three Tabs walks the order backwards to 適用. Enter on 適用 saves the file but
// keeps the dialog open. Space on 終了 then quits with -1, and the applied file remains.
TEST_F(LaunchDialog, ShiftTabGoesBackAndEnterPressesTheFocusedButton) {
    host.PushKey(platform::kVkShift, true, Later());
    Key(platform::kVkTab);  // from 起動 back to the radio group
    Key(platform::kVkTab);  // ログを保存
    Key(platform::kVkTab);  // 適用
    host.PushKey(platform::kVkShift, false, Later());
    Key(platform::kVkReturn);  // 適用: written, still open
    Key(platform::kVkTab);     // ログを保存
    Key(platform::kVkTab);     // radio
    Key(platform::kVkTab);     // 起動
    Key(platform::kVkTab);     // 終了
    Key(platform::kVkSpace);
    EXPECT_EQ(RunLaunchDialog(), -1);
    EXPECT_EQ(ReadFile("custom.ini"), "[dialog]\r\nLOG=0\r\nWINDOWMODE=0\r\n");
}

// The dialog opens with the file's values, so WINDOWMODE stays 1. The comment line and the NAME
// line survive the save, and the new LOG key is appended after the existing keys.
TEST_F(LaunchDialog, ApplyThenQuitUpdatesTheFileButDoesNotLaunch) {
    WriteFile("custom.ini", "; mine\r\n[dialog]\r\nNAME=keep\r\nWINDOWMODE=1\r\n");
    WriteFile("custom.ini", "; mine\r\n[dialog]\r\nNAME=keep\r\nWINDOWMODE=1\r\n");
    Click(Centre(kIdSaveLog));
    Click(Centre(kIdApply));
    Click(Centre(kIdQuit));
    EXPECT_EQ(RunLaunchDialog(), -1);
    EXPECT_EQ(ReadFile("custom.ini"),
              "; mine\r\n[dialog]\r\nNAME=keep\r\nWINDOWMODE=1\r\nLOG=1\r\n");
}

// Every quit path returns -1 and creates no custom.ini. PendingInput must be 0 afterwards because
// all cases share one host, so leftover input would leak into the next case.
TEST_F(LaunchDialog, EscapeTheCloseBoxAndNoInputQuit) {
    struct Case {
        const char* name;
        void (*script)(LaunchDialog&);
    };
    const Case cases[] = {
        {"escape", [](LaunchDialog& t) { t.host.PushKey(platform::kVkEscape, true, t.Later()); }},
        {"close box",
         [](LaunchDialog& t) {
             // The close box is found from the layout, the same way Centre finds a control.
             const platform::Rect box = platform::LayoutDialog(LaunchDialogTemplate()).close_box;
             t.Click({(box.left + box.right) / 2, (box.top + box.bottom) / 2});
         }},
        {"window manager close", [](LaunchDialog& t) { t.host.PushClose(t.Later()); }},
        {"no input", [](LaunchDialog&) {}},
        {"press on a button, release elsewhere",
         [](LaunchDialog& t) {
             // The press starts on 起動 but the release lands at (5, 5), so no click happens. The
             // emptied queue then quits the dialog like the no-input case.
             t.host.PushMouseMove(t.Centre(kIdLaunch).x, t.Centre(kIdLaunch).y, t.Later());
             t.host.PushMouseButton(platform::kVkLButton, true, t.Later());
             t.host.PushMouseMove(5, 5, t.Later());
             t.host.PushMouseButton(platform::kVkLButton, false, t.Later());
         }},
    };
    for (const Case& c : cases) {
        c.script(*this);
        EXPECT_EQ(RunLaunchDialog(), -1) << c.name;
        EXPECT_FALSE(std::filesystem::exists("custom.ini")) << c.name;
        EXPECT_EQ(host.PendingInput(), 0u) << c.name;
    }
}

// The file checks the log box and selects full screen. With no input the dialog shows and quits,
// and the host keeps the last frame it drew.
TEST_F(LaunchDialog, PictureShowsTheCheckMarkAndRadioDot) {
    WriteFile("custom.ini", "[dialog]\r\nLOG=1\r\nWINDOWMODE=1\r\n");
    RunLaunchDialog();
    const HeadlessHost::CapturedFrame frame = host.LastFrame();
    EXPECT_EQ(frame.window, nullptr);
    // Dark pixels inside the 13-pixel box or circle at the left end of a control.
    auto marked = [&](int id) {
        const platform::Point c = Centre(id);
        const platform::DialogTemplate& t = LaunchDialogTemplate();
        const platform::DialogLayout layout = platform::LayoutDialog(t);
        int left = 0;
        for (std::size_t i = 0; i < t.controls.size(); ++i) {
            if (t.controls[i].id == id) {
                left = layout.controls[i].left;
            }
        }
        int dark = 0;
        // Samples a 7×7 square: x from left+3 to left+9, y within 3 of the centre row. A pixel
        // counts as dark when its low byte is below 0x80. More than 6 dark pixels out of 49 counts
        // as a mark, and the unselected radio button must show none.
        for (int y = c.y - 3; y <= c.y + 3; ++y) {
            for (int x = left + 3; x <= left + 9; ++x) {
                dark += (frame.Pixel(x, y) & 0xFF) < 0x80;
            }
        }
        return dark;
    };
    EXPECT_GT(marked(kIdSaveLog), 6);
    EXPECT_GT(marked(kIdFullScreen), 6);
    EXPECT_EQ(marked(kIdWindowMode), 0);
    // The frame is also kept as a PNG in gtest's temp dir, so it can be looked at by eye.
    ASSERT_TRUE(host.SaveLastFramePng(::testing::TempDir() + "launch_dialog.png"));
    EXPECT_EQ(LiveSettings().WINDOWMODE, 1);  // read back on opening, dialog quit by no input
}

// Opens the template's face at the pixel height derived from its point size. Each label must fit
// its control's rectangle in both width and height.
TEST(LaunchDialogLayout, EveryLabelReadsWholeInTheInstalledFace) {
    const platform::DialogTemplate& t = LaunchDialogTemplate();
    const platform::DialogLayout layout = platform::LayoutDialog(t);
    const platform::text::Font font =
        platform::text::Font::Open({t.face, platform::text::HeightFromPoints(t.point_size)});
    ASSERT_TRUE(font.IsValid());
    for (std::size_t i = 0; i < t.controls.size(); ++i) {
        const platform::DialogControl& c = t.controls[i];
        const platform::Rect& r = layout.controls[i];
        const bool boxed = c.kind == platform::DialogControlKind::kAutoCheckBox ||
                           c.kind == platform::DialogControlKind::kAutoRadioButton;
        // Check boxes and radio buttons lose 17 px to their box or circle, other controls 4 px.
        // For example, a check box 120 px wide leaves 103 px for its text.
        const int room = r.right - r.left - (boxed ? 17 : 4);
        const platform::text::Size text = platform::text::MeasureText(font, c.text);
        EXPECT_LE(text.width, room) << c.text << " in " << font.FamilyName();
        EXPECT_LE(text.height, r.bottom - r.top + 2) << c.text;
    }
    EXPECT_GT(layout.width, 199);  // at least a pixel per dialog unit
}

}  // namespace
}  // namespace quorvane
