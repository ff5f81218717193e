/*
 * Steps the intro page fade and turns a page on each accepted click.
 */
#include "intro_pages.h"

namespace tirowan {

bool IntroPages::Update(bool left_down) {
    fade_ += 2;
    if (fade_ > 255) {
        fade_ = 255;
    }
    // Fade reaches 128 after 64 steps, so a held button turns a page every 64 steps.
    if (!left_down || fade_ < 128) {
        return false;
    }
    fade_ = 0;
    if (page_ < kPageCount) {
        ++page_;
        return false;
    }
    return true;
}

}  // namespace tirowan
