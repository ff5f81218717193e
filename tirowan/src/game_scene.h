#pragma once
// One 180-second round: the core in the middle, enemies from every edge, the bomb on its spring;
// then GAME OVER (after a burst of flashes) or TIME OVER, the result screen with its bonuses,
// and the hand-over of the total to name entry.
#include "bitmap_font.h"
#include "bomb.h"
#include "combo_counter.h"
#include "enemy_manager.h"
#include "flash_effects.h"
#include "framework/color_quad.h"
#include "framework/scene.h"
#include "framework/sprite.h"
#include "game_result.h"
#include "home_base.h"
#include "hp_gauge.h"
#include "mouse_cursor.h"
#include "round_rules.h"
#include "scene_index.h"
#include "score_panel.h"

namespace tirowan {

inline constexpr int kGameOverBurstSteps = 180;

class GameScene : public framework::Scene {
  public:
    int Load(framework::GraphicsSystem* graphics, int* current_scene) override;
    void Enter() override;
    int Update() override;
    void Draw() override;

    EndState GetEndState() const { return end_state_; }
    int EndTimer() const { return end_timer_; }
    int ResultPhase() const { return result_phase_; }
    int PhaseCounter() const { return phase_counter_; }
    int GetComboBonus() const { return combo_bonus_; }
    int GetClearBonus() const { return clear_bonus_; }
    int GetTotal() const { return total_; }
    int FadeIn() const { return fade_in_; }

    Bomb& GetBomb() { return bomb_; }
    HomeBase& Core() { return core_; }
    ScorePanel& Panel() { return panel_; }
    EnemyManager& Enemies() { return enemies_; }
    ComboCounter& Combo() { return combo_; }
    HpGauge& Gauge() { return gauge_; }
    FlashEffects& Flashes() { return flashes_; }

  private:
    void PlayStep(int t);
    void StepResult();
    void DrawResult();

    framework::GraphicsSystem* graphics_ = nullptr;
    int* scene_index_ = nullptr;
    framework::Sprite background_;
    Bomb bomb_;
    HomeBase core_;
    BitmapFont font_;
    ScorePanel panel_;
    EnemyManager enemies_;
    framework::ColorQuad overlay_;
    MouseCursor cursor_;
    HpGauge gauge_;
    ComboCounter combo_;
    GameResult result_;
    FlashEffects flashes_;

    EndState end_state_ = EndState::None;
    int end_timer_ = 0;
    int result_phase_ = 0;
    int phase_counter_ = 0;
    int combo_bonus_ = 0;
    int clear_bonus_ = 0;
    int total_ = 0;
    int fade_in_ = 0;
    char score_text_[16] = {};
    char combo_bonus_text_[16] = {};
    char clear_bonus_text_[16] = {};
    char total_text_[16] = {};
};

}  // namespace tirowan
