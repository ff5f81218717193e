#pragma once
// Broken-down calendar time as the hosts report it.
#include <ctime>

#include "platform/clock.h"

namespace platform::host {

inline LocalTime ToLocalTime(const std::tm& tm, int milliseconds) {
    LocalTime out;
    out.year = tm.tm_year + 1900;
    out.month = tm.tm_mon + 1;
    out.day = tm.tm_mday;
    out.day_of_week = tm.tm_wday;
    out.hour = tm.tm_hour;
    out.minute = tm.tm_min;
    out.second = tm.tm_sec;
    out.milliseconds = milliseconds;
    return out;
}

}  // namespace platform::host
