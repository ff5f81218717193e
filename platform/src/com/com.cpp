/*
 * Counts initializations per thread: the first call on a thread gives kSOk, later ones kSFalse.
 * InjectComInitFailure makes the next `count` calls on any thread return a chosen result instead,
 * and those calls are not counted.
 */
#include "platform/com.h"

#include <atomic>
#include <mutex>

namespace platform {
namespace {

thread_local int t_init_count = 0;
std::mutex g_inject_mutex;
HResult g_inject_result = kSOk;
int g_inject_count = 0;

}  // namespace

HResult CoInitialize() {
    {
        std::lock_guard lock(g_inject_mutex);
        if (g_inject_count > 0) {
            --g_inject_count;
            return g_inject_result;
        }
    }
    return t_init_count++ == 0 ? kSOk : kSFalse;
}

void CoUninitialize() {
    // An unbalanced uninitialize is ignored, so the count never goes below zero.
    if (t_init_count > 0) {
        --t_init_count;
    }
}

int ComInitCount() {
    return t_init_count;
}

void InjectComInitFailure(HResult result, int count) {
    std::lock_guard lock(g_inject_mutex);
    g_inject_result = result;
    g_inject_count = count;
}

}  // namespace platform
