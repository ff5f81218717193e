/*
 * Applies the per-frame rules to Globals. UpdatePlay pays pending points, counts seconds and
 * checks each cat for a catch, a clear and a loss. It then credits the result screen on the frame
 * the state changes and refreshes every digit group. Falling and missed cats are handled by
 * MoveCat, which the drawing code calls once per cat.
 */
#include "play_rules.h"

#include "platform/clock.h"
#include "platform/crt.h"

namespace tavulora {
namespace {

using platform::crt::rand;

constexpr int kGaugeLimit = 480;

// Most significant first; the leading digit is not reduced, so a value past the group's width
// gives a digit above 9 there.
template <std::size_t N>
void SplitDigits(std::int32_t value, std::array<std::int32_t, N>& digits) {
    // Example with N = 3 and 1234: divisor 100 gives 12, then 123 % 10 gives 3, then 4, so the
    // digits are {12, 3, 4}.
    std::int32_t divisor = 1;
    for (std::size_t i = 1; i < N; ++i) {
        divisor *= 10;
    }
    digits[0] = value / divisor;
    for (std::size_t i = 1; i < N; ++i) {
        divisor /= 10;
        digits[i] = (value / divisor) % 10;
    }
}

bool Caught(const Cat& cat, const Catcher& catcher) {
    // With the catcher at (x, 430), a cat counts when its x is x-44 ... x+147 and its y is 371 ...
    // 476.
    return cat.x - catcher.x < 148 && catcher.x - cat.x < 45 && cat.y - catcher.y < 47 &&
           catcher.y - cat.y < 60;
}

void CheckCatch(Globals& g, Cat& cat) {
    if (Caught(cat, g.catcher)) {
        cat.y = -120;
        g.pending_points += 10;
        // The ten points are paid one per frame by UpdatePlay.
        cat.x = g.catcher.x + rand() % 256;
    }
}

void CheckClear(Globals& g) {
    // A clear comes once the score reaches stage_base + 250 x difficulty x stage. At difficulty 2,
    // stage 3 and base 1000, that is 2500.
    if (g.score > g.stage_base + 250 * g.difficulty * g.stage - 1) {
        if (g.recovery_granted == 0) {
            g.recovery_granted = 1;
            g.recovery_frames += 50;
        }
        if (g.stages_cleared < g.stage) {
            // Moving the base up to the score lifts the threshold, so later cats in the same loop
            // can't clear again.
            g.stage_base = g.score;
            g.stage += 1;
            g.game_state = kStageClear;
            g.clear_countdown = 100;
        }
    }
}

void CheckLoss(Globals& g) {
    if (g.miss_gauge > kGaugeLimit) {
        g.stage_base = g.score;
        g.game_state = kFailed;
    }
}

void CreditClear(Globals& g) {
    g.result_stage_value = g.stage;
    // From gauge 240: (240 / 10) x 100 / 24 = 100. The stage has already advanced, so clearing
    // stage 1 adds 100 + 100.
    const std::int32_t bonus = ((kGaugeLimit - g.miss_gauge) / 10) * 100 / 24;
    g.score += bonus + 100 * (g.stage - 1);
    SplitDigits(bonus, g.bonus_digits);
}

void CreditLoss(Globals& g) {
    g.score += g.elapsed_seconds + 100 * g.stages_cleared;
    g.result_stage_value = g.difficulty * g.stage;
    SplitDigits(g.elapsed_seconds, g.bonus_digits);
}

void UpdateDisplayDigits(Globals& g) {
    SplitDigits(g.score, g.score_digits);
    SplitDigits(g.stage_base, g.base_digits);
    // The shown stage is one below the stored value: the next stage after a clear, or difficulty x
    // stage after a loss.
    const std::int32_t stage_value = g.result_stage_value - 1;
    g.stage_digits = {stage_value / 10, stage_value % 10, 0, 0};
    // timed_clock counts frames, and these digits are its whole seconds, so 10800 gives {1, 8, 0}.
    g.clock_digits = {g.timed_clock / 6000, (g.timed_clock % 6000) / 600,
                      (g.timed_clock % 600) / 60};
}

}  // namespace

void ScatterCats(Globals& g) {
    // Reseeds on every call, including each frame of the clear screen.
    platform::crt::srand(static_cast<std::uint32_t>(platform::CalendarTime()));
    for (Cat& cat : g.cats) {
        cat.x = rand() % 600;
        cat.y = -(rand() % 200);
    }
    g.cats_placed = 1;
}

void ResetCatcher(Globals& g) {
    g.catcher.x = 32;
    g.catcher.y = 430;
    g.score = 0;
    g.catcher_ready = 1;
}

void UpdatePlay(Globals& g) {
    if (g.game_state != kPlay) {
        return;
    }
    g.second_tick -= 1;
    if (g.play_mode == 2) {
        g.timed_clock -= 1;
    }
    if (g.recovery_frames > 0) {
        // Recovery lowers the gauge no further than 239.
        if (g.miss_gauge > 239) {
            g.miss_gauge -= 1;
        }
        g.recovery_frames -= 1;
    }
    if (g.pending_points > 0) {
        g.score += 1;
        g.pending_points -= 1;
    }
    if (g.second_tick == 0) {
        g.second_tick = 60;
        g.elapsed_seconds += 1;
    }
    // A change of state does not stop the loop: every cat is looked at.
    for (Cat& cat : g.cats) {
        CheckCatch(g, cat);
        CheckClear(g);
        CheckLoss(g);
        // Once the clock runs out, every cat adds 10, so the gauge rises 100 per frame.
        if (g.play_mode == 2 && g.timed_clock < 1) {
            g.miss_gauge += 10;
        }
    }
    // Crediting comes after the loop, and UpdatePlay returns outside Play, so each result is
    // credited once.
    if (g.game_state == kStageClear) {
        CreditClear(g);
    } else if (g.game_state == kFailed) {
        CreditLoss(g);
    }
    UpdateDisplayDigits(g);
}

Cat MoveCat(Globals& g, int index) {
    Cat& cat = g.cats[static_cast<std::size_t>(index)];
    // A miss costs 8 per difficulty level. The cat restarts at y -39 ... 0 and x 0 ... 579.
    if (cat.y > kGaugeLimit) {
        g.miss_gauge += 8 * g.difficulty;
        cat.y = -(rand() % 40);
        cat.x = rand() % 580;
    }
    const Cat drawn = cat;
    cat.y += 1;
    // Even cats drift right first, odd ones left; each turns at the edges of 0 ... 600.
    const int first = index % 2 == 0 ? 1 : -1;
    // A step that leaves the range flips drift, and the second branch then undoes it in the same
    // call: an even cat at 600 goes to 601 and back to 600.
    if (cat.drift == 0) {
        cat.x += first;
        if (cat.x > 600 || cat.x < 0) {
            cat.drift = 1;
        }
    }
    if (cat.drift == 1) {
        cat.x -= first;
        if (cat.x > 600 || cat.x < 0) {
            cat.drift = 0;
        }
    }
    return drawn;
}

void StartNewGame(Globals& g) {
    g.game_state = kPlay;
    g.cats_placed = 0;
    g.catcher_ready = 0;
    g.score = 0;
    g.stage_base = 0;
    g.stage = 1;
    g.stages_cleared = 0;
    g.elapsed_seconds = 0;
    // 240 is the middle of the 0 ... 480 gauge. Clearing cats_placed and catcher_ready makes the
    // next frame scatter the cats and reset the catcher.
    g.miss_gauge = 240;
    g.fail_countdown = 75;
    g.clear_countdown = 50;
    g.timed_clock = 10800;
}

void StartNextStage(Globals& g) {
    g.game_state = kPlay;
    g.stages_cleared += 1;
    g.clear_countdown = 50;
}

}  // namespace tavulora
