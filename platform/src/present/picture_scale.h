#pragma once
// Placing and scaling a finished picture into a larger window image: the letterbox rectangle of
// full screen and a bilinear scale sampled at pixel centres with edges clamped (the filtering a
// GPU's linear texture sampling gives, so the picture looks as it did on an accelerated path).
#include <cstdint>
#include <vector>

#include "platform/frame.h"

namespace platform::present {

struct Box {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The largest box of the picture's proportions inside `outer_width` x `outer_height`, centred.
Box Letterbox(int picture_width, int picture_height, int outer_width, int outer_height);

// 32-bit pixels (alpha kept as a fourth channel) with a pitch in pixels.
struct PixelTarget {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
};

// Scales `source` into `box` of `target` (the box must lie inside the target). Keeps its tables
// and one row of work between calls: reuse one scaler per window.
class PictureScaler {
  public:
    void Scale(const FrameView& source, const PixelTarget& target, const Box& box);

  private:
    struct Tap {
        int index = 0;   // first source sample
        int weight = 0;  // of the second sample, 0..256
    };
    void Prepare(int source_width, int source_height, const Box& box);

    std::vector<Tap> columns_;
    std::vector<std::uint16_t> column_weights_;  // per column: 4 x first weight, 4 x second
    std::vector<Tap> rows_;
    std::vector<std::uint64_t> row_cache_[2];  // two source rows scaled across, widened
    int cached_row_[2] = {-1, -1};
    int prepared_source_width_ = 0;
    int prepared_source_height_ = 0;
    Box prepared_box_{};
};

// Copies `source` 1:1 into `target` at (x, y) (it must fit).
void CopyPicture(const FrameView& source, const PixelTarget& target, int x, int y);

// Fills `box` of `target` with `pixel`.
void Fill(const PixelTarget& target, const Box& box, std::uint32_t pixel);

}  // namespace platform::present
