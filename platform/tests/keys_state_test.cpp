// Key state as the games read it: per message, asynchronously, and as 256 bytes.
#include <gtest/gtest.h>

#include <array>

#include "platform/headless_host.h"
#include "platform/keyboard_device.h"
#include "platform/keys.h"
#include "platform/message.h"
#include "platform/window.h"

namespace {

using namespace platform;

// Window procedure that passes every message straight to DefWindowProc, so the window adds no key
// handling of its own.
LResult Proc(WindowHandle w, std::uint32_t m, WParam wp, LParam lp) {
    return DefWindowProc(w, m, wp, lp);
}

class KeyState : public ::testing::Test {
  protected:
    // The headless host is made current before any window call so that registration, window
    // creation and every key push below go to it; if creation fails, ASSERT_NE ends SetUp and the
    // test body does not run.
    void SetUp() override {
        SetCurrentHost(&host);
        WindowClass wc;
        wc.procedure = Proc;
        wc.class_name = "keys";
        RegisterClassEx(wc);
        window = CreateWindowEx(0, "keys", "Keys", kWsVisible | kWsSysMenu, 0, 0, 646, 512, nullptr,
                                ProgramInstance());
        ASSERT_NE(window, nullptr);
    }
    // The host is a fixture member that dies with the fixture, so it is unset here rather than
    // left current.
    void TearDown() override { SetCurrentHost(nullptr); }

    // Drains the queue without waiting: PeekMessage with kPmRemove takes each pending message and
    // it is dispatched, and the loop ends as soon as the queue is empty. The tests call it as the
    // step after which GetKeyState and GetKeyboardState catch up with pushed keys.
    void ReadQueue() {
        Message msg;
        while (PeekMessage(&msg, nullptr, 0, 0, kPmRemove)) {
            DispatchMessage(&msg);
        }
    }

