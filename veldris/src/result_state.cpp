/*
 * The result screen is a picture state that loads the result image and the digit sheet and draws
 * the kill count over the picture. On leaving, it builds and initialises the title, then destroys
 * itself.
 */
#include "result_state.h"

#include "digit_sheet.h"
#include "title_state.h"

namespace veldris {

int ResultState::Destroy() {
    ReleasePictures();
    delete this;
    return 0;
}

int ResultState::Init() {
    return InitPictures("Image\\result4.bmp", "Image\\number.dds");
}

SceneState* ResultState::Next() {
    SceneState* next = new TitleState();
    next->Init();
    Destroy();
    return next;
}

int ResultState::DrawDigit(int x, int y, int digit) {
    DrawDigitSprite(sprite_, extra_, x, y, digit);
    return 0;
}

int ResultState::DrawScore() {
    DrawThreeDigits(kills_, [this](int dx, int d) { DrawDigit(200 + dx, 210, d); });
    return 0;
}

int ResultState::SetScore(std::int32_t kills) {
    kills_ = kills;
    return 0;
}

}  // namespace veldris
