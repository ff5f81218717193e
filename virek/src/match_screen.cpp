// The match screen: serve, ball, paddles, walls, goals, the three ways a match ends, and its
// picture.
#include <cstdio>

#include "input.h"
#include "paddle_game.h"
#include "platform/clock.h"
#include "platform/keys.h"

namespace virek {
namespace {

// Runs a match one step at a time. UpdateMatch moves the ball, paddles, goals and sparks while
// running is set, then lets the chosen mode decide when play ends. DrawMatch paints the court,
// scores, countdowns, clock and end fade from the same MatchState. A serve holds the ball in front
// of the server for 120 steps, then GO shows for 40 more. Either way of ending sets running to 0
// and a 120-step end delay, after which the result screen takes over.
constexpr std::int32_t kServeSteps = 120;
constexpr std::int32_t kGoSteps = 40;
constexpr std::int32_t kFestivalTimeLeft = 181;  // the clock shows 180
constexpr std::int32_t kEndDelaySteps = 120;
constexpr std::int32_t kLastSecondsSparks = 30;
constexpr std::uint32_t kSecondMs = 1000;
constexpr double kMaxDownSpeed = 7.0;
constexpr double kRedHitMaxUpSpeed = -6.0;
constexpr double kBlueHitMaxDownSpeed = 6.0;
constexpr double kServeOffset = 32.0;
constexpr double kMidLineMargin = 16.0;
constexpr int kKeyA = 0x41;
constexpr int kKeyD = 0x44;
constexpr int kKeyS = 0x53;
constexpr int kKeyW = 0x57;

}  // namespace

// Puts the paddles and the ball back at their start spots with 0 points; server 1, blue, serves
// first.
int PaddleGame::StartMatch() {
    red_.Setup(320, 448, 64, 16, 4, 0);
    blue_.Setup(320, 32, 64, 16, 4, 0);
    ball_.Setup(320, 240, 16, 16, 4, 2);
    match_.running = 1;
    match_.in_play = 0;
    match_.server = 1;
    match_.serve_countdown = kServeSteps;
    match_.go_countdown = kGoSteps;
    match_.goal_flash_side = 0;
    match_.goal_flash = 0;
    match_.last_hitter = 0;
    match_.time_left = kFestivalTimeLeft;
    match_.time_flash = 0;
    match_.end_delay = 0;
    screen_ = kScreenMatch;
    sparks_.Clear();
    return 0;
}

void PaddleGame::MoveRedPaddleByKeys() {
    // Left is tested before right and up before down, so opposite keys held together favour left
    // and up. A step is taken only if the paddle's edge stays inside the bound afterwards, so the
    // paddle stops short instead of being clamped. Red is kept between the midline and its goal
    // line, with a 16 margin on each.
    const double half_w = red_.GetWidth() / 2;
    const double half_h = red_.GetHeight() / 2;
    if (IsKeyHeld(platform::kVkLeft)) {
        if (red_.PredictMove(kMoveLeft) - half_w >= court_.Edge(kEdgeLeft)) {
            red_.Move(kMoveLeft);
        }
    } else if (IsKeyHeld(platform::kVkRight)) {
        if (red_.PredictMove(kMoveRight) + half_w <= court_.Edge(kEdgeRight)) {
            red_.Move(kMoveRight);
        }
    }
    if (IsKeyHeld(platform::kVkUp)) {
        if (red_.PredictMove(kMoveUp) - half_h >= court_.Edge(kEdgeMiddle) + kMidLineMargin) {
            red_.Move(kMoveUp);
        }
    } else if (IsKeyHeld(platform::kVkDown)) {
        if (red_.PredictMove(kMoveDown) + half_h <= court_.Edge(kEdgeBottom) - kMidLineMargin) {
            red_.Move(kMoveDown);
        }
    }
}

// The same rules on W, A, S and D for blue, which is kept between the top goal line and the
// midline.
void PaddleGame::MoveBluePaddleByKeys() {
    const double half_w = blue_.GetWidth() / 2;
    const double half_h = blue_.GetHeight() / 2;
    if (IsKeyHeld(kKeyA)) {
        if (blue_.PredictMove(kMoveLeft) - half_w >= court_.Edge(kEdgeLeft)) {
            blue_.Move(kMoveLeft);
        }
    } else if (IsKeyHeld(kKeyD)) {
        if (blue_.PredictMove(kMoveRight) + half_w <= court_.Edge(kEdgeRight)) {
            blue_.Move(kMoveRight);
        }
    }
    if (IsKeyHeld(kKeyW)) {
        if (blue_.PredictMove(kMoveUp) - half_h >= court_.Edge(kEdgeTop) + kMidLineMargin) {
            blue_.Move(kMoveUp);
        }
    } else if (IsKeyHeld(kKeyS)) {
        if (blue_.PredictMove(kMoveDown) + half_h <= court_.Edge(kEdgeMiddle) - kMidLineMargin) {
            blue_.Move(kMoveDown);
        }
    }
}

void PaddleGame::GoToResult() {
    ResetResult();
    screen_ = kScreenResult;
    sparks_.Clear();
}

// The ball in play, or held on the server's paddle until the serve countdown runs out.
void PaddleGame::MoveOrServeBall() {
    MatchState& m = match_;
    // Only downward speed is capped here.
    if (m.in_play != 0) {
        ball_.Update();
        if (ball_.GetVY() >= kMaxDownSpeed) {
            ball_.SetVY(kMaxDownSpeed);
        }
        return;
    }
    // A held ball is placed 32 above red or 32 below blue on every step, so it follows a moving
    // server.
    ball_.ResetTrail();
    const Paddle& server = m.server == 0 ? red_ : blue_;
    const double x = server.GetX();
    const double y = server.GetY() + (m.server == 0 ? -kServeOffset : kServeOffset);
    ball_.SetPosition(x, y);
    --m.serve_countdown;
    // After 120 steps the ball is set up again at that spot and launched. serve_countdown then
    // rests at 0, which is what lets the GO countdown run.
    if (m.serve_countdown <= 0) {
        ball_.Setup(x, y, 16, 16, 4, m.server + 1);
        ball_.SetPull(m.server == 0 ? kPull : -kPull);  // toward the server's side
        m.in_play = 1;
    }
}

// goal 1: past red's line, else past blue's. That side's paddle takes the point and the flash;
// the other side serves.
void PaddleGame::ScoreGoal(int goal) {
    MatchState& m = match_;
    // Example: goal 1 gives red a point, flashes side 1, hands the serve to blue (server 1) and
    // counts blue as the last hitter.
    const bool red_line = goal == 1;
    sparks_.Spawn(ball_.GetX(), ball_.GetY(), 16, 32);
    m.serve_countdown = kServeSteps;
    m.go_countdown = kGoSteps;
    Paddle& side = red_line ? red_ : blue_;
    // At 99 points neither the count nor the flash changes, but the serve still passes.
    if (side.GetPoints() < Paddle::kMaxPoints) {
        side.AddPoint();
        m.goal_flash_side = red_line ? 1 : 2;
        m.goal_flash = 255;
    }
    m.server = red_line ? 1 : 0;
    m.last_hitter = red_line ? 2 : 1;
    m.in_play = 0;
}

void PaddleGame::BounceOffPaddles() {
    MatchState& m = match_;
    if (ball_.HitPaddle(red_) != 0) {
        sparks_.SpawnColored(ball_.GetX(), ball_.GetY(), 255, 96, 96, 4, 32);
        // Caps the ball's speed away from each paddle: at most 6 upward after red, and at most 6
        // downward after blue.
        if (ball_.GetVY() <= kRedHitMaxUpSpeed) {
            ball_.SetVY(kRedHitMaxUpSpeed);
        }
        m.last_hitter = 1;
    }
    if (ball_.HitPaddle(blue_) != 0) {
        sparks_.SpawnColored(ball_.GetX(), ball_.GetY(), 96, 96, 255, 4, 32);
        if (ball_.GetVY() >= kBlueHitMaxDownSpeed) {
            ball_.SetVY(kBlueHitMaxDownSpeed);
        }
        m.last_hitter = 2;
    }
}

void PaddleGame::StepRunningMatch() {
    MatchState& m = match_;
    MoveOrServeBall();
    // GO counts down only after the launch, once serve_countdown has reached 0.
    if (m.go_countdown > 0 && m.serve_countdown == 0) {
        --m.go_countdown;
    }
    // With the computer player on, blue follows the ball's x exactly, and the W, A, S, D keys
    // still move it afterwards.
    if (settings_.computer_player == 1) {
        blue_.AIMove(1, ball_.GetX());
    }
    MoveRedPaddleByKeys();
    MoveBluePaddleByKeys();

    if (ball_.BounceOffWalls(court_) != 0) {
        sparks_.Spawn(ball_.GetX(), ball_.GetY(), 4, 32);
        ball_.SetPull(-ball_.GetPull());
    }
    // Goals are tested before paddle bounces within the same step.
    if (const int goal = ball_.TestGoal(court_); goal != 0) {
        ScoreGoal(goal);
    }
    // The flash drops 8 a step, so 255 reaches -1 after 32 steps and then clears.
    if (m.goal_flash_side == 1 || m.goal_flash_side == 2) {
        m.goal_flash -= 8;
        if (m.goal_flash <= 0) {
            m.goal_flash_side = 0;
            m.goal_flash = 0;
        }
    }
    BounceOffPaddles();

    sparks_.Update();
    red_.UpdateTrail();
    blue_.UpdateTrail();
}

// A points match stops when a side reaches the target, then waits before the result.
void PaddleGame::EndPointsMatch(std::int32_t target) {
    MatchState& m = match_;
    m.time_left = 0;
    // time_left is held at 0 in points modes. Points rise one at a time and stop rising once
    // running is 0, so the target is met exactly. The first step at the target stops play and arms
    // the delay. Each later step counts the delay down, so the result appears 120 steps after the
    // stop.
    if (red_.GetPoints() != target && blue_.GetPoints() != target) {
        return;
    }
    if (m.running != 0) {
        m.running = 0;
        m.end_delay = kEndDelaySteps;
        return;
    }
    --m.end_delay;
    if (m.end_delay <= 0) {
        GoToResult();
    }
}

int PaddleGame::UpdateMatch() {
    MatchState& m = match_;
    if (m.running != 0) {
        StepRunningMatch();
    }
    // The clock's reference time is taken on the first call that reaches this point.
    if (!m.last_tick_taken) {
        m.last_tick = platform::GetTime();
        m.last_tick_taken = true;
    }
    switch (settings_.match_mode) {
        case kModeMatch11:
            EndPointsMatch(11);
            break;
        case kModeMatch99:
            EndPointsMatch(99);
            break;
        case kModeFestival:
            UpdateFestivalClock();
            break;
        default:
            break;  // a mode from the file outside the menu's range never ends
    }
    return 0;
}

void PaddleGame::UpdateFestivalClock() {
    MatchState& m = match_;
    // In the last 30 seconds, every step sprays sparks at the ball in the last hitter's colour:
    // red for 1, and blue otherwise, including 0.
    if (m.time_left <= kLastSecondsSparks) {
        if (m.last_hitter == 1) {
            sparks_.SpawnColored(ball_.GetX(), ball_.GetY(), 255, 16, 16, 2, 10);
        } else {
            sparks_.SpawnColored(ball_.GetX(), ball_.GetY(), 16, 16, 255, 2, 10);
        }
    }
    const std::uint32_t now = platform::GetTime();
    // Unsigned subtraction keeps the elapsed time right when the millisecond counter wraps. At
    // most one second is taken per step, and last_tick moves to now, so a late step does not catch
    // up.
    if (m.time_left > 1 && static_cast<std::uint32_t>(now - m.last_tick) >= kSecondMs) {
        --m.time_left;
        if (m.time_left == 1) {
            m.running = 0;
            m.end_delay = kEndDelaySteps;
        }
        m.time_flash = 255;
        m.last_tick = now;
    }
    m.time_flash -= 8;
    if (m.time_flash < 0) {
        m.time_flash = 0;
    }
    // On the step that reaches 1, the delay is set to 120 and counted to 119 at once.
    if (m.time_left == 1) {
        --m.end_delay;
        if (m.end_delay <= 0) {
            GoToResult();
        }
    }
}

void PaddleGame::DrawPoints(std::int32_t points, std::int32_t flash_side, std::int32_t side, int x,
                            int y, int dot, int advance) {
    char text[16];
    // During a flash on this side, the new count fades in at 255 - flash while the old count
    // (points - 1) fades out with the flash. Example: at flash 255 only the old count shows.
    if (flash_side == side) {
        std::snprintf(text, sizeof text, "%02d", points);
        font_.SetAlpha(static_cast<std::uint8_t>(255 - match_.goal_flash));
        font_.DrawString(text, x, y, dot, dot, advance);
        std::snprintf(text, sizeof text, "%02d", points - 1);
        font_.SetAlpha(static_cast<std::uint8_t>(match_.goal_flash));
        font_.DrawString(text, x, y, dot, dot, advance);
    } else {
        std::snprintf(text, sizeof text, "%02d", points);
        font_.SetAlpha(255);
        font_.DrawString(text, x, y, dot, dot, advance);
    }
}

// Red's count is drawn in blue at top left, and blue's count in red at bottom right.
void PaddleGame::DrawScores() {
    // Each side shows the goals the other paddle conceded.
    font_.SetColor(16, 16, 255);
    font_.SetAlpha(255);
    font_.DrawString("SCORE", 0, 96, 4, 4, 20);
    DrawPoints(red_.GetPoints(), match_.goal_flash_side, 1, 0, 0, 16, 50);
    font_.SetColor(255, 16, 16);
    font_.SetAlpha(255);
    font_.DrawString("SCORE", 540, 368, 4, 4, 20);
    DrawPoints(blue_.GetPoints(), match_.goal_flash_side, 2, 540, 400, 16, 50);
}

void PaddleGame::DrawClock() {
    const std::int32_t t = match_.time_left;
    const std::int32_t f = match_.time_flash;
    char text[16];
    // Above 30 the clock is white with a TIME label, from 11 to 30 it is red without the label,
    // and at 10 or less it is large digits at a third of the alpha. A tick sets the flash to 255,
    // which shows t at full and then crossfades to t - 1, so the settled display is one below
    // time_left: 181 shows 180.
    if (t > 10) {
        if (t > 30) {
            font_.SetColor(255, 255, 255);
            font_.SetAlpha(255);
            font_.DrawString("TIME", 544, 188, 4, 4, 22);
        } else {
            font_.SetColor(255, 8, 8);
        }
        std::snprintf(text, sizeof text, "%03d", t - 1);
        font_.SetAlpha(static_cast<std::uint8_t>(255 - f));
        font_.DrawString(text, 544, 220, 8, 8, 32);
        std::snprintf(text, sizeof text, "%03d", t);
        font_.SetAlpha(static_cast<std::uint8_t>(f));
        font_.DrawString(text, 544, 220, 8, 8, 32);
    } else {
        font_.SetColor(255, 8, 8);
        std::snprintf(text, sizeof text, "%d", t - 1);
        font_.SetAlpha(static_cast<std::uint8_t>((255 - f) / 3));
        font_.DrawString(text, 272, 160, 32, 32, 120);
        std::snprintf(text, sizeof text, "%d", t);
        font_.SetAlpha(static_cast<std::uint8_t>(f / 3));
        font_.DrawString(text, 272, 160, 32, 32, 120);
    }
}

int PaddleGame::DrawMatch() {
    BeginFrame(kClearNearBlack, true);
    Idle();
    graphics_.SetBlendMode(framework::kBlendAlpha);
    font_.SetAlpha(4);
    font_.SetColor(255, 255, 255);
    font_.DrawString("VIREK", 195, 210, 12, 12, 50);

    graphics_.SetBlendMode(framework::kBlendOpaque);
    court_.Draw();
    red_.Draw();
    blue_.Draw();
    ball_.Draw();

    graphics_.SetBlendMode(framework::kBlendAdditive);
    sparks_.Draw();

    graphics_.SetBlendMode(framework::kBlendAlpha);
    DrawScores();

    char text[16];
    if (match_.serve_countdown > 0) {
        // The digit is steps / 40 + 1 and the alpha is (steps % 40) * 3.1875, which peaks near
        // 124. Example: 119 shows 3 at alpha 124, 79 shows 2, and 39 shows 1.
        std::snprintf(text, sizeof text, "%d", match_.serve_countdown / 40 + 1);
        font_.SetColor(255, 255, 255);
        font_.SetAlpha(static_cast<std::uint8_t>(
            static_cast<std::int32_t>((match_.serve_countdown % 40) * 3.1875)));
        font_.DrawString(text, 284, 180, 24, 24, 0);
    }
    if (match_.go_countdown > 0 && match_.serve_countdown == 0) {
        font_.SetColor(255, 255, 255);
        font_.SetAlpha(static_cast<std::uint8_t>(
            static_cast<std::int32_t>((match_.go_countdown % 40) * 3.1875)));
        font_.DrawString("GO", 234, 180, 24, 24, 100);
    }
    if (settings_.match_mode == kModeFestival) {
        DrawClock();
    }
    // The alpha rises as end_delay falls: 120 gives 0, 60 gives 127, and 1 gives about 252.
    if (match_.end_delay > 0) {
        fade_quad_.SetColor(8, 8, 8);
        fade_quad_.SetAlpha(static_cast<std::uint8_t>(static_cast<std::int32_t>(
            (1.0f - static_cast<float>(match_.end_delay) * (1.0f / 120.0f)) * 255.0f)));
        fade_quad_.Draw(0, 0, 0, 640, 480);
    }
    EndFrame();
    return 0;
}

}  // namespace virek
