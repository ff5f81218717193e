/*
 * Moves the nine key latches through their states. The key poll turns raw keyboard bits into 0 or
 * 1, and the game thread advances 1 to 2 once it has acted on the press.
 */
#include "key_latch.h"

#include "platform/keys.h"

namespace telvo {

const std::array<int, kLatchCount> kLatchVirtualKeys = {platform::kVkDown,
                                                        platform::kVkUp,
                                                        platform::kVkRight,
                                                        platform::kVkLeft,
                                                        platform::kVkShift,
                                                        'C',
                                                        'X',
                                                        'Z',
                                                        platform::kVkReturn};

bool KeyLatch::Take(LatchKey key) {
    std::int32_t expected = kLatchPressed;
    // A compare-and-swap, so a latch that the poll reset to 0, or one at 3 or 4, is left alone. It
    // returns true only when this call made the 1 -> 2 step.
    return value[key].compare_exchange_strong(expected, kLatchHandled);
}

void KeyLatch::HandleAllPressed() {
    for (int key = 0; key < kLatchCount; ++key) {
        Take(static_cast<LatchKey>(key));
    }
}

void UpdateLatches(KeyLatch& latch, const std::uint8_t* keyboard_state256) {
    for (int key = 0; key < kLatchCount; ++key) {
        // The state array is indexed by virtual-key code, and bit 7 of each entry means down.
        const bool down =
            (keyboard_state256[kLatchVirtualKeys[static_cast<std::size_t>(key)]] & 0x80) != 0;
        auto& v = latch.value[static_cast<std::size_t>(key)];
        if (!down) {
            // Release always wins: any state, including 3 and 4, drops to 0.
            v.store(kLatchUpState);
        } else {
            // A held key only rises from 0, and 2, 3 and 4 stay until the key is seen up. Holding
            // a key therefore yields a single press.
            std::int32_t expected = kLatchUpState;
            v.compare_exchange_strong(expected, kLatchPressed);
        }
    }
}

}  // namespace telvo