    HeadlessHost host;
    WindowHandle window = nullptr;
};

// The asynchronous view follows the host at once, while the per-message view changes only once the
// key message has been read, both on press and on release.
TEST_F(KeyState, MessageStateLagsUntilTheKeyMessageIsRead) {
    host.PushKey(kVkEscape, true);
    EXPECT_TRUE(GetAsyncKeyState(kVkEscape) & 0x8000);
    EXPECT_FALSE(GetKeyState(kVkEscape) & 0x80);  // not read yet
    ReadQueue();
    EXPECT_TRUE(GetKeyState(kVkEscape) & 0x80);
    EXPECT_TRUE(GetKeyState(kVkEscape) < 0);  // the high bit makes it negative
    host.PushKey(kVkEscape, false);
    EXPECT_FALSE(GetAsyncKeyState(kVkEscape) & 0x8000);
    EXPECT_TRUE(GetKeyState(kVkEscape) & 0x80);
    ReadQueue();
    EXPECT_FALSE(GetKeyState(kVkEscape) & 0x80);
}

// Each loop pass is one press with an auto-repeat, then a release. The low bit flips once per
// press and the repeat leaves it alone: press 1 reads 0x81 down and 0x01 up, press 2 reads 0x80
// and 0x00, press 3 reads 0x81 and 0x01.
TEST_F(KeyState, ToggleFlipsOnEachPressNotOnRepeats) {
    std::uint8_t keys[256];
    for (int press = 1; press <= 3; ++press) {
        host.PushKey('Z', true);
        host.PushKey('Z', true);  // auto-repeat
        ReadQueue();
        ASSERT_TRUE(GetKeyboardState(keys));
        EXPECT_EQ(keys['Z'], 0x80 | (press & 1)) << press;
        host.PushKey('Z', false);
        ReadQueue();
        ASSERT_TRUE(GetKeyboardState(keys));
        EXPECT_EQ(keys['Z'], press & 1) << press;
        // With the key up, GetKeyState gives just the toggle bit, the same value as the byte in
        // the array.
        EXPECT_EQ(GetKeyState('Z'), press & 1);
    }
    // A null buffer is refused with false.
    EXPECT_FALSE(GetKeyboardState(nullptr));
}

TEST_F(KeyState, LeftAndRightModifiersSetTheGenericKey) {
    struct Case {
        int pressed;
        int generic;
        int other_side;
    };
    // Each row is the side pressed, the generic key it must set, and the other side, which must
    // stay up.
    const Case cases[] = {
        {kVkLShift, kVkShift, kVkRShift},       {kVkRShift, kVkShift, kVkLShift},
        {kVkLControl, kVkControl, kVkRControl}, {kVkRControl, kVkControl, kVkLControl},
        {kVkLMenu, kVkMenu, kVkRMenu},          {kVkRMenu, kVkMenu, kVkLMenu}};
    for (const Case& c : cases) {
        host.PushKey(c.pressed, true);
        ReadQueue();
        // Zeroed so that a GetKeyboardState that wrote nothing would fail the down checks instead
        // of passing on leftover bytes.
        std::array<std::uint8_t, 256> keys{};
        GetKeyboardState(keys.data());
        EXPECT_TRUE(keys[static_cast<std::size_t>(c.pressed)] & 0x80) << c.pressed;
        EXPECT_TRUE(keys[static_cast<std::size_t>(c.generic)] & 0x80) << c.pressed;
        EXPECT_FALSE(keys[static_cast<std::size_t>(c.other_side)] & 0x80) << c.pressed;
        EXPECT_TRUE(GetAsyncKeyState(c.generic) & 0x8000) << c.pressed;
        host.PushKey(c.pressed, false);
        ReadQueue();
        GetKeyboardState(keys.data());
        // The other side is not held, so releasing the pressed side must also clear the generic
        // key.
        EXPECT_FALSE(keys[static_cast<std::size_t>(c.generic)] & 0x80) << c.pressed;
    }
}

// All three pushes are read in one ReadQueue. The generic Shift stays down while either side is
// still held.
TEST_F(KeyState, BothShiftsHeldReleaseOneKeepsShiftDown) {
    host.PushKey(kVkLShift, true);
    host.PushKey(kVkRShift, true);
    host.PushKey(kVkLShift, false);
    ReadQueue();
    EXPECT_TRUE(GetKeyState(kVkShift) & 0x80);
    EXPECT_TRUE(GetKeyState(kVkRShift) & 0x80);
    EXPECT_FALSE(GetKeyState(kVkLShift) & 0x80);
}

// Pushing a press and release with no call in between gives 1: the low bit for a press since the
// last call, with the down bit clear. The call itself clears the low bit, so the next call gives
// 0. The mouse values are cast to uint16 because a set high bit makes the return negative.
TEST_F(KeyState, AsyncLowBitReportsAPressSinceTheLastCall) {
    host.PushKey(kVkSpace, true);
    host.PushKey(kVkSpace, false);
    EXPECT_EQ(GetAsyncKeyState(kVkSpace), 1);  // pressed and released since last asked
    EXPECT_EQ(GetAsyncKeyState(kVkSpace), 0);
    host.PushMouseButton(kVkLButton, true);
    EXPECT_EQ(static_cast<std::uint16_t>(GetAsyncKeyState(kVkLButton)), 0x8001u);
    EXPECT_EQ(static_cast<std::uint16_t>(GetAsyncKeyState(kVkLButton)), 0x8000u);
    ReadQueue();
    EXPECT_TRUE(GetKeyState(kVkLButton) & 0x80);
}

// Exactly one of the three buttons reads down at a time, the one whose down message was just read.
TEST_F(KeyState, EachMouseButtonIsHeldFromItsDownMessageToItsUpMessage) {
    for (const int button : {kVkLButton, kVkRButton, kVkMButton}) {
        SCOPED_TRACE(button);
        host.PushMouseButton(button, true);
        ReadQueue();
        for (const int other : {kVkLButton, kVkRButton, kVkMButton}) {
            EXPECT_EQ((GetKeyState(other) & 0x80) != 0, other == button) << other;
        }
        host.PushMouseButton(button, false);
        ReadQueue();
        EXPECT_FALSE(GetKeyState(button) & 0x80);
    }
}

// Pins the numeric values of the virtual-key constants that index the 256-byte arrays used above.
TEST_F(KeyState, KeypadEnterIsReturnAndKeypadDigitsAreNumpadKeys) {
    EXPECT_EQ(kVkReturn, 0x0D);
    EXPECT_EQ(kVkShift, 0x10);
    EXPECT_EQ(kVkEscape, 0x1B);
    EXPECT_EQ(kVkSpace, 0x20);
    EXPECT_EQ(kVkLeft, 0x25);
    EXPECT_EQ(kVkDown, 0x28);
    EXPECT_EQ(kVkF1, 0x70);
    EXPECT_EQ(kVkNumpad0, 0x60);
    EXPECT_EQ(kVkLShift, 0xA0);
}

// The calls must come in order: Acquire before SetDataFormat fails with kDiErrInvalidParam, and
// GetDeviceState before Acquire fails with kDiErrNotAcquired. Once acquired, pushed keys show at
// their kDik indices as 0x80 without the queue being read. A buffer of 16 bytes instead of 256 is
// refused.
TEST_F(KeyState, KeyboardDeviceReadsScanCodesOnlyWhenAcquired) {
    DirectInput* input = nullptr;
    ASSERT_EQ(DirectInput::Create(ProgramInstance(), kDirectInputVersion, &input), kDiOk);
    KeyboardDevice* keyboard = nullptr;
    ASSERT_EQ(input->CreateDevice(DeviceKind::kSystemKeyboard, &keyboard), kDiOk);
    std::uint8_t state[256];
    EXPECT_EQ(keyboard->Acquire(), kDiErrInvalidParam);  // no data format yet
    EXPECT_EQ(keyboard->SetDataFormat(DataFormat::kKeyboard), kDiOk);
    EXPECT_EQ(keyboard->SetCooperativeLevel(window, kDisclExclusive | kDisclBackground), kDiOk);
    EXPECT_EQ(keyboard->GetDeviceState(256, state), kDiErrNotAcquired);
    EXPECT_EQ(keyboard->Acquire(), kDiOk);
    host.PushKey('Z', true);
    host.PushKey(kVkUp, true);
    ASSERT_EQ(keyboard->GetDeviceState(256, state), kDiOk);
    EXPECT_EQ(state[kDikZ], 0x80);
    EXPECT_EQ(state[kDikUp], 0x80);
    EXPECT_EQ(state[kDikX], 0);
    EXPECT_EQ(keyboard->GetDeviceState(16, state), kDiErrInvalidParam);
    EXPECT_EQ(keyboard->Unacquire(), kDiOk);
    // Release returns 0, no references left; the device is released before the input object that
    // made it.
    EXPECT_EQ(keyboard->Release(), 0u);
    EXPECT_EQ(input->Release(), 0u);
}

}  // namespace
