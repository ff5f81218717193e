// The millisecond timer on the virtual clock.
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/headless_host.h"
#include "timer.h"

namespace {

TEST(Timer, LapMarkAndSinceStart) {
    platform::HeadlessHost host(0xFFFFFFF0u);  // the clock wraps during the test
    platform::SetCurrentHost(&host);
    auto* timer = new veldris::Timer();
    timer->Reset();
    platform::Sleep(7);
    EXPECT_EQ(timer->Lap(), 7);
    EXPECT_EQ(timer->Lap(), 0);  // twice in the same millisecond
    timer->Mark();
    platform::Sleep(40);
    EXPECT_EQ(timer->SinceMark(), 40);
    EXPECT_EQ(timer->SinceStart(), 47);
    EXPECT_EQ(timer->Lap(), 40);
    timer->Destroy();
    platform::SetCurrentHost(nullptr);
}

}  // namespace
