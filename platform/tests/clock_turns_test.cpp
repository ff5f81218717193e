// Threads run in turn on the headless host's lockstep clock: a started thread runs at once, and
// wake-ups at the same virtual time go in the order the threads first took part.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/headless_host.h"
#include "platform/thread.h"

namespace {

using namespace platform;

// Creator: joins the clock, starts the other thread, then six 5 ms sleeps; the started thread:
// three 10 ms sleeps. Every entry is "who@ms since the start".
std::vector<std::string> RunTwoThreads(bool in_turn) {
    HeadlessHost host;
    SetCurrentHost(&host);
    host.SetLockstep(true, in_turn);
    Sleep(1);
    const std::uint32_t start = GetTime();
    std::vector<std::string> log;
    const auto note = [&](char who) {
        log.push_back(who + std::string("@") + std::to_string(GetTime() - start));
    };
    std::thread other = StartThread([&] {
        note('b');
        for (int i = 0; i < 3; ++i) {
            Sleep(10);
            note('b');
        }
    });
    note('a');
    for (int i = 0; i < 6; ++i) {
        Sleep(5);
        note('a');
    }
    Sleep(100);  // the other thread ends meanwhile; joining it takes no turn
    other.join();
    SetCurrentHost(nullptr);
    return log;
}

TEST(ClockTurns, StartedThreadGoesFirstAndEqualWakeUpsKeepJoiningOrder) {
    const std::vector<std::string> want = {"b@0",  "a@0",  "a@5",  "a@10", "b@10", "a@15",
                                           "a@20", "b@20", "a@25", "a@30", "b@30"};
    for (int rerun = 0; rerun < 20; ++rerun) {
        EXPECT_EQ(RunTwoThreads(true), want) << "rerun " << rerun;
    }
}

TEST(ClockTurns, StartThreadIsAPlainThreadOutsideTurns) {
    HeadlessHost host;
    SetCurrentHost(&host);
    bool ran = false;
    std::thread thread = StartThread([&] { ran = true; });
    thread.join();
    EXPECT_TRUE(ran);
    SetCurrentHost(nullptr);
}

}  // namespace
