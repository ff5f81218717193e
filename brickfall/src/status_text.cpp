/*
 * Builds the status line's text from the game without changing it. The refused file name, state,
 * stage number, ball's vertical speed and lives pick and fill the lines.
 */
#include "status_text.h"

#include <cstdio>
#include <cstdlib>

namespace brickfall {

std::string LevelText(const Game& game) {
    const Ball& b = game.ball;
    // At or above the stage's max level the paddle no longer raises the speed.
    if (std::abs(b.dy) >= game.stage.MaxLevel()) {
        return "max";
    }
    // The points against the dy * dy * 10 a paddle bounce needs: dy 3 with 42 points reads
    // "42/90".
    return std::to_string(b.levelPoints) + "/" + std::to_string(b.dy * b.dy * 10);
}

std::string StatusText(const Game& game) {
    switch (game.state) {
        case kTitle: {
            std::string text;
            if (!game.refused_file.empty()) {
                text = game.refused_file + " を読み込めません。\n";
            }
            return text + "エンターキーを押すとゲームを開始します。\n";
        }
        case kServe:
        case kPlay: {
            char line[256];
            // The level shown is |dy|. While playing, the second line holds a single space.
            std::snprintf(line, sizeof line, "ステージ:%d / レベル:%d (%s) / 残り:%d\n%s",
                          game.StageNumber, std::abs(game.ball.dy), LevelText(game).c_str(),
                          game.stage.lives, game.state == kServe ? "スペースで開始" : " ");
            return line;
        }
        case kGameOver:
            return "----- ゲームオーバー -----\nスペースを押すとスタート画面に戻ります。";
        case kStageClear:
            if (!game.refused_file.empty()) {
                // The next stage could not be read: the run ends on what it reached.
                char line[256];
                // StageNumber was already raised by the clear, so the stage cleared is one less.
                std::snprintf(line, sizeof line,
                              "%s を読み込めません。\nステージ%dクリア / 残り:%d\n"
                              "スペースを押すとスタート画面へ戻ります。",
                              game.refused_file.c_str(), game.StageNumber - 1, game.stage.lives);
                return line;
            }
            // 6 means stage 5 was cleared; 2 ... 5 lead on to a next stage with Enter.
            if (game.StageNumber == 6) {
                return "全ステージクリア！\nスペースを押すとスタート画面へ戻ります。";
            }
            if (game.StageNumber == 1) {
                return "ネタステージをクリア！\nスペースを押すとスタート画面へ戻ります。";
            }
            if (game.StageNumber >= 2 && game.StageNumber <= 5) {
                return "ステージクリア！\nエンターを押すと次のステージへ進みます。";
            }
            if (game.StageNumber >= 7) {
                return "裏ステージを1個クリア！\nスペースを押すとスタート画面へ戻ります。";
            }
            // Stage numbers below 1 have no clear text.
            return {};
        default:
            return {};
    }
}

}  // namespace brickfall
