#pragma once
// A headless host made current, with a framework window and, on request, a graphics system.
#include <gtest/gtest.h>

#include <memory>

#include "framework/graphics_system.h"
#include "platform/gfx/device.h"
#include "platform/headless_host.h"

namespace framework::testing {

class HostFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A 640 x 480 window with MainWindowProc and a graphics system on it.
    void InitGraphics();
    platform::gfx::Device* Device() { return graphics_->GetDevice(); }

    std::unique_ptr<platform::HeadlessHost> host_;
    platform::WindowHandle window_ = nullptr;
    std::unique_ptr<GraphicsSystem> graphics_;
};

}  // namespace framework::testing
