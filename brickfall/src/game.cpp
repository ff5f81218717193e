/*
 * Advances the game by one tick. Tick dispatches on the shared Game's state to a handler for the
 * title, serve, stage-clear and game-over screens, and play goes to PlayStep. EnterStage loads the
 * numbered stage file. Only on success does it record the number and switch to serve; on failure
 * it keeps the refused file name for the screens.
 */
#include "game.h"

#include <algorithm>

#include "platform/fs.h"
#include "platform/keys.h"

namespace brickfall {

using namespace platform;

bool TickInput::Chord() const {
    return Down(kVkControl) && Down(kVkShift) && Down(kVkMenu);
}

void FollowMouse(Game& game, const TickInput& input) {
    // The paddle's x stays within 0 to kFieldWidth inclusive: a cursor at -5 gives 0, and one at
    // 700 gives 640.
    game.PaddleX = std::clamp(input.cursor_x, 0, kFieldWidth);
}

void EnterStage(Game& game, int number, bool new_game) {
    const std::string file = StageFileName(number);
    std::string why;
    if (!game.stage.Load(file, new_game, &why)) {
        // A held key asks again every tick; the line is said once.
        platform::ReportNotLoaded(file, why);
        game.refused_file = file;
        return;
    }
    game.refused_file.clear();
    game.StageNumber = number;
    game.state = kServe;
}

namespace {

void TitleTick(Game& game, const TickInput& input) {
    if (input.Down(kVkReturn)) {
        EnterStage(game, 1, true);
    }
    if (!input.Chord()) {
        return;
    }
    // 1 ... 9, then 0; a later key overrides an earlier one.
    for (const int digit : {1, 2, 3, 4, 5, 6, 7, 8, 9, 0}) {
        if (input.Down(kVk0 + digit)) {
            EnterStage(game, digit, true);
        }
    }
}

void ServeTick(Game& game, const TickInput& input) {
    if (input.Down(kVkSpace)) {
        game.ball.Reset(game.stage.StageParam);
        game.state = kPlay;
    }
    // The ball is placed at the paddle before FollowMouse moves it, so it trails the cursor by one
    // tick; on the tick Space is pressed it is still set to the serve spot.
    game.ball.x = game.PaddleX;
    game.ball.y = kServeY;
    FollowMouse(game, input);
}

void StageClearTick(Game& game, const TickInput& input) {
    // Clearing stage 1 or any stage above 5 offers only Space back to the title; other stages
    // continue the run on Return, with new_game false.
    if (game.StageNumber > 5 || game.StageNumber == 1) {
        if (input.Down(kVkSpace)) {
            game.state = kTitle;
        }
        return;
    }
    if (input.Down(kVkReturn)) {
        EnterStage(game, game.StageNumber, false);
    }
    // The next stage could not be read: the run ends here, and Space leaves it for the title,
    // which still names the file.
    if (game.state == kStageClear && !game.refused_file.empty() && input.Down(kVkSpace)) {
        game.state = kTitle;
    }
}

}  // namespace

void Tick(Game& game, const TickInput& input) {
    switch (game.state) {
        case kTitle:
            TitleTick(game, input);
            break;
        case kServe:
            ServeTick(game, input);
            break;
        case kPlay:
            PlayStep(game, input);
            break;
        case kGameOver:
            if (input.Down(kVkSpace)) {
                game.state = kTitle;
            }
            break;
        case kStageClear:
            StageClearTick(game, input);
            break;
        default:
            break;
    }
}

}  // namespace brickfall
