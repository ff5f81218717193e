/*
 * Handles start-up and per-step dispatch. Create passes straight to Init, which sets up graphics,
 * places and colours the components, reads the settings and loads the intro pictures, then opens
 * on the title screen. Update and Draw route each step to the current screen's methods. BeginFrame
 * and EndFrame bracket every screen's drawing.
 */
#include "paddle_game.h"

#include "platform/gfx/types.h"

namespace virek {
namespace {

constexpr const char* kIntroPictureFiles[3] = {"data\\intro1_.png", "data\\intro2_.png",
                                               "data\\intro3_.png"};
constexpr std::int32_t kIntroPictureSize = 512;

}  // namespace

// Both paddles get the one trail clock; it is declared before them, so it already exists when they
// are built.
PaddleGame::PaddleGame() : red_(&paddle_trail_clock_), blue_(&paddle_trail_clock_) {}

int PaddleGame::Create(platform::WindowHandle window, platform::InstanceHandle instance, int width,
                       int height) {
    return Init(window, instance, width, height);
}

framework::LoopOptions PaddleGame::GetLoopOptions() const {
    framework::LoopOptions options;
    options.seed_random = false;  // every run draws the same random sequence
    return options;
}

int PaddleGame::Init(platform::WindowHandle window, platform::InstanceHandle instance, int width,
                     int height) {
    // A graphics failure returns 1 before any component is touched.
    if (graphics_.Init(window, instance, width, height) != 0) {
        return 1;
    }
    framework::AskFullScreenAndHideCursor(graphics_);
    platform::gfx::Device* device = graphics_.GetDevice();
    fade_quad_.Init(device);

    red_.Attach(&graphics_);
    // These are the same start spots StartMatch uses; the ball's first pull is -kPull.
    red_.Setup(320, 448, 64, 16, 4, 0);
    red_.SetColor(255, 32, 32);
    blue_.Attach(&graphics_);
    blue_.Setup(320, 32, 64, 16, 4, 0);
    blue_.SetColor(32, 32, 255);
    ball_.Attach(&graphics_);
    ball_.Setup(320, 240, 16, 16, 4, 2);
    ball_.SetColor(255, 255, 255);
    ball_.SetPull(-kPull);
    court_.Attach(&graphics_);
    court_.Setup(100, -16, 440, 512);
    sparks_.Attach(device);
    font_.Attach(device);

    settings_ = ReadSettingsFile();

    for (int i = 0; i < 3; ++i) {
        VirekSprite& picture = intro_pictures_[i];
        if (platform::gfx::Failed(picture.LoadTexture(device, kIntroPictureFiles[i]))) {
            // No picture: the page shows an upright untextured rectangle.
            picture.Reset();
        }
        // The 512 texture size is set whether or not the load worked.
        picture.SetTextureSize(kIntroPictureSize, kIntroPictureSize);
    }

    screen_ = kScreenTitle;
    ResetTitle();
    return 0;
}

int PaddleGame::Update() {
    switch (screen_) {
        case kScreenTitle:
            UpdateTitle();
            break;
        case kScreenIntro:
            UpdateIntro();
            break;
        case kScreenMatch:
            UpdateMatch();
            break;
        case kScreenResult:
            UpdateResult();
            break;
        case kScreenQuit:
            return 1;
        default:
            break;
    }
    return 0;
}

int PaddleGame::Draw() {
    switch (screen_) {
        case kScreenTitle:
            DrawTitle();
            break;
        case kScreenIntro:
            DrawIntro();
            break;
        case kScreenMatch:
            DrawMatch();
            break;
        case kScreenResult:
            DrawResult();
            break;
        default:
            break;
    }
    return 0;
}

platform::WindowHandle PaddleGame::GetWindowHandle() const {
    return graphics_.GetWindowHandle();
}

void PaddleGame::BeginFrame(std::uint32_t clear_color, bool stage_defaults) {
    platform::gfx::Device* device = graphics_.GetDevice();
    device->BeginScene();
    // The stencil is cleared to 0 along with the target and depth, and the stage defaults are
    // applied after the clear.
    device->Clear(0, nullptr, platform::gfx::kClearTarget | platform::gfx::kClearZBuffer,
                  clear_color, 1.0f, 0);
    if (stage_defaults) {
        graphics_.SetDefaultStageStates();
    }
}

void PaddleGame::EndFrame() {
    graphics_.GetDevice()->EndScene();
    framework::PresentOrReset(graphics_);
}

}  // namespace virek
