// The play state's step: lost ball, stage clear, one block, walls, paddle, the chord's letters,
// the move and the paddle, in that order. Integer arithmetic, divisions truncating toward zero.
#include <cstdlib>

#include "game.h"
#include "platform/keys.h"

namespace brickfall {
namespace {

constexpr int kMaxLives = 100;

void ClearStage(Game& game) {
    game.state = kStageClear;
    ++game.StageNumber;
    game.ball.Reset(game.stage.StageParam);
}

// The cell under the ball, if the ball lies over the grid: rows and columns 0 ... 15 only, so
// a ball left of or above the grid, or at the right wall (column 16), hits nothing.
StageCell* CellUnderBall(Game& game) {
    const Ball& b = game.ball;
    if (b.y >= kGridBottom) {
        return nullptr;
    }
    const int row = b.y / kCellHeight;
    const int column = b.x / kCellWidth;
    if (row < 0 || row >= kRows || column < 0 || column >= kColumns) {
        return nullptr;
    }
    return &game.stage.cells[static_cast<std::size_t>(row * kColumns + column)];
}

void HitBlock(Game& game) {
    StageCell* cell = CellUnderBall(game);
    if (!cell || cell->hitPoints <= 0) {
        return;
    }
    Ball& b = game.ball;
    const int ox = b.x % kCellWidth;
    const int oy = b.y % kCellHeight;
    if ((ox <= b.dx && b.dx > 0) || (ox >= b.dx + kCellWidth && b.dx < 0)) {
        b.dx = -b.dx;
    }
    if ((oy <= b.dy && b.dy > 0) || (oy >= b.dy + kCellHeight && b.dy < 0)) {
        b.dy = -b.dy;
    }
    b.x += b.dx;
    b.y += b.dy;
    --cell->hitPoints;
    if (cell->kind == kBonus) {
        b.levelPoints += std::abs(b.dy) * 10;
        cell->kind = kNormal;
    } else if (cell->kind == kPenalty) {
        b.levelPoints -= std::abs(b.dy) * 10;
        cell->kind = kNormal;
    } else {
        ++b.levelPoints;
    }
}

void BounceOffWalls(Ball& b) {
    if (b.x < 0) {
        b.dx = -b.dx;
        b.x = 0;
        ++b.levelPoints;
    }
    if (b.x > kFieldWidth) {
        b.dx = -b.dx;
        b.x = kFieldWidth;
        ++b.levelPoints;
    }
    if (b.y < 0) {
        b.dy = -b.dy;
        b.y = 0;
        ++b.levelPoints;
    }
}

bool OverPaddle(int x, int paddle_x) {
    return x >= paddle_x - 40 && x <= paddle_x + 39;
}

void BounceOffPaddle(Game& game) {
    Ball& b = game.ball;
    const int p = game.PaddleX;
    if (!(b.y >= kPaddleY && b.y - b.dy <= kPaddleY &&
          (OverPaddle(b.x - b.dx, p) || OverPaddle(b.x, p)))) {
        return;
    }
    b.dy = -b.dy;
    b.y = kPaddleY;
    ++b.levelPoints;
    const int rise = b.dy * b.dy * 10;
    if (b.levelPoints >= rise) {
        b.levelPoints -= rise;
        if (std::abs(b.dy) < game.stage.MaxLevel()) {
            b.dy += b.dy < 0 ? -1 : 1;
        }
    }
    // Outer zones send the ball off at twice its vertical speed, inner ones at it.
    if (b.x < p - 20) {
        b.dx = 2 * b.dy;
    } else if (b.x < p) {
        b.dx = b.dy;
    } else if (b.x < p + 19) {
        b.dx = -b.dy;
    } else if (b.x < p + 39) {
        b.dx = -2 * b.dy;
    }
}

void ChordLetters(Game& game, const TickInput& input) {
    if (!input.Chord()) {
        return;
    }
    if (input.Down(platform::kVkA + ('G' - 'A'))) {
        game.ball.levelPoints = 0;
        game.state = kGameOver;
    }
    if (input.Down(platform::kVkA + ('L' - 'A')) && game.stage.lives < kMaxLives) {
        ++game.stage.lives;
    }
    if (input.Down(platform::kVkA + ('C' - 'A'))) {
        ClearStage(game);
    }
}

}  // namespace

void PlayStep(Game& game, const TickInput& input) {
    Ball& b = game.ball;
    if (b.y > kFieldBottom) {
        --game.stage.lives;
        if (game.stage.lives <= 0) {
            b.levelPoints = 0;
            game.state = kGameOver;
        } else {
            game.state = kServe;
            b.Reset(game.stage.StageParam);
        }
    }
    if (game.stage.HitPointsLeft() <= 0) {
        ClearStage(game);
        return;
    }
    HitBlock(game);
    BounceOffWalls(b);
    BounceOffPaddle(game);
    ChordLetters(game, input);
    b.x += b.dx;
    b.y += b.dy;
    FollowMouse(game, input);
}

}  // namespace brickfall
