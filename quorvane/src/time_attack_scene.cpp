/*
 * Runs a time-attack game as a phase machine. Update reads the keyboard and mouse, recomputes the
 * time left from the budget, and steps the current phase. Draw totals the run's stage times, draws
 * that phase's view and lays a black fade over it. Phases lead from opening and menu through stage
 * loading, intro, countdown, play, respawn and the stage result, ending in final pages that save
 * the records once. Init must run before any other call, and Reset goes back to the opening and
 * reloads the records.
 */
#include "time_attack_scene.h"

#include <cstdio>
#include <string>

#include "game_engine.h"
#include "log_writer.h"
#include "platform/keys.h"
#include "platform/window.h"

namespace quorvane {

namespace {

// "%.3f" with '.', whatever the locale.
std::string Seconds(float value) {
    // FormatRecordNumber ends its text with a line feed, which pop_back removes.
    std::string text = FormatRecordNumber(value);
    text.pop_back();
    return text;
}

}  // namespace

int TimeAttackScene::Init(GameEngine* engine) {
    engine_ = engine;
    engine_->StartStopWatch();
    LogWriter("初期化します");
    keyboard_ = KeyboardState();
    platform::GetKeyboardState(keyboard_.now);
    mouse_ = MouseState();
    small_.Init(engine_);
    big_.Init(engine_);
    magnet_.Init(engine_, &mouse_, &keyboard_, &map_);
    map_.Init(engine_, &small_, &big_);
    ball_.Init(engine_, &map_, &small_, &big_, &magnet_, keyboard_.now, keyboard_.before);
    opening_.Init(engine_, &keyboard_, &mouse_);
    menu_.Init(engine_, &keyboard_, &mouse_);
    panel_.Init(engine_);
    result_delay_ = 50;
    run_stages_.fill(0.0f);
    run_total_ = 0.0f;
    reveal_ = 0;
    stage_ = 0;
    fade_alpha_ = 0.0f;
    camera_x_ = camera_y_ = 0;
    slide_steps_ = 10;
    death_wait_ = 100;
    go_ = false;
    enter_ = true;
    camera_mode_ = CameraMode::kBall;
    phase_ = ScenePhase::kOpening;
    counter_ = 0;
    budget_ = 300.0f;
    final_page_ = 0;
    timer_not_started_ = true;
    // The result of Load is not checked: with save.dat missing, every best is 9999.
    records_.Load();
    engine_->SetColourKey(1, 255, 255, 255);
    three_ = engine_->LoadTexture("image\\3.png");
    two_ = engine_->LoadTexture("image\\2.png");
    one_ = engine_->LoadTexture("image\\1.png");
    go_picture_ = engine_->LoadTexture("image\\go.png");
    engine_->SetColourKey(0, 0, 0, 0);
    result_ = engine_->LoadTexture("image\\result.png");
    whiteout_ = engine_->LoadTexture("image\\whiteout.png");
    result_frame_ = engine_->LoadTexture("image\\result_waku.png");
    return 0;
}

void TimeAttackScene::Reset() {
    run_stages_.fill(0.0f);
    run_total_ = 0.0f;
    cleared_ = 0;
    timed_out_ = false;
    final_page_ = 0;
    stage_ = 0;
    fade_alpha_ = 0.0f;
    camera_x_ = camera_y_ = 0;
    go_ = false;
    counter_ = 0;
    phase_ = ScenePhase::kOpening;
    reveal_ = 0;
    slide_steps_ = 10;
    death_wait_ = 100;
    enter_ = true;
    camera_mode_ = CameraMode::kBall;
    records_.Load();
}

void TimeAttackScene::NextStage() {
    ++stage_;
    big_.Clear();
    small_.Clear();
    magnet_.Reset();
    camera_mode_ = CameraMode::kBall;
    // The current positions are passed in, so a failed map load leaves the ball and the magnet
    // where they are.
    std::int32_t ball_x = static_cast<std::int32_t>(ball_.x);
    std::int32_t ball_y = static_cast<std::int32_t>(ball_.y);
    std::int32_t magnet_x = magnet_.GetX();
    std::int32_t magnet_y = magnet_.GetY();
    map_.Load(stage_, &ball_x, &ball_y, &magnet_x, &magnet_y);
    map_.Reset();
    ball_.SetPosition(ball_x, ball_y);
    magnet_.SetPosition(magnet_x, magnet_y);
    engine_->StartStopWatch();
    phase_ = ScenePhase::kStageIntro;
    timer_not_started_ = true;
    time_recorded_ = false;
}

bool TimeAttackScene::ResultDelay() {
    // Counts down from 50: the first 48 calls return true, and the 49th returns false and leaves
    // 0, so the next call starts a fresh count of 50.
    if (result_delay_ == 0) {
        result_delay_ = 50;
    }
    --result_delay_;
    if (result_delay_ == 1) {
        result_delay_ = 0;
        return false;
    }
    return true;
}

bool TimeAttackScene::FadeIn() {
    // Starting from 1, about 100 calls of 0.01 bring alpha to 0; from then on the result is true.
    if (fade_alpha_ >= 0.0f) {
        fade_alpha_ -= 0.01f;
    }
    return fade_alpha_ <= 0.0f;
}

bool TimeAttackScene::FadeOut() {
    if (fade_alpha_ <= 1.0f) {
        fade_alpha_ += 0.01f;
    }
    return fade_alpha_ >= 1.0f;
}

void TimeAttackScene::ReadInput() {
    // The last frame's keys are kept in before, next to this frame's keys in now.
    std::copy(std::begin(keyboard_.now), std::end(keyboard_.now), std::begin(keyboard_.before));
    platform::GetKeyboardState(keyboard_.now);
    platform::Point cursor{};
    platform::GetCursorPos(&cursor);
    platform::ScreenToClient(engine_->Window(), &cursor);
    mouse_.x = cursor.x;
    mouse_.y = cursor.y;
    mouse_.left_before = mouse_.left;
    mouse_.right_before = mouse_.right;
    // The high bit of the async key state means the button is down at this moment.
    mouse_.left = (platform::GetAsyncKeyState(platform::kVkLButton) & 0x8000) != 0 ? 1 : 0;
    mouse_.right = (platform::GetAsyncKeyState(platform::kVkRButton) & 0x8000) != 0 ? 1 : 0;
}

bool TimeAttackScene::Confirmed() const {
    return keyboard_.Pressed(platform::kVkReturn) || mouse_.LeftPressed();
}

float TimeAttackScene::StagesBefore() const {
    float sum = 0.0f;
    // Sums the stages before the current one. For example, on stage 3 it adds run_stages_[0] and
    // run_stages_[1]; on stage 0 or 1 the sum is 0.
    for (int i = 0; i + 1 < stage_ && i < kStageCount; ++i) {
        sum += run_stages_[static_cast<std::size_t>(i)];
    }
    return sum;
}

int TimeAttackScene::Update() {
    ReadInput();
    // Escape ends the scene with -1 before any other state changes.
    if (keyboard_.Down(platform::kVkEscape)) {
        return -1;
    }
    // The time left is recomputed only from the first play update until the finish time is
    // recorded. For example, a budget of 300, earlier stages totalling 95.5 and 20 s into this
    // stage give 184.5.
    if (!timer_not_started_ && !time_recorded_) {
        remaining_ = budget_ - StagesBefore() -
                     static_cast<float>(engine_->GetElapsedSeconds() - stage_start_);
    }
    // counter_ is shared with the countdown, the death wait and the respawn slide; here it times
    // the GO picture, falling by 2 from 60.
    if (go_) {
        counter_ -= 2;
        if (counter_ <= 0) {
            go_ = false;
        }
    }
    UpdatePhase();
    return 0;
}

void TimeAttackScene::PutBack() {
    ball_.Respawn();
    magnet_.ResetPosition();
    ball_.camera_on_ball = 0;
}

void TimeAttackScene::UpdatePhase() {
    switch (phase_) {
        case ScenePhase::kOpening:
            if (opening_.Update() == 1) {
                phase_ = ScenePhase::kMenu;
                menu_.Update();
            }
            break;
        case ScenePhase::kMenu:
            if (menu_.Update() == 1) {
                // NextStage adds one before loading, so practice plays GetStage() + 1, and a full
                // run starts at 0 and plays stage 1 first.
                stage_ = menu_.IsPractice() ? menu_.GetStage() : 0;
                phase_ = ScenePhase::kNextStage;
                enter_ = true;
                counter_ = 89;
                // remaining_ starts at the full budget so that the next-stage check sees time left
                // before any play update.
                remaining_ = budget_;
            }
            break;
        case ScenePhase::kPlay:
            UpdatePlay();
            break;
        case ScenePhase::kRespawn:
            // counter_ starts at slide_steps_ (10) and falls by 2, so the camera moves on five
            // updates, each by a tenth of the offset between the camera at death and the
            // ball-centred view.
            counter_ -= 2;
            if (counter_ < 0) {
                phase_ = ScenePhase::kCountdown;
                counter_ = 89;
            } else {
                PutBack();
                camera_x_ = static_cast<std::int32_t>(
                    static_cast<float>(camera_x_) -
                    (slide_start_x_ - static_cast<float>(ball_.x - 320.0)) / 10.0f);
                camera_y_ = static_cast<std::int32_t>(
                    static_cast<float>(camera_y_) -
                    (slide_start_y_ - static_cast<float>(ball_.y - 240.0)) / 10.0f);
            }
            break;
        case ScenePhase::kCountdown:
            // enter_ is set only when coming from the stage intro; coming from respawn, counter_
            // was already set to 89 there.
            if (enter_) {
                counter_ = 89;
                enter_ = false;
                PutBack();
            }
            // As counter_ falls from 88, counter_ / 30 in DrawPlayView picks the 3, 2 and 1
            // pictures in turn.
            if (--counter_ == 0) {
                phase_ = ScenePhase::kPlay;
                go_ = true;
                counter_ = 60;
            }
            break;
        case ScenePhase::kStageResult:
            enter_ = false;
            // reveal_ is set to 1000 at once, so every threshold in DrawStageResult passes on the
            // first result frame.
            reveal_ = 1000;
            if (Confirmed()) {
                // Practice returns to the menu after one stage, while a full run fades out to load
                // the next stage.
                if (menu_.IsPractice()) {
                    menu_.Reset();
                    opening_.Reset();
                    Reset();
                    enter_ = true;
                    phase_ = ScenePhase::kMenu;
                } else {
                    phase_ = ScenePhase::kFadeOut;
                }
            }
            break;
        case ScenePhase::kFadeOut:
            if (fade_alpha_ < 1.0f) {
                fade_alpha_ += 0.05f;
            }
            if (fade_alpha_ >= 1.0f) {
                phase_ = ScenePhase::kNextStage;
                enter_ = true;
            }
            break;
        case ScenePhase::kNextStage:
            UpdateNextStage();
            break;
        case ScenePhase::kStageIntro:
            if (enter_) {
                // The fade starts fully black and falls 0.01 per update, so about 100 updates pass
                // before the countdown.
                fade_alpha_ = 1.0f;
                enter_ = false;
                PutBack();
                ball_.finished = 0;
                ball_.dying = 0;
            }
            fade_alpha_ -= 0.01f;
            if (fade_alpha_ < 0.0f) {
                phase_ = ScenePhase::kCountdown;
                enter_ = true;
            }
            break;
    }
}

void TimeAttackScene::UpdatePlay() {
    // The stage clock starts on the first play update, after the countdown, not when the stage
    // loads.
    if (timer_not_started_) {
        timer_not_started_ = false;
        stage_start_ = static_cast<float>(engine_->GetElapsedSeconds());
    }
    // Once: later updates of the result delay must not overwrite the measured time of the stage.
    if (remaining_ <= 0.0f && ball_.finished == 0) {
        // On time-out the current stage and every later one count as the full budget. For example,
        // timing out on stage 4 fills indices 3 to 9 with 300.
        for (int i = stage_ - 1; i < kStageCount; ++i) {
            run_stages_[static_cast<std::size_t>(i)] = budget_;
        }
        ball_.finished = 1;
        timed_out_ = true;
    }
    const bool on_ball = camera_mode_ == CameraMode::kBall;
    ball_.camera_on_ball = on_ball ? 1 : 0;
    magnet_.SetCentredView(!on_ball);
    // A right click swaps the camera between the ball and the player magnet; the new mode takes
    // effect on the next update.
    if (mouse_.RightPressed()) {
        camera_mode_ = on_ball ? CameraMode::kPlayerMagnet : CameraMode::kBall;
    }
    // -1 starts the death wait, which DrawPlayView counts down while the ball is dying.
    if (ball_.Update() == -1) {
        counter_ = death_wait_;
    }
    magnet_.Update(camera_x_, camera_y_, Truncate(ball_.x), Truncate(ball_.y));
    map_.Update();
}

void TimeAttackScene::UpdateNextStage() {
    if (enter_) {
        enter_ = false;
        fade_alpha_ = 1.0f;
    }
    // Another stage loads while fewer than ten have been played and time is left; otherwise the
    // final pages run.
    if (stage_ != kStageCount && remaining_ > 0.0f) {
        NextStage();
        phase_ = ScenePhase::kStageIntro;
        fade_alpha_ = 1.0f;
        ball_.Reset();
        enter_ = true;
        return;
    }
    // final_page_ 0 shows the stage table, 2 fades to black, and 3 fades back in on the ranking
    // page.
    if (final_page_ == 0) {
        FadeIn();
    } else if (final_page_ == 2) {
        if (FadeOut()) {
            final_page_ = 3;
        }
    } else if (final_page_ == 3) {
        FadeIn();
    }
    // Input counts only when no fade is in progress. Leaving page 0 saves the records, which also
    // sets the place shown on page 3.
    if ((fade_alpha_ <= 0.0f || fade_alpha_ >= 1.0f) && Confirmed()) {
        if (final_page_ == 0) {
            final_page_ = 2;
            records_.Save(run_stages_, run_total_, cleared_, engine_->Window());
        } else if (final_page_ == 3) {
            menu_.Reset();
            opening_.Reset();
            Reset();
            enter_ = true;
            phase_ = ScenePhase::kOpening;
        }
    }
}

int TimeAttackScene::Draw() {
    engine_->BeginScene();
    engine_->SetClearColour(255, 255, 255);
    engine_->Clear();
    // run_total_ is rebuilt every frame from run_stages_, so it includes time-out fills and is the
    // value Save receives.
    run_total_ = 0.0f;
    for (float t : run_stages_) {
        run_total_ += t;
    }
    switch (phase_) {
        case ScenePhase::kOpening:
            opening_.Draw();
            break;
        case ScenePhase::kMenu:
            menu_.Draw();
            break;
        case ScenePhase::kNextStage:
            // This is the same test UpdateNextStage uses, so the final pages appear only when no
            // further stage will load.
            if (stage_ == kStageCount || remaining_ <= 0.0f) {
                DrawFinalPages();
            }
            break;
        default:
            DrawPlayView();
            break;
    }
    if (go_) {
        // r = 60 - counter_ % 60 gives a scale of 1 + r/60, which lies between about 1 and 2.
        const int r = 60 - counter_ % 60;
        DrawGrowing(go_picture_, static_cast<float>(r) * 0.016666668f + 1.0f);
    }
    engine_->SetTextureTint(whiteout_, 0.0f, 0.0f, 0.0f, fade_alpha_);
    engine_->DrawSprite(0, 0, 0, 0, 640, 640, 1.0f, 1.0f, 0, whiteout_);
    engine_->EndScene();
    return 0;
}

void TimeAttackScene::DrawGrowing(int texture, float f) {
    // s shifts the scaled copy up and left as f grows. For example, f 1.5 draws it at (125, 25),
    // and alpha 2 - f fades it from 1 at f 1 to 0 at f 2.
    const float s = (f - 1.0f) * 150.0f;
    engine_->DrawSprite(200, 100, 0, 0, 256, 256, 1.0f, 1.0f, 0, texture);
    engine_->SetTextureTint(texture, 1.0f, 1.0f, 1.0f, 2.0f - f);
    engine_->DrawSprite(static_cast<int>(200.0f - s), static_cast<int>(100.0f - s), 0, 0, 256, 256,
                        f, f, 0, texture);
}

void TimeAttackScene::DrawPlayView() {
    // Stage 0 maps to index 0, so the panel can read a best before any stage is loaded.
    const std::size_t index = static_cast<std::size_t>(stage_ > 0 ? stage_ - 1 : 0);
    const bool follows = phase_ == ScenePhase::kPlay || phase_ == ScenePhase::kCountdown ||
                         phase_ == ScenePhase::kStageIntro;
    if (ball_.finished == 0 && ball_.dying == 0) {
        if (follows) {
            if (camera_mode_ == CameraMode::kBall) {
                camera_x_ = Truncate(ball_.x - 320.0);
                camera_y_ = Truncate(ball_.y - 240.0);
            } else {
                camera_x_ = magnet_.GetX() - 320;
                camera_y_ = magnet_.GetY() - 240;
            }
            engine_->SetGlobalTint(1.0f, 1.0f, 1.0f, 1.0f);
        }
    } else if (ball_.finished != 0) {
        // The finish time is taken once, on the first frame the ball is finished, and cleared_
        // moves only for stages finished before time ran out.
        if (!time_recorded_) {
            time_recorded_ = true;
            run_stages_[index] = static_cast<float>(engine_->GetElapsedSeconds() - stage_start_);
            if (!timed_out_) {
                cleared_ = stage_;
            }
        }
        // The stage result appears when the delay runs out, unless the phase has already moved on
        // to fade-out or intro.
        if (!ResultDelay() && phase_ != ScenePhase::kFadeOut && phase_ != ScenePhase::kStageIntro) {
            enter_ = true;
            phase_ = ScenePhase::kStageResult;
        }
    } else {
        // counter_ holds death_wait_ from the death and falls once per drawn frame. At 0 the ball
        // is put back, and the respawn slide starts from the current camera.
        if (--counter_ <= 0) {
            PutBack();
            phase_ = ScenePhase::kRespawn;
            counter_ = slide_steps_;
            ball_.pole = kPoleS;
            ball_.touched_n = 0;
            slide_start_x_ = static_cast<float>(camera_x_);
            slide_start_y_ = static_cast<float>(camera_y_);
            ball_.dying = 0;
        }
    }
    map_.Draw(camera_x_, camera_y_, ball_.pole);
    small_.Draw(camera_x_, camera_y_);
    big_.Draw(camera_x_, camera_y_);
    panel_.Draw(stage_, remaining_, stage_start_, records_.Best().best_stages[index],
                timer_not_started_, ball_.finished != 0, static_cast<int>(run_stages_[index]));
    magnet_.Draw(camera_x_, camera_y_);
    ball_.Draw(camera_x_, camera_y_);
    if (phase_ == ScenePhase::kCountdown) {
        // counter_ / 30 picks 3, 2 or 1; r rises within each 30-frame step, so each digit grows
        // and fades once.
        const int k = counter_ / 30;
        const int r = 30 - counter_ % 30;
        const int picture = k == 2 ? three_ : k == 1 ? two_ : k == 0 ? one_ : -1;
        DrawGrowing(picture, static_cast<float>(r) * 0.033333335f + 1.0f);
    }
    if (phase_ == ScenePhase::kStageResult) {
        DrawStageResult();
    }
}

void TimeAttackScene::DrawStageResult() {
    const std::size_t index = static_cast<std::size_t>(stage_ - 1);
    const float time = run_stages_[index];
    const float best = records_.Best().best_stages[index];
    const float split = records_.Best().splits[index];
    const bool practice = menu_.IsPractice();
    // The left edge of the text, 89.6 + 80, truncates to 169.
    constexpr int kX = static_cast<int>(89.6f + 80.0f);
    engine_->SetTextColour(255, 255, 255, 255);
    engine_->SetFont(nullptr, 24);
    engine_->SetTextureTint(result_frame_, 1.0f, 1.0f, 1.0f, 1.0f);
    engine_->DrawSprite(89, 9, 0, 0, 0, 0, 0.9f, 0.9f, 0, result_frame_);
    engine_->DrawText("ステージ" + std::to_string(stage_) + "　リザルト", kX, 100);
    engine_->DrawText("時間 : " + Seconds(time) + "秒", kX, 140);
    if (reveal_ > 100) {
        engine_->DrawText("このステージでのレコードタイム\n  " + Seconds(best) + "秒", kX, 220);
    }
    if (reveal_ > 300) {
        engine_->SetFont(nullptr, 16);
        // A time below the stage best is shown as minus the gain. For example, a best of 12.5 and
        // a time of 11.25 print -1.250; practice leaves out the new-record note.
        if (best > time) {
            engine_->DrawText("ステージ内での秒差 -" + Seconds(best - time) + "秒" +
                                  (practice ? "" : "  最高記録更新！"),
                              kX, 300);
        } else {
            engine_->DrawText("ステージ内での秒差 +" + Seconds(time - best) + "秒", kX, 300);
        }
    }
    // Practice hides both lines that compare against the best run's split.
    if (reveal_ > 500 && !practice) {
        engine_->SetFont(nullptr, 24);
        engine_->DrawText("トップランカー\n " + Seconds(split) + "秒", kX, 340);
    }
    if (reveal_ > 700 && !practice) {
        engine_->SetFont(nullptr, 16);
        engine_->DrawText(split > time ? "ステージ内での秒差 -" + Seconds(split - time) + "秒"
                                       : "ステージ内での秒差 +" + Seconds(time - split) + "秒",
                          kX, 420);
    }
    engine_->SetFont(nullptr, 12);
    engine_->SetTextColour(255, 255, 255, 255);
}

void TimeAttackScene::DrawFinalPages() {
    engine_->SetTextColour(0, 0, 0, 255);
    engine_->SetFont(nullptr, 16);
    engine_->DrawSprite(0, 0, 0, 0, 640, 640, 1.0f, 1.0f, 0, result_);
    if (final_page_ == 0) {
        // Ten rows from y 180 to 360, each showing the run's stage time beside the stored best
        // lap.
        for (int i = 1; i <= kStageCount; ++i) {
            const std::size_t at = static_cast<std::size_t>(i - 1);
            const int y = 160 + 20 * i;
            engine_->DrawText(std::to_string(i) + "ステージ　" + Seconds(run_stages_[at]) + "秒",
                              100, y);
            engine_->DrawText("ベストラップ　" + Seconds(records_.Best().best_stages[at]) + "秒",
                              300, y);
        }
    } else if (final_page_ == 3) {
        // Place() comes from the Save made when the final pages left page 0.
        engine_->DrawText("あなたの順位　" + std::to_string(records_.Place()) + " 位 / " +
                              std::to_string(records_.Ranking().size() + 1) + "人中",
                          100, 180);
    }
    engine_->SetFont(nullptr, 12);
    engine_->SetTextColour(255, 255, 255, 255);
}

}  // namespace quorvane
