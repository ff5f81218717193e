/*
 * Turns an SDL scan code, which names a physical key position, into a KeyMapping: a virtual key, a
 * set-1 scan code and an extended flag. VirtualKeyOf picks the virtual key, first from contiguous
 * ranges and then from a switch for the remaining keys. MapKey then asks host::ScanCodeOf for that
 * virtual key's scan code. It overrides that value for keys that share a virtual key with another
 * key, so the two keys can still be told apart.
 */
#include "sdl/sdl_keymap.h"

#include "host/key_translation.h"
#include "platform/keys.h"

namespace platform::sdl {
namespace {

// Any scan code not listed here returns 0, and MapKey treats 0 as a key with no mapping.
int VirtualKeyOf(SDL_Scancode code) {
    // The range checks rely on SDL numbering these keys consecutively. For example, SDL_SCANCODE_C
    // is two past SDL_SCANCODE_A, so it yields kVkA + 2.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
        return kVkA + (code - SDL_SCANCODE_A);
    }
    // SDL puts the 0 key after 9, so digits 1 to 9 are offset by one from kVk0 and 0 gets its own
    // case in the switch. SDL_SCANCODE_3 gives kVk0 + 3.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
        return kVk0 + 1 + (code - SDL_SCANCODE_1);
    }
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) {
        return kVkF1 + (code - SDL_SCANCODE_F1);
    }
    // The keypad digits follow the same numbering as the top row: keypad 1 to 9 sit after
    // kVkNumpad0, and keypad 0 is in the switch.
    if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9) {
        return kVkNumpad0 + 1 + (code - SDL_SCANCODE_KP_1);
    }
    switch (code) {
        case SDL_SCANCODE_0:
            return kVk0;
        case SDL_SCANCODE_KP_0:
            return kVkNumpad0;
        // Both Enter keys share one virtual key, and MapKey separates them through the scan code
        // and the extended flag.
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return kVkReturn;
        case SDL_SCANCODE_ESCAPE:
            return kVkEscape;
        case SDL_SCANCODE_BACKSPACE:
            return kVkBack;
        case SDL_SCANCODE_TAB:
            return kVkTab;
        case SDL_SCANCODE_SPACE:
            return kVkSpace;
        // Left and right modifiers collapse to one virtual key. Only the scan code MapKey picks
        // distinguishes the right-hand key.
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT:
            return kVkShift;
        case SDL_SCANCODE_LCTRL:
        case SDL_SCANCODE_RCTRL:
            return kVkControl;
        case SDL_SCANCODE_LALT:
        case SDL_SCANCODE_RALT:
            return kVkMenu;
        case SDL_SCANCODE_CAPSLOCK:
            return kVkCapital;
        case SDL_SCANCODE_PAUSE:
            return kVkPause;
        case SDL_SCANCODE_PAGEUP:
            return kVkPrior;
        case SDL_SCANCODE_PAGEDOWN:
            return kVkNext;
        case SDL_SCANCODE_END:
            return kVkEnd;
        case SDL_SCANCODE_HOME:
            return kVkHome;
        case SDL_SCANCODE_LEFT:
            return kVkLeft;
        case SDL_SCANCODE_UP:
            return kVkUp;
        case SDL_SCANCODE_RIGHT:
            return kVkRight;
        case SDL_SCANCODE_DOWN:
            return kVkDown;
        case SDL_SCANCODE_INSERT:
            return kVkInsert;
        case SDL_SCANCODE_DELETE:
            return kVkDelete;
        case SDL_SCANCODE_KP_MULTIPLY:
            return kVkMultiply;
        case SDL_SCANCODE_KP_PLUS:
            return kVkAdd;
        case SDL_SCANCODE_KP_MINUS:
            return kVkSubtract;
        case SDL_SCANCODE_KP_PERIOD:
            return kVkDecimal;
        case SDL_SCANCODE_KP_DIVIDE:
            return kVkDivide;
        case SDL_SCANCODE_NUMLOCKCLEAR:
            return kVkNumLock;
        // The punctuation keys return literal virtual-key numbers with no named constant. They
        // follow key position, not the character a layout prints on the key.
        case SDL_SCANCODE_SEMICOLON:
            return 0xBA;
        case SDL_SCANCODE_EQUALS:
            return 0xBB;
        case SDL_SCANCODE_COMMA:
            return 0xBC;
        case SDL_SCANCODE_MINUS:
            return 0xBD;
        case SDL_SCANCODE_PERIOD:
            return 0xBE;
        case SDL_SCANCODE_SLASH:
            return 0xBF;
        case SDL_SCANCODE_GRAVE:
            return 0xC0;
        case SDL_SCANCODE_LEFTBRACKET:
            return 0xDB;
        case SDL_SCANCODE_BACKSLASH:
            return 0xDC;
        case SDL_SCANCODE_RIGHTBRACKET:
            return 0xDD;
        case SDL_SCANCODE_APOSTROPHE:
            return 0xDE;
        default:
            return 0;
    }
}

}  // namespace

// When the virtual key is 0, the default mapping comes back unchanged: scan code 0, not extended.
KeyMapping MapKey(SDL_Scancode code) {
    KeyMapping m;
    m.virtual_key = VirtualKeyOf(code);
    if (m.virtual_key == 0) {
        return m;
    }
    // host::ScanCodeOf is keyed only by the virtual key, so it gives one value for keys that share
    // a virtual key. The switch below substitutes the value for the right-hand modifiers and
    // keypad Enter.
    int scan = host::ScanCodeOf(m.virtual_key);
    switch (code) {
        case SDL_SCANCODE_RSHIFT:
            scan = 0x36;
            break;
        case SDL_SCANCODE_RCTRL:
            scan = 0x11D;
            break;
        case SDL_SCANCODE_RALT:
            scan = 0x138;
            break;
        case SDL_SCANCODE_KP_ENTER:
            scan = 0x11C;
            break;
        default:
            break;
    }
    // The low byte is the scan code and bit 0x100 is the extended flag. For example, 0x11D gives
    // scan_code 0x1D with extended true, while 0x36 gives 0x36 with extended false.
    m.scan_code = scan & 0xFF;
    m.extended = (scan & 0x100) != 0;
    return m;
}

}  // namespace platform::sdl
