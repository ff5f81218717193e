/*
 * Turns the keyboard state into changes to the shared Globals. PollInput fills the 256-byte
 * buffer. ApplyKeys counts the repeat delay down once per call, then hands the keys to the handler
 * for the current state and menu page. The state checks run one after another, so a handler that
 * changes the state lets a later one run in the same call. Act has reloaded the delay by then, so
 * the later handler's paced actions can't fire.
 */
#include "input.h"

#include <array>

#include "platform/keys.h"
#include "play_rules.h"

namespace tavulora {
namespace {

constexpr int kVkQ = 'Q';
constexpr int kVkW = 'W';
constexpr int kVkE = 'E';
constexpr int kVkZ = 'Z';

// Bit 0x80 of a keyboard-state byte marks the key as held.
bool Down(const Globals& g, int virtual_key) {
    return (g.keyboard[static_cast<std::size_t>(virtual_key)] & 0x80) != 0;
}

// A paced action: only once RepeatDelay has run out, and it reloads the delay.
bool Act(Globals& g, bool wanted) {
    // The delay must be negative: after a reload to 10 it takes 11 calls of ApplyKeys (10 down to
    // -1) before the next action. A false wanted leaves the delay untouched.
    if (!wanted || g.repeat_delay >= 0) {
        return false;
    }
    g.repeat_delay = kRepeatReload;
    return true;
}

void PlayKeys(Globals& g) {
    Catcher& c = g.catcher;
    // Right and Left are not paced: the catcher moves 2 pixels right or 4 left on every call while
    // the key is held.
    if (Down(g, platform::kVkRight) && c.x != 512) {
        c.x += 2;
    }
    // One press of Left starts a slide that goes on without the key.
    if (Down(g, platform::kVkLeft) && c.x > 32) {
        // The slide keeps the catcher moving left after release until x drops under 64. From 100
        // it goes 96, 92 ... 64, 60 and stops.
        g.catcher_slide = 1;
        c.x -= 4;
    } else if (g.catcher_slide == 1 && c.x > 32) {
        c.x -= 4;
    }
    // Q, W and E act on every call while held, without pacing.
    if (Down(g, kVkQ)) {
        g.score += 100;
    }
    if (Down(g, kVkW)) {
        g.miss_gauge += 1;
    }
    if (Down(g, kVkE)) {
        g.timed_clock -= 75;
    }
    if (c.x < 64) {
        g.catcher_slide = 0;
    }
    // Keeps the failed screen starting on Retry.
    if (g.fail_choice == 2) {
        g.fail_choice = 1;
    }
}

void FailedKeys(Globals& g) {
    // Only the first of these four checks that acts can act in a call, since it reloads the delay.
    if (Act(g, Down(g, platform::kVkDown) && g.fail_choice == 1)) {
        g.fail_choice = 2;
    }
    if (Act(g, Down(g, platform::kVkUp) && g.fail_choice == 2)) {
        g.fail_choice = 1;
    }
    if (Act(g, Down(g, kVkZ) && g.fail_choice == 1)) {
        StartNewGame(g);
    }
    if (Act(g, Down(g, kVkZ) && g.fail_choice == 2)) {
        g.game_state = kMenu;
    }
}

void TitleKeys(Globals& g) {
    std::int32_t& cursor = g.menu_cursor;
    // Title cursor: 1 start, 2 options, 3 quit. It stops at both ends.
    if (Act(g, Down(g, platform::kVkDown) && (cursor == 1 || cursor == 2))) {
        cursor += 1;
    }
    if (Act(g, Down(g, platform::kVkUp) && (cursor == 2 || cursor == 3))) {
        cursor -= 1;
    }
    if (Act(g, Down(g, kVkZ))) {
        if (cursor == 1) {
            StartNewGame(g);
        } else if (cursor == 2) {
            g.menu_page = 2;
            cursor = 4;
        } else if (cursor == 3) {
            g.game_state = kQuit;
        }
    }
}

// The cursor values Down moves on the options page; Up moves back along the same pairs.
constexpr std::array<std::array<std::int32_t, 2>, 7> kOptionsDownMoves = {
    {{4, 5}, {5, 6}, {6, 7}, {8, 9}, {10, 11}, {11, 12}, {13, 14}}};

void OptionsKeys(Globals& g) {
    std::int32_t& cursor = g.menu_cursor;
    bool can_go_down = false;
    bool can_go_up = false;
    // Each pair links two neighbouring entries of one list (4 ... 7 options, 8 ... 9 mode, 10 ...
    // 12 difficulty, 13 ... 14), so the cursor never moves between lists.
    for (const auto& [from, to] : kOptionsDownMoves) {
        can_go_down = can_go_down || cursor == from;
        can_go_up = can_go_up || cursor == to;
    }
    if (Act(g, Down(g, platform::kVkDown) && can_go_down)) {
        cursor += 1;
    }
    if (Act(g, Down(g, platform::kVkUp) && can_go_up)) {
        cursor -= 1;
    }
    if (!Act(g, Down(g, kVkZ))) {
        return;
    }
    // Z on 4, 5 or 6 opens that option's list. A choice sets its value, returns the cursor to the
    // option and raises a state that RunFrame turns into a message before going back to Menu.
    switch (cursor) {
        case 4:
            cursor = 8;
            break;
        case 5:
            cursor = 10;
            break;
        case 6:
            cursor = 13;
            break;
        case 7:
            g.menu_page = 1;
            cursor = 1;
            break;
        case 8:
        case 9:
            // Cursor 8 gives mode 1 and 9 gives mode 2. Likewise 10 ... 12 give difficulty 1 ...
            // 3.
            g.play_mode = cursor - 7;
            cursor = 4;
            g.game_state = kSettingChanged;
            break;
        case 10:
        case 11:
        case 12:
            g.difficulty = cursor - 9;
            cursor = 5;
            g.game_state = kSettingChanged;
            break;
        case 13:
        case 14:
            // Choices 13 and 14 change no setting and only bring the refusal message.
            cursor = 6;
            g.game_state = kSettingRefused;
            break;
        default:
            break;
    }
}

}  // namespace

void PollInput(Globals& g) {
    // A failed read leaves the buffer as it was.
    platform::GetKeyboardState(g.keyboard.data());
    ApplyKeys(g);
}

void ApplyKeys(Globals& g) {
    g.repeat_delay -= 1;
    if (g.game_state == kPlay) {
        PlayKeys(g);
    }
    if (g.game_state == kStageClear && Act(g, Down(g, kVkZ))) {
        g.clear_countdown = 0;  // the frame in progress starts the next stage
    }
    if (g.game_state == kFailed) {
        FailedKeys(g);
    }
    if (g.game_state == kMenu && g.menu_page == 1) {
        TitleKeys(g);
    } else if (g.game_state == kMenu && g.menu_page == 2) {
        OptionsKeys(g);
    }
}

CursorBox MenuCursorBox(std::int32_t menu_cursor) {
    static constexpr std::array<CursorBox, 14> kBoxes = {{
        {101, 196, 64, 64},
        {151, 246, 64, 64},
        {231, 301, 64, 64},
        {0, 65, 24, 64},
        {0, 160, 24, 64},
        {0, 275, 24, 64},
        {61, 395, 64, 64},
        {66, 71, 64, 64},
        {66, 101, 64, 64},
        {66, 156, 64, 64},
        {66, 186, 64, 64},
        {66, 216, 64, 64},
        {66, 276, 64, 64},
        {66, 306, 64, 64},
    }};
    // Any other value, such as 0, yields a zero-sized box at the origin.
    if (menu_cursor < 1 || menu_cursor > 14) {
        return {};
    }
    return kBoxes[static_cast<std::size_t>(menu_cursor - 1)];
}

}  // namespace tavulora
