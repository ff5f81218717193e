// The free functions of clock.h, acting on the current host.
#include "platform/clock.h"
#include "platform/host.h"

namespace platform {

// GetTime and GetTickCount read the same host counter, so they always agree.
std::uint32_t GetTime() {
    return CurrentHost().Milliseconds();
}
std::uint32_t GetTickCount() {
    return CurrentHost().Milliseconds();
}
void Sleep(std::uint32_t milliseconds) {
    CurrentHost().SleepMilliseconds(milliseconds);
}

namespace {
constexpr std::uint32_t kTimerNoError = 0;
constexpr std::uint32_t kTimerNoCanDo = 97;
}  // namespace

// Changes nothing: any period of at least 1 ms succeeds, and only 0 gets kTimerNoCanDo; the same
// holds for TimeEndPeriod.
std::uint32_t TimeBeginPeriod(std::uint32_t period_ms) {
    return period_ms >= 1 ? kTimerNoError : kTimerNoCanDo;
}
std::uint32_t TimeEndPeriod(std::uint32_t period_ms) {
    return period_ms >= 1 ? kTimerNoError : kTimerNoCanDo;
}
std::int64_t CalendarTime() {
    return CurrentHost().CalendarSeconds();
}
LocalTime GetLocalTime() {
    return CurrentHost().LocalNow();
}

}  // namespace platform
