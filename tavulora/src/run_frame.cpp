/*
 * Draws and advances one frame. RunFrame clears the screen and opens the scene, lets RunScreens
 * run rules, input and drawing for the four playing and menu states through a QuadPainter, handles
 * quitting and the setting messages, then presents. Inside RunScreens the rules run before the
 * drawing. The clear and failed screens are drawn after the play picture, so their banners lie on
 * top. The clear, menu and failed screens call PollInput a second time in the frame, and each call
 * counts repeat_delay down once.
 */
#include "run_frame.h"

#include "input.h"
#include "platform/message_box.h"
#include "play_rules.h"
#include "screen_quad.h"

namespace tavulora {
namespace {

namespace gfx = platform::gfx;

// This is where the score goes on clear and failed frames before their result panel shows.
constexpr int kOffScreen = -500;

void DrawBackground(QuadPainter& painter, const Globals& g) {
    int slot = -1;
    switch (g.game_state) {
        case kPlay:
        case kStageClear:
            slot = kSlotGame;
            break;
        case kFailed:
            // The game picture stays behind the failed banner until fail_countdown reaches -1.
            slot = g.fail_countdown == -1 ? kSlotOver : kSlotGame;
            break;
        case kMenu:
            slot = g.menu_page == 1 ? kSlotOpening : (g.menu_page == 2 ? kSlotOption : -1);
            break;
        default:
            break;
    }
    if (slot >= 0) {
        painter.Draw(slot, 0, 0, 640, 480);
    }
}

// In Play every cat falls and drifts; each is drawn where it was before this frame's move.
void MoveAndDrawCats(QuadPainter& painter, Globals& g) {
    // Scattering also happens outside Play, such as on the first menu frame, since cats_placed
    // starts at 0.
    if (g.cats_placed == 0) {
        ScatterCats(g);
    }
    if (g.game_state != kPlay) {
        return;
    }
    for (int i = 0; i < kCatCount; ++i) {
        const Cat at = MoveCat(g, i);
        painter.Draw(kSlotCat, at.x, at.y, at.x + 64, at.y + 64);
    }
}

void DrawScoreAndResults(QuadPainter& painter, const Globals& g) {
    // clear_countdown stops falling at 3 and fail_countdown at -1, so these stay true until the
    // screen is left.
    const bool clear_result = g.game_state == kStageClear && g.clear_countdown < 5;
    const bool failed_result = g.game_state == kFailed && g.fail_countdown < 1;
    if (g.game_state == kPlay || g.game_state == kStageClear || g.game_state == kFailed) {
        int x = kOffScreen, y = kOffScreen;
        if (g.game_state == kPlay) {
            x = 0;
            y = 0;
        } else if (clear_result) {
            x = 150;
            y = 290;
        } else if (failed_result) {
            x = 170;
            y = 360;
        }
        painter.DrawDigits(g.score_digits, x, y);
    }
    if (clear_result) {
        painter.DrawDigits(g.base_digits, 150, 150);
        painter.DrawDigits(g.bonus_digits, 341, 230);
        painter.DrawDigits(g.stage_digits, 278, 198);
    } else if (failed_result) {
        painter.DrawDigits(g.base_digits, 180, 220);
        painter.DrawDigits(g.bonus_digits, 354, 180);
        painter.DrawDigits(g.stage_digits, 318, 140);
    }
}

void DrawPlayPanel(QuadPainter& painter, const Globals& g) {
    painter.Draw(kSlotScoreLabel, 0, 0, 64, 32);
    painter.Draw(kSlotGauge, 584, 240, 640, 480);
    const int gauge = g.miss_gauge;
    // The marker follows the gauge: at 240 it covers y 186 ... 250.
    painter.Draw(kSlotMarker, 584, gauge - 54, 640, gauge + 10);
}

// The clear banner for 97 frames, then the result panel until Z.
void RunClearScreen(QuadPainter& painter, Globals& g) {
    // Z sets clear_countdown to 0, which ends this screen.
    if (g.game_state != kStageClear || g.clear_countdown <= 1) {
        return;
    }
    // The cats are scattered afresh on each frame here, so the next stage starts from new
    // positions. This PollInput is what lets Z skip the screen.
    ScatterCats(g);
    PollInput(g);
    if (g.clear_countdown > 3) {
        painter.Draw(kSlotClear, 64, 176, 576, 304);
        g.clear_countdown -= 1;
    }
    // The countdown no longer falls at 3, so the result panel stays until Z.
    if (g.clear_countdown == 3) {
        painter.Draw(kSlotResult, 0, 112, 256, 368);
    }
}

void RunFailedBanner(QuadPainter& painter, Globals& g) {
    // The banner shows for 76 frames (75 down to 0), and after that the marker beside Retry or
    // Title.
    if (g.fail_countdown > -1) {
        painter.Draw(kSlotFailed, 64, 176, 576, 304);
        g.fail_countdown -= 1;
    }
    if (g.fail_countdown < 0) {
        const int y = g.fail_choice == 1 ? 358 : 390;
        painter.Draw(kSlotMarker, 426, y, 426 + 64, y + 64);
    }
}

void RunScreens(QuadPainter& painter, Globals& g) {
    if (g.catcher_ready == 0) {
        ResetCatcher(g);
    }
    UpdatePlay(g);
    PollInput(g);

    DrawBackground(painter, g);
    MoveAndDrawCats(painter, g);
    if (g.game_state == kPlay) {
        painter.Draw(kSlotCatcher, g.catcher.x, g.catcher.y, g.catcher.x + 128, g.catcher.y + 12);
        if (g.play_mode == 2) {
            painter.DrawDigits(g.clock_digits, 0, 60);
        }
    }
    DrawScoreAndResults(painter, g);
    if (g.game_state == kPlay) {
        DrawPlayPanel(painter, g);
    }
    painter.DrawAgain();

    RunClearScreen(painter, g);
    // This check ignores the state, so clear_countdown must stay at 2 or more outside the clear
    // screen.
    if (g.clear_countdown < 2) {
        StartNextStage(g);
    }
    if (g.game_state == kFailed) {
        RunFailedBanner(painter, g);
    }
    if (g.game_state == kMenu) {
        // This second input pass comes before drawing, so the cursor drawn is the one after it.
        PollInput(g);
        const CursorBox box = MenuCursorBox(g.menu_cursor);
        painter.Draw(kSlotMarker, box.x, box.y, box.x + box.width, box.y + box.height);
    }
    if (g.game_state == kFailed) {
        PollInput(g);
        UpdatePlay(g);  // a Retry chosen now plays its first step in this frame
    }
}

}  // namespace

// Turns depth testing on and lighting off, blends by source alpha, and multiplies texture colour
// and alpha by the vertex colour.
void SetStartupStates(gfx::Device* device) {
    device->SetRenderState(gfx::RenderState::ZEnable, 1);
    device->SetRenderState(gfx::RenderState::Lighting, 0);
    device->SetRenderState(gfx::RenderState::AlphaBlendEnable, 1);
    device->SetRenderState(gfx::RenderState::SrcBlend,
                           static_cast<std::uint32_t>(gfx::Blend::SrcAlpha));
    device->SetRenderState(gfx::RenderState::DestBlend,
                           static_cast<std::uint32_t>(gfx::Blend::InvSrcAlpha));
    const auto modulate = static_cast<std::uint32_t>(gfx::TextureOp::Modulate);
    device->SetTextureStageState(0, gfx::StageState::ColorOp, modulate);
    device->SetTextureStageState(0, gfx::StageState::ColorArg1, gfx::kTaTexture);
    device->SetTextureStageState(0, gfx::StageState::ColorArg2, gfx::kTaDiffuse);
    device->SetTextureStageState(0, gfx::StageState::AlphaOp, modulate);
    device->SetTextureStageState(0, gfx::StageState::AlphaArg1, gfx::kTaTexture);
    device->SetTextureStageState(0, gfx::StageState::AlphaArg2, gfx::kTaDiffuse);
    device->SetFVF(kScreenVertexFvf);
}

void RunFrame(gfx::Device* device, const TextureTable& textures, gfx::PresentParameters* params,
              platform::WindowHandle window, Globals& g) {
    // Clears to opaque black with depth 1.0.
    device->Clear(0, nullptr, gfx::kClearTarget | gfx::kClearZBuffer, 0xFF000000u, 1.0f, 0);
    device->BeginScene();
    // Quit and the setting states draw nothing, so their frame presents only the cleared screen.
    if (g.game_state >= kPlay && g.game_state <= kMenu) {
        QuadPainter painter(device, textures);
        RunScreens(painter, g);
    }
    if (g.game_state == kQuit) {
        // The state stays Quit after this call.
        platform::DestroyWindow(window);
    } else if (g.game_state == kSettingRefused || g.game_state == kSettingChanged) {
        const bool refused = g.game_state == kSettingRefused;
        platform::MessageBox(window, refused ? kRefusedText : kChangedText,
                             refused ? kRefusedCaption : kChangedCaption, platform::kMbOk);
        // Going back to the menu after the message means the message appears once per change.
        g.game_state = kMenu;
    }
    device->EndScene();
    // When Reset also fails, nothing more is done this frame.
    if (gfx::Failed(device->Present(nullptr, nullptr, nullptr, nullptr))) {
        // Reset returns every state to its default: set the game's again, or nothing would draw.
        if (gfx::Succeeded(device->Reset(params))) {
            SetStartupStates(device);
        }
    }
}

}  // namespace tavulora
