// The millisecond clock: virtual time, its 32-bit wrap, timers across the wrap.
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/headless_host.h"
#include "platform/message.h"
#include "platform/window.h"

namespace {

using namespace platform;

// Every message goes to the default procedure; the timer test only needs a registered class to
// create a window that owns the timer.
LResult Proc(WindowHandle w, std::uint32_t m, WParam wp, LParam lp) {
    return DefWindowProc(w, m, wp, lp);
}

TEST(ClockWrap, StartsAtUptimeNotZeroAndSleepAdvancesAtOnce) {
    HeadlessHost host;
    SetCurrentHost(&host);
    const std::uint32_t start = GetTime();
    EXPECT_NE(start, 0u);
    // GetTime, taken before and after, differs by exactly the slept amount.
    Sleep(180'000);  // a whole round, no real waiting
    EXPECT_EQ(GetTime() - start, 180'000u);
    EXPECT_EQ(GetTickCount(), GetTime());
    EXPECT_EQ(TimeBeginPeriod(1), 0u);
    EXPECT_EQ(TimeEndPeriod(1), 0u);
    // A period of zero is refused with a nonzero result, while a period of 1 returns 0 for both
    // begin and end.
    EXPECT_NE(TimeBeginPeriod(0), 0u);
    SetCurrentHost(nullptr);
}

TEST(ClockWrap, UnsignedDifferenceHoldsAcrossTheWrap) {
    HeadlessHost host;
    SetCurrentHost(&host);
    // The clock starts 16 ms before the wrap, so 40 ms later it reads 40 - 16 = 24, which is 0x18,
    // and the unsigned difference 0x18 - 0xFFFFFFF0 is still 40 modulo 2^32.
    host.SetTime(0xFFFFFFF0u);
    const std::uint32_t before = GetTime();
    Sleep(40);
    const std::uint32_t after = GetTime();
    EXPECT_LT(after, before);  // wrapped
    EXPECT_EQ(after, 0x18u);
    EXPECT_EQ(after - before, 40u);
    SetCurrentHost(nullptr);
}

TEST(ClockWrap, TimerSetBeforeTheWrapFiresAfterIt) {
    // The host starts 11 ms before the 32-bit wrap, so the first 25 ms tick already lands past
    // zero.
    HeadlessHost host(0xFFFFFFFFu - 10);
    SetCurrentHost(&host);
    WindowClass wc;
    wc.procedure = Proc;
    wc.class_name = "clock";
    RegisterClassEx(wc);
    WindowHandle w = CreateWindowEx(0, "clock", "c", kWsPopup, 0, 0, 640, 480, nullptr, nullptr);
    SetTimer(w, 1, 25);
    const std::uint32_t set_at = GetTime();
    Message msg;
    std::vector<std::uint32_t> gaps;
    std::uint32_t last = set_at;
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(GetMessage(&msg, nullptr, 0, 0), 1);
        ASSERT_EQ(msg.message, kWmTimer);
        // Unsigned subtraction from the previous tick's time keeps each gap at 25 even when the
        // tick falls after the wrap.
        gaps.push_back(msg.time - last);
        last = msg.time;
    }
    EXPECT_EQ(gaps, (std::vector<std::uint32_t>{25, 25, 25, 25}));
    // Four ticks take at least 100 ms from a start 11 ms before the wrap, so the clock now reads a
    // small value below set_at.
    EXPECT_LT(GetTime(), set_at);  // the clock wrapped on the way
    SetCurrentHost(nullptr);
}

TEST(ClockWrap, CalendarTimeFollowsTheVirtualClock) {
    HeadlessHost host;
    SetCurrentHost(&host);
    host.SetCalendarTime(1'800'000'000);  // 2027-01-15 08:00:00 UTC
    EXPECT_EQ(CalendarTime(), 1'800'000'000);
    Sleep(2'500);
    // 2500 ms of virtual time counts as 2 whole calendar seconds; the half second is dropped.
    EXPECT_EQ(CalendarTime(), 1'800'000'002);
    const LocalTime t = GetLocalTime();
    EXPECT_EQ(t.year, 2027);
    EXPECT_EQ(t.month, 1);
    EXPECT_EQ(t.day, 15);
    EXPECT_EQ(t.hour, 8);
    EXPECT_EQ(t.second, 2);
    SetCurrentHost(nullptr);
}

TEST(ClockWrap, LockstepInterleavesTwoSleepingThreadsByVirtualTime) {
    HeadlessHost host;
    SetCurrentHost(&host);
    host.SetLockstep(true);
    const std::uint32_t start = GetTime();
    std::vector<std::pair<char, std::uint32_t>> log;
    std::mutex log_mutex;
    auto run = [&](char who, std::uint32_t step, int count) {
        for (int i = 0; i < count; ++i) {
            Sleep(step);
            std::lock_guard lock(log_mutex);
            log.emplace_back(who, GetTime() - start);
        }
    };
    // Fast wakes six times in 10 ms steps and slow twice in 33 ms steps, which gives the eight log
    // entries checked below.
    std::thread fast(run, 'f', 10, 6);
    std::thread slow(run, 's', 33, 2);
    fast.join();
    slow.join();
    // Wake-ups come in virtual-time order, and each thread sleeps exactly its own step
    // (without lockstep the other thread's sleeps would add to it).
    ASSERT_EQ(log.size(), 8u);
    std::map<char, std::vector<std::uint32_t>> times;
    for (std::size_t i = 0; i < log.size(); ++i) {
        if (i > 0) {
            EXPECT_LE(log[i - 1].second, log[i].second);
        }
        times[log[i].first].push_back(log[i].second);
    }
    for (const auto& [who, list] : times) {
        for (std::size_t i = 1; i < list.size(); ++i) {
            // Consecutive entries of one thread must be exactly its own step apart.
            EXPECT_EQ(list[i] - list[i - 1], who == 'f' ? 10u : 33u) << who;
        }
    }
    SetCurrentHost(nullptr);
}

}  // namespace
