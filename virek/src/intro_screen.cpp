// The introduction: four pages from the three pictures, each fading in, Enter to turn.
#include "input.h"
#include "paddle_game.h"
#include "platform/keys.h"

namespace virek {
namespace {

// Shows four pages, 0 to 3. UpdateIntro fades each page in and reads Enter only once the fade is
// full. Pages 0 and 1 are two bands of the first picture, and pages 2 and 3 are the second and
// third pictures.
constexpr std::int32_t kLastPage = 3;
constexpr std::int32_t kFadeStep = 2;
constexpr std::int32_t kFadeFull = 255;

}  // namespace

int PaddleGame::ResetIntro() {
    intro_.page = 0;
    intro_.fade = 0;
    return 0;
}

int PaddleGame::UpdateIntro() {
    // The fade climbs 2 a step and is clamped at 255, so a page is full after 128 steps (256
    // clamped); while Enter stays held, the pages keep turning at that pace.
    intro_.fade += kFadeStep;
    if (intro_.fade >= kFadeFull) {
        intro_.fade = kFadeFull;
        if (IsKeyHeld(platform::kVkReturn)) {
            if (intro_.page < kLastPage) {
                ++intro_.page;
                intro_.fade = 0;
            } else {
                // Past the last page the match begins; StartMatch sets the screen as well.
                screen_ = kScreenMatch;
                StartMatch();
            }
        }
    }
    return 0;
}

int PaddleGame::DrawIntro() {
    BeginFrame(kClearBlack, true);
    graphics_.SetBlendMode(framework::kBlendAlpha);
    const auto alpha = static_cast<std::uint8_t>(intro_.fade);
    VirekSprite& first = intro_pictures_[0];
    switch (intro_.page) {
        case 0:
            first.SetAlpha(alpha);
            first.Draw(64, 32, 0, 512, 260, 0, 0, 512, 260);
            break;
        case 1:
            first.SetAlpha(alpha);
            first.Draw(64, 32, 0, 512, 216, 0, 260, 512, 216);
            break;
        case 2:
        case 3: {
            VirekSprite& page = intro_pictures_[intro_.page - 1];
            page.SetAlpha(alpha);
            page.DrawWhole(64, 0, 0, 512, 512);
            break;
        }
        default:
            break;
    }
    // Once the page is full, a 32-row strip from the bottom of the first picture is laid over it,
    // blended additively on the two picture pages.
    if (intro_.fade == kFadeFull) {
        graphics_.SetBlendMode(intro_.page <= 1 ? framework::kBlendAlpha
                                                : framework::kBlendAdditive);
        first.SetAlpha(alpha);
        first.Draw(220, 440, 0, 512, 32, 0, 480, 512, 32);
    }
    EndFrame();
    return 0;
}

}  // namespace virek
