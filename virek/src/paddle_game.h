#pragma once
// The game object: the screen machine (title, introduction, match, result, welcome), its
// components and the settings, driven by the framework's loop without a scene manager.
#include <array>
#include <cstdint>

#include "ball.h"
#include "block_font.h"
#include "config_file.h"
#include "court.h"
#include "framework/application.h"
#include "framework/color_quad.h"
#include "framework/graphics_system.h"
#include "paddle.h"
#include "screen_states.h"
#include "spark.h"
#include "virek_sprite.h"

namespace virek {

inline constexpr std::uint32_t kClearNearBlack = 0xFF080808u;
inline constexpr std::uint32_t kClearBlack = 0xFF000000u;

class PaddleGame : public framework::Application {
  public:
    PaddleGame();

    // framework::Application: Create is Init; the loop leaves the generator unseeded.
    int Create(platform::WindowHandle window, platform::InstanceHandle instance, int width,
               int height) override;
    framework::LoopOptions GetLoopOptions() const override;

    // 0 when the program can run, 1 when the graphics system cannot be set up.
    virtual int Init(platform::WindowHandle window, platform::InstanceHandle instance, int width,
                     int height);
    // One 16 ms step of the current screen; 1 when the screen is Quit.
    int Update() override;
    // Draws the current screen (Quit draws nothing); 0.
    int Draw() override;
    virtual int Idle() { return 0; }
    virtual int UpdateMatch();
    virtual int UpdateResult();
    virtual int UpdateTitle();
    virtual int UpdateIntro();
    virtual int DrawMatch();
    virtual int DrawResult();
    virtual int DrawTitle();
    virtual int DrawIntro();
    virtual int DrawWelcome();
    virtual int UpdateWelcome();
    virtual int StartMatch();
    virtual int ResetTitle();
    virtual int ResetIntro();
    virtual int ResetResult();
    platform::WindowHandle GetWindowHandle() const override;

    // Read access for tests and tools.
    std::int32_t Screen() const { return screen_; }
    std::int32_t HiddenMode() const { return hidden_mode_; }
    const Settings& GetSettings() const { return settings_; }
    const MatchState& Match() const { return match_; }
    const TitleScreenState& Title() const { return title_; }
    const IntroScreenState& Intro() const { return intro_; }
    const ResultScreenState& Result() const { return result_; }
    const WelcomeScreenState& Welcome() const { return welcome_; }
    const Ball& GetBall() const { return ball_; }
    const Paddle& RedPaddle() const { return red_; }
    const Paddle& BluePaddle() const { return blue_; }
    const Court& GetCourt() const { return court_; }
    const Spark& Sparks() const { return sparks_; }
    const VirekSprite& IntroPicture(int index) const { return intro_pictures_[index]; }
    framework::GraphicsSystem& Graphics() { return graphics_; }

  private:
    friend struct PaddleGameTestAccess;  // tests arrange match situations directly

    // Begin, clear (colour and depth 1.0), and the default stage states unless skipped.
    void BeginFrame(std::uint32_t clear_color, bool stage_defaults);
    // End and present; a failed present resets the device.
    void EndFrame();
    void GoToResult();
    void StepRunningMatch();
    void MoveOrServeBall();
    void ScoreGoal(int goal);
    void BounceOffPaddles();
    void EndPointsMatch(std::int32_t target);
    void MoveRedPaddleByKeys();
    void MoveBluePaddleByKeys();
    void UpdateFestivalClock();
    void DrawScores();
    void DrawClock();
    void RunMenu();
    void DrawMenu();
    void DrawPoints(std::int32_t points, std::int32_t flash_side, std::int32_t side, int x, int y,
                    int dot, int advance);

    framework::GraphicsSystem graphics_;
    TrailClock paddle_trail_clock_;  // shared by both paddles
    Paddle red_;
    Paddle blue_;
    Court court_;
    Ball ball_;
    Spark sparks_;
    BlockFont font_;
    framework::ColorQuad fade_quad_;
    std::array<VirekSprite, 3> intro_pictures_;
    std::int32_t screen_ = kScreenTitle;
    std::int32_t hidden_mode_ = 0;
    Settings settings_;

    MatchState match_;
    TitleScreenState title_;
    IntroScreenState intro_;
    ResultScreenState result_;
    WelcomeScreenState welcome_;
};

}  // namespace virek
