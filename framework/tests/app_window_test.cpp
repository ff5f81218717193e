// The window wrapper and the window procedure's quit flag.
#include "framework/app_window.h"

#include <gtest/gtest.h>

#include "host_fixture.h"

namespace framework {
namespace {

class FrameworkAppWindow : public testing::HostFixture {};

TEST_F(FrameworkAppWindow, CreatesAFixedSizeCaptionWindowAndQuitsWhenDestroyed) {
    AppWindow window;
    EXPECT_EQ(window.GetWindowHandle(), nullptr);
    EXPECT_EQ(window.RunMessageLoop(), 1);  // no window yet

    const platform::WindowHandle handle = window.Create(
        10, 20, 646, 512, platform::ProgramInstance(), kWindowClassName, "Tirowan", MainWindowProc);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(window.GetWindowHandle(), handle);
    EXPECT_EQ(static_cast<std::uint32_t>(platform::GetWindowLong(handle, platform::kGwlStyle)) &
                  ~platform::kWsVisible,
              platform::kWsCaption | platform::kWsSysMenu | platform::kWsMinimizeBox);
    EXPECT_TRUE(host_->WindowState(handle).visible);
    platform::Rect client;
    platform::GetClientRect(handle, &client);
    EXPECT_EQ(client.right - client.left, 640);
    EXPECT_EQ(client.bottom - client.top, 480);

    // A second window of the same class cannot be made: registration fails.
    AppWindow second;
    EXPECT_EQ(second.Create(0, 0, 646, 512, platform::ProgramInstance(), kWindowClassName, "x",
                            MainWindowProc),
              nullptr);

    EXPECT_EQ(window.IsQuitRequested(), 0);
    platform::SendMessage(handle, platform::kWmClose, 0, 0);
    EXPECT_FALSE(platform::IsWindow(handle));
    EXPECT_EQ(window.IsQuitRequested(), 1);
    EXPECT_TRUE(IsQuitFlagSet());
    EXPECT_EQ(window.RunMessageLoop(), 0);  // the quit message posted by WM_DESTROY
}

}  // namespace
}  // namespace framework
