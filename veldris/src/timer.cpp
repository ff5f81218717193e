/*
 * Millisecond intervals from the host clock. Reset stamps all three marks, and Lap returns the lap
 * interval and restarts it. SinceStart and SinceMark only read.
 */
#include "timer.h"

#include "platform/clock.h"

namespace veldris {

int Timer::Destroy() {
    delete this;
    return 0;
}

int Timer::Reset() {
    start_ = platform::GetTime();
    lap_ = platform::GetTime();
    mark_ = platform::GetTime();
    return 0;
}

std::int32_t Timer::Lap() {
    const std::uint32_t now = platform::GetTime();
    // The subtraction is unsigned before the cast, so a clock that wrapped still gives the elapsed
    // count.
    const auto d = static_cast<std::int32_t>(now - lap_);
    lap_ = now;
    return d;
}

int Timer::Mark() {
    mark_ = platform::GetTime();
    return 0;
}

std::int32_t Timer::SinceStart() {
    return static_cast<std::int32_t>(platform::GetTime() - start_);
}

std::int32_t Timer::SinceMark() {
    return static_cast<std::int32_t>(platform::GetTime() - mark_);
}

}  // namespace veldris
