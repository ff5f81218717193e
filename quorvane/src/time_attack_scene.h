/*
 * TimeAttackScene keeps everything one session needs in a single object: the engine pointer, which
 * is null until Init receives it, keyboard and mouse state, both magnet fields, the map, the ball,
 * the player's magnet, the opening, the menu, the time panel and the records. A caller drives
 * Update and Draw once per frame, and Update's return value lets that caller end its loop. The
 * const accessors report phase, stage, clocks, camera and fade values. The non-const ones hand out
 * the ball, magnet, menu and opening so they can be changed directly.
 */
#pragma once
// The whole game after start-up: opening, menu, stage intro, countdown, play, respawn, stage
// result, fade-out and the final pages, with the run clock against a 300-second budget.
#include <array>
#include <cstdint>
#include <memory>

#include "input_state.h"
#include "magnet_ball.h"
#include "magnet_field.h"
#include "opening_screen.h"
#include "player_magnet.h"
#include "record_book.h"
#include "stage_map.h"
#include "time_panel.h"
#include "title_menu.h"

namespace quorvane {

class GameEngine;

// Each value is fixed by its initialiser, and 5 is left out, so adding or reordering names never
// shifts the numbers that already exist.
enum class ScenePhase : std::int32_t {
    kOpening = 0,
    kMenu = 1,
    kPlay = 2,
    kRespawn = 3,
    kCountdown = 4,
    kStageResult = 6,
    kFadeOut = 7,
    kNextStage = 8,
    kStageIntro = 9,
};

// The camera starts on the ball, because camera_mode_ defaults to kBall.
enum class CameraMode : std::uint8_t { kPlayerMagnet = 0, kBall = 1 };

class TimeAttackScene {
  public:
    int Init(GameEngine* engine);
    // -1 when Escape is down, else 0.
    int Update();
    int Draw();
    void NextStage();
    bool ResultDelay();
    bool FadeIn();
    bool FadeOut();
    void Reset();

    ScenePhase Phase() const { return phase_; }
    int Stage() const { return stage_; }
    float Remaining() const { return remaining_; }
    int FinalPage() const { return final_page_; }
    CameraMode Camera() const { return camera_mode_; }
    int CameraX() const { return camera_x_; }
    int CameraY() const { return camera_y_; }
    int Counter() const { return counter_; }
    float FadeAlpha() const { return fade_alpha_; }
    // The kStageCount entries read as zero until written, because run_stages_ is
    // value-initialised.
    const std::array<float, kStageCount>& RunStages() const { return run_stages_; }
    const RecordBook& Records() const { return records_; }
    MagnetBall& Ball() { return ball_; }
    const MagnetBall& Ball() const { return ball_; }
    PlayerMagnet& Magnet() { return magnet_; }
    const PlayerMagnet& Magnet() const { return magnet_; }
    TitleMenu& Menu() { return menu_; }
    OpeningScreen& Opening() { return opening_; }

  private:
    void ReadInput();
    bool Confirmed() const;
    void UpdatePhase();
    void UpdatePlay();
    void UpdateNextStage();
    void PutBack();
    void DrawPlayView();
    void DrawGrowing(int texture, float f);
    void DrawStageResult();
    void DrawFinalPages();
    float StagesBefore() const;

    GameEngine* engine_ = nullptr;
    KeyboardState keyboard_;
    MouseState mouse_;
    SmallMagnetField small_;
    BigMagnetField big_;
    StageMap map_;
    MagnetBall ball_;
    PlayerMagnet magnet_;
    OpeningScreen opening_;
    TitleMenu menu_;
    TimePanel panel_;
    RecordBook records_;

    std::int32_t camera_x_ = 0, camera_y_ = 0;
    int stage_ = 0;
    ScenePhase phase_ = ScenePhase::kOpening;
    float fade_alpha_ = 0.0f;
    std::int32_t counter_ = 0;
    std::int32_t slide_steps_ = 10;
    std::int32_t death_wait_ = 100;
    bool go_ = false;
    bool enter_ = true;
    float slide_start_x_ = 0.0f, slide_start_y_ = 0.0f;
    CameraMode camera_mode_ = CameraMode::kBall;
    float stage_start_ = 0.0f;
    bool timer_not_started_ = true;
    bool time_recorded_ = false;
    float remaining_ = 0.0f;
    float budget_ = 300.0f;
    std::int32_t result_delay_ = 50;
    std::int32_t reveal_ = 0;
    int final_page_ = 0;
    std::array<float, kStageCount> run_stages_{};
    float run_total_ = 0.0f;
    int cleared_ = 0;  // stages of this run played to their end
    bool timed_out_ = false;
    // Picture handles stay -1 until assigned, the same default TimePanel and TitleMenu use for
    // textures not yet loaded.
    int three_ = -1, two_ = -1, one_ = -1, go_picture_ = -1, result_ = -1, whiteout_ = -1,
        result_frame_ = -1;
};

}  // namespace quorvane
