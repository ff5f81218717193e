/*
 * Runs one round. Load sets wrapping, point-sampled textures and loads the sprites and game
 * objects, Enter resets them, and each Update either plays a step or advances the ending. Update
 * and Draw share the end state, end timer, result phase and phase counter. The counter is the
 * darkening alpha in phase 0, the text alpha in phase 1 and the fade-to-black alpha in phase 2.
 * The total is stored in GameResult before the scene index switches to name entry.
 */
#include "game_scene.h"

#include <cstdio>

#include "framework/graphics_system.h"
#include "framework/random_range.h"
#include "pointer.h"

namespace tirowan {

namespace {

// Darkening ends at overlay alpha 191, and DrawResult then holds the overlay at 192, so moving to
// phase 1 shows no jump.
constexpr int kDarkenSteps = 192;
constexpr int kFullAlpha = 255;
constexpr int kFadeInSteps = 255;
constexpr int kLastFlashTimer = 60;
constexpr int kFlashEvery = 5;
constexpr std::uint32_t kFieldColour = 0xFF10C010;  // opaque (16, 192, 16)

void SetSampler(platform::gfx::Device* device, platform::gfx::SamplerState state,
                std::uint32_t value) {
    device->SetSamplerState(0, state, value);
}

}  // namespace

int GameScene::Load(framework::GraphicsSystem* graphics, int* current_scene) {
    Scene::Load(graphics, current_scene);
    graphics_ = graphics;
    scene_index_ = current_scene;

    using platform::gfx::Address;
    using platform::gfx::Filter;
    using platform::gfx::SamplerState;
    platform::gfx::Device* device = graphics->GetDevice();
    SetSampler(device, SamplerState::AddressU, static_cast<std::uint32_t>(Address::Wrap));
    SetSampler(device, SamplerState::AddressV, static_cast<std::uint32_t>(Address::Wrap));
    SetSampler(device, SamplerState::MinFilter, static_cast<std::uint32_t>(Filter::Point));
    SetSampler(device, SamplerState::MagFilter, static_cast<std::uint32_t>(Filter::Point));

    const platform::WindowHandle window = graphics->GetWindowHandle();
    bomb_.Load(graphics, window);
    core_.Load(graphics, window);
    panel_.Load(graphics, window);
    flashes_.Load(graphics);
    combo_.Load(graphics);
    cursor_.Load(graphics, window);
    gauge_.Load(graphics);
    enemies_.Load(graphics, window, &bomb_, &core_);
    font_.Load(graphics, window);

    background_.LoadTexture(device, "data\\bg.png");
    background_.SetTextureSize(512, 512);
    overlay_.Init(device);
    return 0;
}

void GameScene::Enter() {
    panel_.Reset();
    core_.Reset(320, 240);
    bomb_.Reset(320, 240);
    enemies_.Clear();
    gauge_.Reset();
    end_state_ = EndState::None;
    result_phase_ = 0;
    phase_counter_ = 0;
    combo_bonus_ = 0;
    clear_bonus_ = 0;
    total_ = 0;
    end_timer_ = 0;
    combo_.Reset();
    // Counts down once per play step, so the black overlay fades out over 255 steps.
    fade_in_ = kFadeInSteps;
    flashes_.Clear();
}

int GameScene::Update() {
    const int t = panel_.GetTimeLeft();
    // The gauge updates before any early return, so it keeps draining and blinking through the
    // ending.
    gauge_.Update();

    // HP is tested before time, so a core destroyed on the last second still ends as GAME OVER.
    // The burst timer is set only on the step that enters that state, so later steps let it run
    // down.
    if (core_.GetHp() <= 0.0) {
        if (end_state_ == EndState::None) {
            end_timer_ = kGameOverBurstSteps;
        }
        end_state_ = EndState::GameOver;
    } else if (t < 1) {
        end_state_ = EndState::TimeOver;
    } else if (end_state_ == EndState::None) {
        PlayStep(t);
        return 0;
    }

    if (end_timer_ != 0) {
        --end_timer_;
        flashes_.Update();
        // The timer runs from 179 down to 0. A flash is added at 175, 170, ..., 65, which is 23 in
        // all, and the last 60 steps only update the existing ones.
        if (end_timer_ > kLastFlashTimer && end_timer_ % kFlashEvery == 0) {
            const float r1 = framework::RandomRange(-64.0f, 64.0f);
            const float r2 = framework::RandomRange(-64.0f, 64.0f);
            flashes_.Add(320.0 + r2, 240.0 + r1);
        }
        return 0;
    }

    StepResult();
    return 0;
}

void GameScene::PlayStep(int t) {
    panel_.Update();
    core_.Update();
    bomb_.Update();
    // Kills feed the combo before scoring, so this step's points are credited with a combo that
    // already counts them.
    const KillTally tally = enemies_.Update(t);
    combo_.Update(tally.kills);
    panel_.AddScore(CreditedPoints(tally.points, combo_.GetCombo()));
    if (fade_in_ > 0) {
        --fade_in_;
    }
}

void GameScene::StepResult() {
    switch (result_phase_) {
        case 0:
            // Phase 0 counts to 191 while the picture darkens. At 192 the bonuses are fixed once
            // and phase 1 starts from 0.
            ++phase_counter_;
            if (phase_counter_ < kDarkenSteps) {
                return;
            }
            phase_counter_ = 0;
            result_phase_ = 1;
            combo_bonus_ = ComboBonus(combo_.GetMaxCombo());
            clear_bonus_ = ClearBonus(core_.GetHp(), end_state_);
            total_ = panel_.GetScore() + clear_bonus_ + combo_bonus_;
            // Padded to eight digits, so 4500 prints as 00004500. Sixteen bytes also fit a signed
            // int at its widest.
            std::snprintf(combo_bonus_text_, sizeof combo_bonus_text_, "%08d", combo_bonus_);
            std::snprintf(clear_bonus_text_, sizeof clear_bonus_text_, "%08d", clear_bonus_);
            std::snprintf(total_text_, sizeof total_text_, "%08d", total_);
            std::snprintf(score_text_, sizeof score_text_, "%08d", panel_.GetScore());
            return;
        case 1:
            // The text fades in over 255 steps, and the held button is accepted only once the text
            // is fully visible.
            if (phase_counter_ < kFullAlpha) {
                ++phase_counter_;
            }
            if (phase_counter_ == kFullAlpha &&
                ReadPointer(graphics_->GetWindowHandle()).left_down) {
                result_phase_ = 2;
                phase_counter_ = 0;
            }
            return;
        default:
            // Rising by 2 per step, the counter goes from 254 to 256 on the 128th step, then
            // clamps to 255 and hands over the total.
            phase_counter_ += 2;
            if (phase_counter_ >= kFullAlpha) {
                phase_counter_ = kFullAlpha;
                result_.SetScore(total_);
                *scene_index_ = kSceneNameEntry;
            }
            return;
    }
}

void GameScene::Draw() {
    platform::gfx::Device* device = graphics_->GetDevice();
    device->Clear(0, nullptr, platform::gfx::kClearTarget | platform::gfx::kClearZBuffer,
                  kFieldColour, 1.0f, 0);
    graphics_->SetDefaultStageStates();
    graphics_->SetBlendMode(framework::kBlendAlpha);

    background_.SetAlpha(255);
    background_.DrawWhole(64.0f, -16.0f, 0.0f, 512.0f, 512.0f);

    // Draw order sets the layering: core, enemies, bomb, flashes, then panel, combo and gauge. The
    // ending, the fade-in and the cursor go on top.
    core_.Draw();
    enemies_.Draw();
    bomb_.Draw();
    flashes_.Draw();
    panel_.Draw();
    combo_.Draw();
    gauge_.Draw(500, 390, static_cast<int>(core_.GetHp()));

    if (end_state_ != EndState::None) {
        DrawResult();
    }

    if (fade_in_ > 0) {
        overlay_.SetAngle(0.0f);
        overlay_.SetColor(0, 0, 0);
        overlay_.SetAlpha(static_cast<std::uint8_t>(fade_in_));
        overlay_.Draw(0.0f, 0.0f, 0.0f, 640.0f, 480.0f);
    }

    cursor_.Draw();
}

void GameScene::DrawResult() {
    overlay_.SetAngle(0.0f);
    overlay_.SetColor(0, 0, 0);
    int headline_alpha = kFullAlpha;
    if (result_phase_ == 0) {
        overlay_.SetAlpha(static_cast<std::uint8_t>(phase_counter_));
        overlay_.Draw(0.0f, 0.0f, 0.0f, 640.0f, 480.0f);
        // Scales the 0..191 counter to 0..255, so 96 gives 127 and the headline fades in with the
        // darkening.
        headline_alpha =
            static_cast<int>(static_cast<double>(phase_counter_) / kDarkenSteps * kFullAlpha);
    } else {
        overlay_.SetAlpha(192);
        overlay_.Draw(0.0f, 0.0f, 0.0f, 640.0f, 480.0f);
        font_.SetPitch(24);
        font_.SetAlpha(result_phase_ == 1 ? phase_counter_ : kFullAlpha);
        font_.DrawText(188, 140, "YOUR  SCORE", kFontWhite);
        font_.DrawText(80, 190, "SCORE", kFontWhite);
        font_.DrawText(400, 190, score_text_, kFontWhite);
        font_.DrawText(80, 230, "COMBO BONUS", kFontWhite);
        font_.DrawText(400, 230, combo_bonus_text_, kFontWhite);
        font_.DrawText(80, 270, "CLEAR BONUS", kFontWhite);
        font_.DrawText(400, 270, clear_bonus_text_, kFontWhite);
        font_.DrawText(80, 320, "TOTAL", kFontWhite);
        font_.DrawText(400, 320, total_text_, kFontWhite);
    }

    font_.SetPitch(24);
    font_.SetAlpha(headline_alpha);
    font_.DrawText(200, 70, end_state_ == EndState::GameOver ? "GAME OVER" : "TIME OVER",
                   kFontBright);

    // The fade to black covers the table and the headline. Only the cursor, drawn later by Draw,
    // stays above it.
    if (result_phase_ == 2) {
        overlay_.SetAlpha(static_cast<std::uint8_t>(phase_counter_));
        overlay_.Draw(0.0f, 0.0f, 0.0f, 640.0f, 480.0f);
    }
}

}  // namespace tirowan
