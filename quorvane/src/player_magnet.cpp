/*
 * Moves the player magnet by the cursor's offset from the client point (320, 240), re-centres the
 * cursor each update, and keeps the magnet out of wall tiles axis by axis. Update also sets the
 * angle from the line between the ball and the magnet. centred_view_ is cleared by every Update,
 * so SetCentredView must follow Update for Draw to use the screen-centre spot.
 */
#include "player_magnet.h"

#include <cmath>

#include "game_engine.h"
#include "platform/window.h"
#include "stage_map.h"
#include "tile_kind.h"

namespace quorvane {

namespace {

constexpr int kCentreX = 320;
constexpr int kCentreY = 240;
constexpr double kDegreesPerRadian = 57.29577791868204;

bool Blocks(const StageMap* map, std::int32_t x, std::int32_t y) {
    return map != nullptr && HoldsMagnet(map->GetCell(x / kCellSize, y / kCellSize));
}

}  // namespace

bool HoldsMagnet(std::int32_t tile) {
    return tile == kWall || tile == kStopWall || tile == kMagnetWall;
}

int PlayerMagnet::Init(GameEngine* engine, MouseState* mouse, KeyboardState* keyboard,
                       const StageMap* map) {
    engine_ = engine;
    mouse_ = mouse;
    keyboard_ = keyboard;
    map_ = map;
    engine_->SetColourKey(1, 255, 255, 255);
    texture_ = engine_->LoadTexture("image\\magnet1.png");
    angle_ = 0.0;
    x_ = y_ = 100;
    return 0;
}

int PlayerMagnet::Update(int /*camera_x*/, int /*camera_y*/, int ball_x, int ball_y) {
    previous_x_ = x_;
    previous_y_ = y_;
    centred_view_ = false;
    platform::Point cursor{};
    platform::GetCursorPos(&cursor);
    const platform::WindowHandle window = engine_ != nullptr ? engine_->Window() : nullptr;
    platform::ScreenToClient(window, &cursor);
    float dx = static_cast<float>(cursor.x - kCentreX);
    float dy = static_cast<float>(cursor.y - kCentreY);
    platform::Point centre{kCentreX, kCentreY};
    platform::ClientToScreen(window, &centre);
    platform::SetCursorPos(centre.x, centre.y);
    const int len = static_cast<int>(std::sqrt(dx * dx + dy * dy));
    // Each step is held to 16 pixels along the cursor's direction: an offset of 30, 40 has length
    // 50 and becomes 9.6, 12.8, which is truncated when added.
    if (len > 16) {
        dx *= 16.0f / static_cast<float>(len);
        dy *= 16.0f / static_cast<float>(len);
    }
    x_ = static_cast<std::int32_t>(static_cast<float>(x_) + dx);
    y_ = static_cast<std::int32_t>(static_cast<float>(y_) + dy);
    Block();
    ball_x_ = ball_x;
    ball_y_ = ball_y;
    // With the magnet on the ball the direction is undefined, so the last angle is kept.
    if (x_ != ball_x || y_ != ball_y) {
        angle_ = std::atan2(x_ - ball_x_, y_ - ball_y_) * kDegreesPerRadian;
    }
    return 0;
}

void PlayerMagnet::Block() {
    // Each axis is tested with the other axis' previous value, and y is tested before x can roll
    // back, so a diagonal move into a corner holds each axis on its own.
    const bool y_blocked = Blocks(map_, previous_x_, y_);
    if (Blocks(map_, x_, previous_y_)) {
        x_ = previous_x_;
    }
    if (y_blocked) {
        y_ = previous_y_;
    }
}

int PlayerMagnet::Draw(int camera_x, int camera_y) const {
    engine_->SetTextureCentre(texture_, 1, 16, 16);
    const int at_x = centred_view_ ? 304 : x_ - camera_x - 16;
    const int at_y = centred_view_ ? 224 : y_ - camera_y - 16;
    engine_->DrawSprite(at_x, at_y, 0, 0, 32, 32, 1.0f, 1.0f, static_cast<int>(angle_), texture_);
    return 0;
}

void PlayerMagnet::SetPosition(std::int32_t x, std::int32_t y) {
    x_ = start_x_ = x;
    y_ = start_y_ = y;
}

void PlayerMagnet::ResetPosition() {
    x_ = start_x_;
    y_ = start_y_;
}

void PlayerMagnet::Reset() {
    angle_ = 0.0;
    x_ = y_ = 100;
}

}  // namespace quorvane
