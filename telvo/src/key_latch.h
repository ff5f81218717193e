#pragma once
// The nine key latches shared by the window thread (which writes 0 and 1) and the game thread
// (which writes 2, 3 and 4). One physical press makes exactly one 0 -> 1 transition.
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

namespace telvo {

enum LatchKey {
    kLatchDown,
    kLatchUp,
    kLatchRight,
    kLatchLeft,
    kLatchShift,
    kLatchC,
    kLatchX,
    kLatchZ,
    kLatchEnter,
    kLatchCount
};

inline constexpr std::int32_t kLatchUpState = 0;
inline constexpr std::int32_t kLatchPressed = 1;    // new press, not yet handled
inline constexpr std::int32_t kLatchHandled = 2;    // handled, no new press until seen up
inline constexpr std::int32_t kBombLatchFlash = 3;  // X: a bomb went off, its flash is due
inline constexpr std::int32_t kBombLatchDone = 4;   // X: bomb done or refused until released

// Virtual-key code of each latch, in latch order.
extern const std::array<int, kLatchCount> kLatchVirtualKeys;

struct KeyLatch {
    std::array<std::atomic<std::int32_t>, kLatchCount> value{};

    std::int32_t Get(LatchKey key) const { return value[key].load(); }
    void Set(LatchKey key, std::int32_t v) { value[key].store(v); }
    // The game thread's step after acting on a press: 1 becomes 2.
    bool Take(LatchKey key);
    void HandleAllPressed();  // every latch still at 1 becomes 2
};

// One poll of the keyboard state (bit 7: down): a down key with latch 0 becomes 1, an up key 0.
void UpdateLatches(KeyLatch& latch, const std::uint8_t* keyboard_state256);

// The game thread holds InputBusy while it reads and advances latches; the key poll only
// try-locks it and looks at nothing when it is held.
using InputBusy = std::mutex;

}  // namespace telvo
