#pragma once
// The fading afterimage of the ball and of the paddles: 8 sampled positions whose alpha falls
// by 8 per feed.
#include <array>
#include <cstdint>

#include "framework/color_quad.h"

namespace virek {

struct TrailEntry {
    double x = 0.0;
    double y = 0.0;
    double alpha = 0.0;
};

// The sampling counter and ring index. One serves the ball; the two paddles share another, so
// each paddle samples every third step into every other slot of its ring.
struct TrailClock {
    std::int32_t counter = 0;
    std::int32_t ring_index = 0;
};

class Trail {
  public:
    static constexpr int kEntries = 8;
    static constexpr std::int32_t kSampleInterval = 3;
    static constexpr double kSampleAlpha = 128.0;
    static constexpr double kFadePerFeed = 8.0;

    // One feed: sample (x, y) when the clock runs out, then fade every entry.
    void Feed(TrailClock& clock, double x, double y);
    void Clear();
    // One w x h quad per entry (alpha 0 included) in the quad's colour, its top-left corner at
    // the entry minus (offset_x, offset_y).
    void Draw(framework::ColorQuad& quad, double w, double h, double offset_x,
              double offset_y) const;

    const std::array<TrailEntry, kEntries>& Entries() const { return entries_; }

  private:
    std::array<TrailEntry, kEntries> entries_{};
};

}  // namespace virek
