/*
 * fade_ drops by 2 per step in both directions. A click counts only once the fade-in has reached
 * 0, which takes 128 steps.
 */
#include "ranking_fade.h"

namespace tirowan {

bool RankingFade::Update(bool left_down) {
    fade_ -= 2;
    if (!leaving_) {
        if (fade_ < 1) {
            fade_ = 0;
            if (left_down) {
                leaving_ = true;
                fade_ = 255;
            }
        }
        return false;
    }
    return fade_ < 1;
}

}  // namespace tirowan
