#pragma once
// Time services: the multimedia millisecond clock (32-bit, wraps after 49.7 days and starts at
// the system's uptime, not at zero), sleep and the timer-period requests, calendar time.
// Subtract two readings as std::uint32_t to get an elapsed time across the wrap.
#include <cstdint>

namespace platform {

std::uint32_t GetTime();       // timeGetTime
std::uint32_t GetTickCount();  // same clock
void Sleep(std::uint32_t milliseconds);
// 0 (no error) for a period of 1 ms or more; 97 (no can do) for 0. The host is always 1 ms
// accurate, so nothing else changes.
std::uint32_t TimeBeginPeriod(std::uint32_t period_ms);
std::uint32_t TimeEndPeriod(std::uint32_t period_ms);

// Seconds since 1970-01-01 UTC, as time(NULL).
std::int64_t CalendarTime();

struct LocalTime {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;
    int day_of_week = 0;  // 0 Sunday
    int hour = 0;
    int minute = 0;
    int second = 0;
    int milliseconds = 0;
};
LocalTime GetLocalTime();

}  // namespace platform
