#pragma once
// The game's state and its 25 ms tick: title, serve, play, game over and stage clear.
#include <array>
#include <cstdint>
#include <string>

#include "ball.h"
#include "stage.h"

namespace brickfall {

enum GameState : std::int32_t { kTitle = 0, kServe = 1, kPlay = 2, kGameOver = 3, kStageClear = 4 };

inline constexpr int kFieldWidth = 640;
inline constexpr int kFieldBottom = 480;
inline constexpr int kPaddleY = 460;
inline constexpr int kServeY = 420;
inline constexpr int kGridBottom = kRows * kCellHeight;  // 320

// What a tick reads: the keyboard as GetKeyboardState gives it, and the cursor's client x.
struct TickInput {
    std::array<std::uint8_t, 256> keys{};
    int cursor_x = 0;

    bool Down(int virtual_key) const {
        return (keys[static_cast<std::size_t>(virtual_key)] & 0x80) != 0;
    }
    // Ctrl + Shift + Alt held together: the chord of the hidden keys.
    bool Chord() const;
};

struct Game {
    std::int32_t state = kTitle;  // GameState
    std::int32_t StageNumber = 0;
    std::int32_t PaddleX = 0;
    Ball ball;
    Stage stage;
    // The last stage file that could not be taken: named on the title, and on the stage-clear
    // screen when it was the next stage of the run.
    std::string refused_file;
};

// One timer tick (without the repaint).
void Tick(Game& game, const TickInput& input);

// One step of the play state (ball, blocks, walls, paddle, lives, the chord's letters).
void PlayStep(Game& game, const TickInput& input);

// Starts a stage file: a new game from the title or the next stage of a run. A refused file
// leaves the stage, the lives and the state as they were, and the screen names the file.
void EnterStage(Game& game, int number, bool new_game);

// The paddle's centre: the cursor's client x, clamped to the field.
void FollowMouse(Game& game, const TickInput& input);

}  // namespace brickfall
