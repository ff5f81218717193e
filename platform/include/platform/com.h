#pragma once
// The component library's per-thread initialisation, with the published results. Nothing here
// needs it; it is kept so that callers can test and report it as they would on Windows.
#include <cstdint>

namespace platform {

using HResult = std::int32_t;
inline constexpr HResult kSOk = 0;
inline constexpr HResult kSFalse = 1;  // already initialised on this thread
inline constexpr HResult kEOutOfMemory = static_cast<HResult>(0x8007000Eu);
inline constexpr HResult kEFail = static_cast<HResult>(0x80004005u);
inline constexpr HResult kEInvalidArg = static_cast<HResult>(0x80070057u);
inline constexpr bool Succeeded(HResult hr) {
    return hr >= 0;
}
inline constexpr bool Failed(HResult hr) {
    return hr < 0;
}

// kSOk the first time on a thread, kSFalse after that (each success needs an uninitialise).
HResult CoInitialize();
// Balances one successful CoInitialize of this thread; extra calls do nothing.
void CoUninitialize();
// How many successful initialisations of this thread are not yet balanced.
int ComInitCount();

// Test hook: the next `count` CoInitialize calls (any thread) fail with `result`.
void InjectComInitFailure(HResult result, int count = 1);

}  // namespace platform
