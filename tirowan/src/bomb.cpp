/*
 * Joins the bomb's flight state to its sprite and chain: Reset, Step and Launch each move the
 * chain's end to the bomb after changing the state. Draw draws the chain first and then the 64 x
 * 64 sprite on top. Load must come before Update and Draw, which use window_ and graphics_.
 */
#include "bomb.h"

#include "pointer.h"

namespace tirowan {

int Bomb::Load(framework::GraphicsSystem* graphics, platform::WindowHandle window) {
    graphics_ = graphics;
    window_ = window;
    sprite_.LoadTexture(graphics->GetDevice(), "data\\bomb.png");
    sprite_.SetTextureSize(64, 64);
    chain_.Load(graphics, window);
    return 0;
}

void Bomb::Reset(int x, int y) {
    ResetBomb(state_, x, y);
    chain_.Update(state_.x, state_.y);
}

int Bomb::Update() {
    // Reads the live pointer for this window and passes it to Step, so replays can call Step with
    // recorded samples instead.
    Step(ReadPointer(window_));
    return 0;
}

void Bomb::Step(const PointerSample& pointer) {
    StepBomb(state_, pointer);
    chain_.Update(state_.x, state_.y);
}

void Bomb::Launch(double x, double y, double vx, double vy) {
    state_.x = x;
    state_.y = y;
    state_.vx = vx;
    state_.vy = vy;
    state_.grabbed = 0;
    state_.flying = 1;
    // The brake restarts as it does on a release in StepBomb.
    state_.brake = kBrakeStart;
    chain_.Update(x, y);
}

int Bomb::Draw() {
    graphics_->SetBlendMode(framework::kBlendAlpha);
    chain_.Draw();
    // The 32-pixel offsets centre the 64 x 64 sprite on the bomb's position.
    sprite_.DrawWhole(static_cast<float>(state_.x - 32.0), static_cast<float>(state_.y - 32.0),
                      0.0f, 64.0f, 64.0f);
    return 0;
}

}  // namespace tirowan
