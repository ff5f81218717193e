// Modal dialogs on the headless host: what reaches the procedure and how the dialog ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/headless_host.h"
#include "platform/host.h"
#include "platform/keys.h"
#include "platform/message_box.h"
#include "platform/text/draw.h"
#include "platform/text/font.h"

namespace {

using platform::DialogControlKind;

std::vector<std::string> g_seen;
std::intptr_t g_end_on = -1;  // command id that ends the dialog with it; -1 none

std::intptr_t Recorder(platform::DialogHandle dialog, std::uint32_t message,
                       platform::WParam wparam, platform::LParam lparam) {
    if (message == platform::kWmInitDialog) {
        g_seen.push_back("init " + std::to_string(lparam));
    } else if (message == platform::kWmCommand) {
        const int id = static_cast<int>(wparam & 0xFFFF);
        g_seen.push_back("command " + std::to_string(id) + " check " +
                         std::to_string(platform::IsDlgButtonChecked(dialog, 11)));
        if (id == g_end_on) {
            platform::EndDialog(dialog, 100 + id);
        }
    }
    return 0;
}

std::intptr_t EndsAtOnce(platform::DialogHandle dialog, std::uint32_t message, platform::WParam,
                         platform::LParam) {
    if (message == platform::kWmInitDialog) {
        platform::EndDialog(dialog, 7);
    }
    return 0;
}

// Two plain buttons (no default), a check box, a group box.
const platform::DialogTemplate& Template() {
    static const platform::DialogTemplate t{
        "テスト",
        "ＭＳ Ｐゴシック",
        9,
        0,
        0,
        120,
        60,
        {{1, DialogControlKind::kPushButton, "OK", 10, 40, 40, 14},
         {2, DialogControlKind::kPushButton, "Cancel", 60, 40, 40, 14},
         {11, DialogControlKind::kAutoCheckBox, "Check", 10, 10, 60, 10},
         {-1, DialogControlKind::kGroupBox, "Group", 4, 2, 110, 30}}};
    return t;
}

class Dialog : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::SetCurrentHost(&host);
        g_seen.clear();
        g_end_on = -1;
    }
    void TearDown() override { platform::SetCurrentHost(nullptr); }
    void Key(int vk) {
        host.PushKey(vk, true, host.Time() + 5);
        host.PushKey(vk, false, host.Time() + 5);
    }
    platform::HeadlessHost host;
};

TEST_F(Dialog, CommandsReachTheProcedureInOrder) {
    g_end_on = 1;
    Key(platform::kVkTab);     // Cancel
    Key(platform::kVkTab);     // the check box (the group box takes no focus)
    Key(platform::kVkSpace);   // checked: the command sees it checked
    Key(platform::kVkReturn);  // no default button: IDOK
    EXPECT_EQ(platform::DialogBoxIndirect(Template(), nullptr, Recorder, 42), 101);
    EXPECT_EQ(g_seen,
              (std::vector<std::string>{"init 42", "command 11 check 1", "command 1 check 1"}));
}

TEST_F(Dialog, EndingAndRefusing) {
    EXPECT_EQ(platform::DialogBoxIndirect(Template(), nullptr, EndsAtOnce), 7);
    EXPECT_EQ(platform::DialogBoxIndirect(Template(), nullptr, nullptr), -1);
    // A procedure that ignores the close box still ends when the input runs out.
    EXPECT_EQ(platform::DialogBoxIndirect(Template(), nullptr, Recorder), platform::kIdCancel);
    EXPECT_EQ(g_seen.back(), "command 2 check 0");
    EXPECT_EQ(platform::CheckDlgButton(nullptr, 11, platform::kBstChecked), false);
    EXPECT_EQ(platform::IsDlgButtonChecked(nullptr, 11), platform::kBstUnchecked);
}

TEST_F(Dialog, LayoutFollowsTheFontsBaseUnits) {
    // Windows' base units: average width of A-Z a-z rounded up to half, and the cell height.
    const platform::text::Font font =
        platform::text::Font::Open({"ＭＳ Ｐゴシック", platform::text::HeightFromPoints(9)});
    const int letters =
        platform::text::MeasureText(font, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")
            .width;
    const int bx = (letters / 26 + 1) / 2;
    const int by = font.Metrics().height;
    auto px = [&](int units) { return (units * bx + 2) / 4; };
    auto py = [&](int units) { return (units * by + 4) / 8; };
    const platform::DialogLayout layout = platform::LayoutDialog(Template());
    ASSERT_EQ(layout.controls.size(), 4u);
    const platform::Rect& ok = layout.controls[0];
    const platform::Rect& check = layout.controls[2];
    EXPECT_EQ(ok.right - ok.left, px(40));
    EXPECT_EQ(ok.bottom - ok.top, py(14));
    EXPECT_EQ(ok.left - check.left, px(10) - px(10));
    EXPECT_EQ(ok.top - check.top, py(40) - py(10));
    EXPECT_EQ(layout.width - 2, px(120));
    EXPECT_GE(layout.height - 2, py(60) + 20);  // client area and a caption above it
    EXPECT_EQ(layout.close_box.right, layout.width - 1);
}

}  // namespace
