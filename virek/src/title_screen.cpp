// The title: the dropping title text, fireworks, the three-page menu and the hidden key
// sequence that turns the title into the welcome screen.
#include <cmath>

#include "input.h"
#include "paddle_game.h"
#include "platform/keys.h"

namespace virek {
namespace {

// "QWERTYUIOP"
constexpr int kHiddenKeySequence[10] = {0x51, 0x57, 0x45, 0x52, 0x54, 0x59, 0x55, 0x49, 0x4F, 0x50};
// This must equal the table's length, because sequence_index indexes the table and goes back to 0
// when it reaches this count.
constexpr std::int32_t kHiddenKeyCount = 10;

constexpr std::int32_t kTitleRestY = 64;
// ResetTitle loads firework_timer with this, so Enter cannot cut the drop short during its first
// 32 steps.
constexpr std::int32_t kDropLockSteps = 32;
// The wave restarts once it reaches two pi, which gives about 63 steps per bob of the title.
constexpr double kWaveStep = 0.1;
constexpr float kTwoPi = 6.2831855f;

constexpr int kPageMain = 0;
constexpr int kPageSettings = 1;
constexpr int kPageStart = 2;

// Menu lines: placed under the title's letters, read at dot 5 with the letters' advance of 24
// (a spaced word like the title), the selected line white, the others dimmed.
constexpr int kMenuX = 224;
constexpr int kMenuLineY[3] = {216, 264, 312};
constexpr int kMenuDot = 5;
constexpr int kMenuAdvance = 24;
constexpr std::int32_t kMenuDimmed = 112;

// The cursor wraps: up from 0 with three lines gives 2, and down from 2 gives 0.
int CycleUp(int value, int count) {
    return value - 1 < 0 ? count - 1 : value - 1;
}
int CycleDown(int value, int count) {
    return value + 1 >= count ? 0 : value + 1;
}

// An unknown mode gives nullptr, and DrawMenu then leaves that line out.
const char* MatchModeName(std::int32_t mode) {
    switch (mode) {
        case kModeFestival:
            return "F E S T I V A L";
        case kModeMatch11:
            return "1 1 M A T C H";
        case kModeMatch99:
            return "9 9 M A T C H";
        case 3:
            return "NULL";
        default:
            return nullptr;
    }
}

const char* ComputerPlayerName(std::int32_t flag) {
    switch (flag) {
        case 0:
            return "A I  O F F";
        case 1:
            return "A I  O N";
        default:
            return nullptr;
    }
}

}  // namespace

// menu_latch and the hidden-sequence progress are left as they were.
int PaddleGame::ResetTitle() {
    title_.firework_timer = kDropLockSteps;
    title_.pulse = 0;
    title_.title_y = -128;
    title_.wave = 0.0;
    title_.cursor = 0;
    title_.page = kPageMain;
    title_.phase = 0;
    return 0;
}

// Each press acts once. menu_latch is set after an action and cleared only when none of the page's
// keys is held, so holding a key does not repeat it.
void PaddleGame::RunMenu() {
    TitleScreenState& t = title_;
    // The keys of the page in the order they are looked at; the first one down decides.
    int keys[5];
    int key_count = 0;
    keys[key_count++] = platform::kVkDown;
    keys[key_count++] = platform::kVkUp;
    if (t.page == kPageSettings) {
        keys[key_count++] = platform::kVkRight;
        keys[key_count++] = platform::kVkLeft;
    }
    keys[key_count++] = platform::kVkReturn;

    // Down wins over Up, Up wins over Right and Left, and all of those win over Enter.
    int down_key = 0;
    for (int i = 0; i < key_count; ++i) {
        if (IsKeyHeld(keys[i])) {
            down_key = keys[i];
            break;
        }
    }
    if (down_key == 0) {
        t.menu_latch = 0;
        return;
    }
    if (t.menu_latch != 0) {
        return;
    }

    // The start page has two lines, so the cursor cycles between 0 and 1 there.
    const int lines = t.page == kPageStart ? 2 : 3;
    bool acted = true;
    if (down_key == platform::kVkDown) {
        t.cursor = CycleDown(t.cursor, lines);
    } else if (down_key == platform::kVkUp) {
        t.cursor = CycleUp(t.cursor, lines);
    } else if (down_key == platform::kVkRight) {
        // Written so that any value read from the file steps without overflowing.
        if (t.cursor == 0) {
            // Right steps the mode 0, 1, 2 and back to 0; Left below steps 0 back to 2.
            settings_.match_mode = settings_.match_mode >= 2 ? 0 : settings_.match_mode + 1;
        } else if (t.cursor == 1) {
            settings_.computer_player =
                settings_.computer_player >= 1 ? 0 : settings_.computer_player + 1;
        } else {
            acted = false;
        }
    } else if (down_key == platform::kVkLeft) {
        if (t.cursor == 0) {
            settings_.match_mode = settings_.match_mode <= 0 ? 2 : settings_.match_mode - 1;
        } else if (t.cursor == 1) {
            settings_.computer_player =
                settings_.computer_player <= 0 ? 1 : settings_.computer_player - 1;
        } else {
            acted = false;
        }
    } else {  // Enter
        // Each page change puts the cursor on a known line. On the main page, the third line ends
        // the program.
        if (t.page == kPageMain) {
            if (t.cursor == 0) {
                t.page = kPageStart;
                t.cursor = 0;
            } else if (t.cursor == 1) {
                t.page = kPageSettings;
                t.cursor = 0;
            } else {
                screen_ = kScreenQuit;
            }
        } else if (t.page == kPageSettings) {
            // On the settings page, Enter only does something on the Back line: it saves the
            // settings and returns to the main page with CONFIG selected.
            if (t.cursor == 2) {
                t.page = kPageMain;
                t.cursor = 1;
                WriteSettingsFile(settings_);  // a failure keeps the settings for this run
            } else {
                acted = false;
            }
        } else {
            if (t.cursor == 0) {
                screen_ = kScreenIntro;
                ResetIntro();
            } else {
                screen_ = kScreenMatch;
                StartMatch();
            }
        }
    }
    // A key that did nothing leaves the latch clear, so it is tried again on the next step.
    if (acted) {
        t.menu_latch = 1;
    }
}

int PaddleGame::UpdateTitle() {
    // While the welcome screen runs, the title's sparks, phases and sequence progress stay frozen.
    if (hidden_mode_ != 0) {
        return UpdateWelcome();
    }
    sparks_.Update();

    TitleScreenState& t = title_;
    // Only the next expected key is tested, so other keys neither advance nor reset the progress.
    // The latch makes a held key count once.
    if (IsKeyHeld(kHiddenKeySequence[t.sequence_index])) {
        if (t.sequence_latch == 0) {
            ++t.sequence_index;
            if (t.sequence_index >= kHiddenKeyCount) {
                hidden_mode_ = 1;
                t.sequence_index = 0;
            }
        }
        t.sequence_latch = 1;
    } else {
        t.sequence_latch = 0;
    }

    switch (t.phase) {
        // During the drop, title_y climbs from -128 to 64 over 192 steps. Meanwhile pulse, which
        // is the text alpha, rises by 2 and wraps at 128.
        case 0: {
            t.pulse += 2;
            if (t.pulse >= 128) {
                t.pulse = 0;
            }
            --t.firework_timer;
            ++t.title_y;
            const bool skip = IsKeyHeld(platform::kVkReturn) && t.firework_timer <= 0;
            if (t.title_y >= kTitleRestY || skip) {
                // Landing sets firework_timer to 0, so phase 2 lasts a single step and the first
                // firework of phase 3 fires at once.
                t.phase = 2;
                t.title_y = kTitleRestY;
                t.pulse = 128;
                t.firework_timer = 0;
                if (skip) {
                    // This keeps the Enter that skipped the drop from also choosing a menu line
                    // when the menu appears.
                    t.menu_latch = 1;
                }
            }
            break;
        }
        case 2:
            --t.firework_timer;
            if (t.firework_timer <= 0) {
                t.phase = 3;
            }
            break;
        case 3: {
            // The title bobs between 56 and 72; the cast truncates toward zero.
            t.title_y = kTitleRestY + static_cast<std::int32_t>(8.0 * std::sin(t.wave));
            t.wave += kWaveStep;
            if (t.wave >= kTwoPi) {
                t.wave = 0.0;
            }
            --t.firework_timer;
            if (t.firework_timer <= 0) {
                // A random firework fires every 24 steps.
                t.firework_timer = 24;
                SpawnFirework(sparks_, 32);
            }
            // Eight slow red sparks appear each step to the left of the selected line. 228 is that
            // line's y of 216 plus 12, and the lines are 48 apart.
            sparks_.SpawnColored(188, 228 + 48 * t.cursor, 255, 32, 32, 2, 8);
            RunMenu();
            break;
        }
        default:
            break;
    }
    return 0;
}

void PaddleGame::DrawMenu() {
    // Lines left as nullptr are skipped, including the start page's missing third line.
    const char* lines[3] = {nullptr, nullptr, nullptr};
    switch (title_.page) {
        case kPageMain:
            lines[0] = "S T A R T";
            lines[1] = "C O N F I G";
            lines[2] = "E X I T";
            break;
        case kPageSettings:
            lines[0] = MatchModeName(settings_.match_mode);
            lines[1] = ComputerPlayerName(settings_.computer_player);
            lines[2] = "B A C K";
            break;
        case kPageStart:
            lines[0] = "I N T R O";
            lines[1] = "S T A R T";
            break;
        default:
            break;
    }
    font_.SetAlpha(255);
    for (int i = 0; i < 3; ++i) {
        if (lines[i] == nullptr) {
            continue;
        }
        if (i == title_.cursor) {
            font_.SetColor(255, 255, 255);
        } else {
            font_.SetColor(kMenuDimmed, kMenuDimmed, kMenuDimmed);
        }
        font_.DrawString(lines[i], kMenuX, kMenuLineY[i], kMenuDot, kMenuDot, kMenuAdvance);
    }
}

int PaddleGame::DrawTitle() {
    if (hidden_mode_ != 0) {
        BeginFrame(kClearNearBlack, false);
        DrawWelcome();
        EndFrame();
        return 0;
    }
    // The title text is drawn with alpha blending at pulse alpha (128 once landed), and the sparks
    // are then added on top.
    BeginFrame(kClearNearBlack, true);
    graphics_.SetBlendMode(framework::kBlendAlpha);
    font_.SetAlpha(static_cast<std::uint8_t>(title_.pulse));
    font_.SetColor(255, 255, 255);
    font_.DrawString("V I R E K", 32, title_.title_y, 16, 16, 64);
    if (title_.phase == 3) {
        DrawMenu();
    }
    graphics_.SetBlendMode(framework::kBlendAdditive);
    sparks_.Draw();
    EndFrame();
    return 0;
}

}  // namespace virek
