/*
 * Gives each test a fresh headless host made current and, on request, a window of its own class
 * with a graphics system on it. Teardown goes in reverse, graphics first and host last.
 */
#include "host_fixture.h"

#include "framework/app_window.h"
#include "platform/window.h"

namespace framework::testing {

namespace {
constexpr const char* kTestClass = "framework test window";
}

void HostFixture::SetUp() {
    // Clears the device faults and the quit flag that an earlier test may have left.
    platform::gfx::SetDeviceFaults({});
    host_ = std::make_unique<platform::HeadlessHost>();
    platform::SetCurrentHost(host_.get());
    ClearQuitFlag();
}

void HostFixture::TearDown() {
    // The graphics system goes before its window, and the window before its class.
    graphics_.reset();
    if (window_ != nullptr && platform::IsWindow(window_)) {
        platform::DestroyWindow(window_);
    }
    platform::UnregisterClass(kTestClass);
    platform::gfx::SetDeviceFaults({});
    platform::SetCurrentHost(nullptr);
    host_.reset();
}

void HostFixture::InitGraphics() {
    platform::WindowClass wc;
    wc.procedure = MainWindowProc;
    wc.instance = platform::ProgramInstance();
    wc.class_name = kTestClass;
    ASSERT_TRUE(platform::RegisterClassEx(wc));
    window_ =
        platform::CreateWindowEx(0, kTestClass, "test", platform::kWsCaption | platform::kWsVisible,
                                 0, 0, 646, 512, nullptr, platform::ProgramInstance());
    ASSERT_NE(window_, nullptr);
    graphics_ = std::make_unique<GraphicsSystem>();
    ASSERT_EQ(graphics_->Init(window_, platform::ProgramInstance(), 640, 480), 0);
}

}  // namespace framework::testing
