/*
 * Maps virtual-key codes to characters and to scan codes by fixed US-layout rules, with no system
 * calls. CharacterOf takes shift and control from the high bit of their key-state bytes and caps
 * lock from the low toggle bit. It then tries letters, the digit row, numpad digits and a
 * punctuation table, in that order. ScanCodeOf uses a letter table, ranges for the digits and the
 * first ten function keys, and a switch for the rest.
 */
#include "host/key_translation.h"

#include "platform/keys.h"

namespace platform::host {

std::uint32_t CharacterOf(int vk, const std::array<std::uint8_t, 256>& keys) {
    const bool shift = (keys[kVkShift] & 0x80) != 0;
    const bool control = (keys[kVkControl] & 0x80) != 0;
    const bool caps = (keys[kVkCapital] & 0x01) != 0;
    // A letter returns vk itself for uppercase and vk + 0x20 for lowercase, so letter key codes
    // double as uppercase ASCII.
    if (vk >= kVkA && vk <= kVkA + 25) {
        // With control held, a letter gives its control code: A gives 1, C gives 3, Z gives 26.
        if (control) {
            return static_cast<std::uint32_t>(vk - kVkA + 1);
        }
        // Shift and caps lock cancel each other: shift with caps off gives uppercase, and shift
        // with caps on gives lowercase.
        return static_cast<std::uint32_t>((shift != caps) ? vk : vk + 0x20);
    }
    // Control with any non-letter key gives no character, including space, return and the digits.
    if (control) {
        return 0;
    }
    if (vk >= kVk0 && vk <= kVk0 + 9) {
        // Indexed by digit: shift with 2 gives '@', and shift with 0 gives ')'.
        static constexpr char kShifted[] = ")!@#$%^&*(";
        return shift ? static_cast<std::uint32_t>(kShifted[vk - kVk0])
                     : static_cast<std::uint32_t>(vk);
    }
    if (vk >= kVkNumpad0 && vk <= kVkNumpad0 + 9) {
        // Numpad digits ignore shift: numpad 7 gives '7' either way.
        return static_cast<std::uint32_t>('0' + (vk - kVkNumpad0));
    }
    struct Pair {
        int vk;
        char plain;
        char shifted;
    };
    // The keys with no range: whitespace and control keys give the same code with or without
    // shift, and the remaining codes give US punctuation pairs, e.g. 0xBC gives ',' or '<' with
    // shift.
    static constexpr Pair kTable[] = {
        {kVkSpace, ' ', ' '},  {kVkReturn, '\r', '\r'}, {kVkEscape, 0x1B, 0x1B},
        {kVkBack, 0x08, 0x08}, {kVkTab, '\t', '\t'},    {kVkMultiply, '*', '*'},
        {kVkAdd, '+', '+'},    {kVkSubtract, '-', '-'}, {kVkDecimal, '.', '.'},
        {kVkDivide, '/', '/'}, {0xBA, ';', ':'},        {0xBB, '=', '+'},
        {0xBC, ',', '<'},      {0xBD, '-', '_'},        {0xBE, '.', '>'},
        {0xBF, '/', '?'},      {0xC0, '`', '~'},        {0xDB, '[', '{'},
        {0xDC, '\\', '|'},     {0xDD, ']', '}'},        {0xDE, '\'', '"'},
    };
    for (const Pair& p : kTable) {
        if (p.vk == vk) {
            // The cast goes through unsigned char, so a char above 0x7F would not sign-extend into
            // a huge value.
            return static_cast<std::uint32_t>(
                static_cast<unsigned char>(shift ? p.shifted : p.plain));
        }
    }
    return 0;
}

int ScanCodeOf(int vk) {
    if (vk >= kVkA && vk <= kVkA + 25) {
        // Indexed by offset from A, so A takes the first entry, 0x1E.
        static constexpr unsigned char kLetters[26] = {
            0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
            0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
        return kLetters[vk - kVkA];
    }
    // Digits 1 to 9 run upward from 0x02 (key 5 gives 0x06), while 0 is not next to 9 and gets
    // 0x0B in the switch.
    if (vk >= kVk0 + 1 && vk <= kVk0 + 9) {
        return 0x02 + (vk - kVk0 - 1);
    }
    // The first key gives 0x3B and the tenth gives 0x44; the next two are not contiguous and are
    // in the switch.
    if (vk >= kVkF1 && vk <= kVkF1 + 9) {
        return 0x3B + (vk - kVkF1);
    }
    switch (vk) {
        case kVk0:
            return 0x0B;
        case kVkEscape:
            return 0x01;
        case kVkBack:
            return 0x0E;
        case kVkTab:
            return 0x0F;
        case kVkReturn:
            return 0x1C;
        // Generic and left control, shift and alt share a code. Right control and right alt carry
        // 0x100 (0x11D, 0x138), while right shift has its own plain code.
        case kVkControl:
        case kVkLControl:
            return 0x1D;
        case kVkRControl:
            return 0x11D;
        case kVkShift:
        case kVkLShift:
            return 0x2A;
        case kVkRShift:
            return 0x36;
        case kVkMenu:
        case kVkLMenu:
            return 0x38;
        case kVkRMenu:
            return 0x138;
        case kVkSpace:
            return 0x39;
        case kVkCapital:
            return 0x3A;
        case kVkF1 + 10:
            return 0x57;
        case kVkF1 + 11:
            return 0x58;
        case kVkNumLock:
            return 0x45;
        // Navigation keys carry 0x100, so GetDeviceState puts them at 0x80 plus the low byte,
        // apart from numpad keys with the same low byte: Home 0x147 and numpad 7 0x47.
        case kVkHome:
            return 0x147;
        case kVkUp:
            return 0x148;
        case kVkPrior:
            return 0x149;
        case kVkLeft:
            return 0x14B;
        case kVkRight:
            return 0x14D;
        case kVkEnd:
            return 0x14F;
        case kVkDown:
            return 0x150;
        case kVkNext:
            return 0x151;
        case kVkInsert:
            return 0x152;
        case kVkDelete:
            return 0x153;
        case kVkNumpad0 + 7:
            return 0x47;
        case kVkNumpad0 + 8:
            return 0x48;
        case kVkNumpad0 + 9:
            return 0x49;
        case kVkSubtract:
            return 0x4A;
        case kVkNumpad0 + 4:
            return 0x4B;
        case kVkNumpad0 + 5:
            return 0x4C;
        case kVkNumpad0 + 6:
            return 0x4D;
        case kVkAdd:
            return 0x4E;
        case kVkNumpad0 + 1:
            return 0x4F;
        case kVkNumpad0 + 2:
            return 0x50;
        case kVkNumpad0 + 3:
            return 0x51;
        case kVkNumpad0:
            return 0x52;
        case kVkDecimal:
            return 0x53;
        case kVkMultiply:
            return 0x37;
        // Numpad divide is extended (0x135), while numpad multiply is not.
        case kVkDivide:
            return 0x135;
        default:
            return 0;
    }
}

}  // namespace platform::host
