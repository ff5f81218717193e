/*
 * Trail holds eight samples in a fixed ring, while a TrailClock kept outside it decides when Feed
 * writes the next slot. Draw stamps every slot at its current alpha.
 */
#include "trail.h"

namespace virek {

void Trail::Feed(TrailClock& clock, double x, double y) {
    --clock.counter;
    if (clock.counter <= 0) {
        clock.counter = kSampleInterval;
        // A fresh sample fades in the same feed, so it is first drawn at 120 and is gone after 16
        // feeds.
        entries_[clock.ring_index] = {x, y, kSampleAlpha};
        clock.ring_index = (clock.ring_index + 1) % kEntries;
    }
    for (TrailEntry& e : entries_) {
        if (e.alpha > 0.0) {
            e.alpha -= kFadePerFeed;
        }
        if (e.alpha <= 0.0) {
            e.alpha = 0.0;
        }
    }
}

void Trail::Clear() {
    entries_ = {};
}

void Trail::Draw(framework::ColorQuad& quad, double w, double h, double offset_x,
                 double offset_y) const {
    for (const TrailEntry& e : entries_) {
        quad.SetAlpha(static_cast<std::uint8_t>(static_cast<std::int32_t>(e.alpha)));
        quad.Draw(static_cast<float>(e.x - offset_x), static_cast<float>(e.y - offset_y), 0.0f,
                  static_cast<float>(w), static_cast<float>(h));
    }
}

}  // namespace virek
