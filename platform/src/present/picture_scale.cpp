/*
 * Scales a 32-bit picture into a box of a larger image. Letterbox picks the centred box, and
 * PictureScaler::Scale copies 1:1 when sizes match, repeats pixels when the source is under two
 * pixels wide or high, and otherwise filters bilinearly. Prepare rebuilds column and row taps and
 * widened column weights only when the source or box size changes. Each source row is first
 * blended across into 16-bit fixed-point channels and held in a two-row cache; two such rows are
 * then blended down for each output row with SSE2.
 */
#include "present/picture_scale.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::present {
namespace {

constexpr int kOne = 256;  // weights are in 1/256

// Source sample positions for `count` destination pixels spread over `source` pixels, sampled at
// pixel centres, clamped to the edge. Each tap reads `index` and `index + 1`.
template <typename Tap>
void MakeTaps(int source, int count, std::vector<Tap>* taps) {
    taps->resize(static_cast<std::size_t>(count));
    const double step = static_cast<double>(source) / count;
    for (int i = 0; i < count; ++i) {
        // Example: 4 source pixels onto 2 give step 2; output 0 lands at 0.5 (index 0, weight
        // 128), output 1 at 2.5 (index 2, weight 128).
        const double at = (i + 0.5) * step - 0.5;
        int index = static_cast<int>(std::floor(at));
        int weight = static_cast<int>(std::lround((at - index) * kOne));
        // Rounding can reach a full 256, which is the next pixel with weight 0.
        if (weight == kOne) {
            ++index;
            weight = 0;
        }
        // Left of the first centre, e.g. at = -0.25 when 2 pixels go to 4, only pixel 0 is read.
        if (index < 0) {
            index = 0;
            weight = 0;
        }
        // Example: 2 pixels onto 4, last output: at = 1.25 gives index 1, moved to index 0 with
        // weight 256, so index + 1 stays inside the row.
        if (index >= source - 1) {  // the last column: read it as the second of a pair
            index = source - 2;
            weight = kOne;
        }
        (*taps)[static_cast<std::size_t>(i)] = {index, weight};
    }
}

const std::uint32_t* Row(const FrameView& f, int y) {
    return f.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(f.pitch);
}

std::uint32_t* Row(const PixelTarget& t, int y) {
    return t.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(t.pitch);
}

// Pictures narrower or lower than two pixels: stretch by repeating pixels.
void ScaleTiny(const FrameView& source, const PixelTarget& target, const Box& box) {
    for (int y = 0; y < box.height; ++y) {
        const std::uint32_t* in = Row(source, y * source.height / box.height);
        std::uint32_t* out = Row(target, box.y + y) + box.x;
        for (int x = 0; x < box.width; ++x) {
            out[x] = in[x * source.width / box.width];
        }
    }
}

}  // namespace

Box Letterbox(int picture_width, int picture_height, int outer_width, int outer_height) {
    if (picture_width <= 0 || picture_height <= 0 || outer_width <= 0 || outer_height <= 0) {
        return {};
    }
    const double scale = std::min(static_cast<double>(outer_width) / picture_width,
                                  static_cast<double>(outer_height) / picture_height);
    Box box;
    // Example: 640x480 into 1920x1080 gives scale 2.25 and a 1440x1080 box at (240, 0); sizes are
    // truncated, so the box never exceeds the outer size.
    box.width = static_cast<int>(picture_width * scale);
    box.height = static_cast<int>(picture_height * scale);
    box.x = (outer_width - box.width) / 2;
    box.y = (outer_height - box.height) / 2;
    return box;
}

void PictureScaler::Prepare(int source_width, int source_height, const Box& box) {
    // Only sizes matter: a box moved elsewhere reuses the tables.
    if (source_width == prepared_source_width_ && source_height == prepared_source_height_ &&
        box.width == prepared_box_.width && box.height == prepared_box_.height) {
        return;
    }
    MakeTaps(source_width, box.width, &columns_);
    // Eight weights per column match the eight 16-bit lanes of two widened pixels: the first
    // pixel's four channels, then the second's.
    column_weights_.resize(columns_.size() * 8);
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        std::fill_n(column_weights_.begin() + static_cast<std::ptrdiff_t>(8 * i), 4,
                    static_cast<std::uint16_t>(kOne - columns_[i].weight));
        std::fill_n(column_weights_.begin() + static_cast<std::ptrdiff_t>(8 * i + 4), 4,
                    static_cast<std::uint16_t>(columns_[i].weight));
    }
    MakeTaps(source_height, box.height, &rows_);
    for (auto& row : row_cache_) {
        row.assign(static_cast<std::size_t>(box.width), 0);
    }
    prepared_source_width_ = source_width;
    prepared_source_height_ = source_height;
    prepared_box_ = box;
}

void PictureScaler::Scale(const FrameView& source, const PixelTarget& target, const Box& box) {
    if (box.width <= 0 || box.height <= 0 || source.width <= 0 || source.height <= 0) {
        return;
    }
    if (box.width == source.width && box.height == source.height) {
        CopyPicture(source, target, box.x, box.y);
        return;
    }
    // Taps read two neighbouring samples, which a one-pixel row or column does not have.
    if (source.width < 2 || source.height < 2) {
        ScaleTiny(source, target, box);
        return;
    }
    Prepare(source.width, source.height, box);
    cached_row_[0] = cached_row_[1] = -1;  // the source pixels are new

    // One source row scaled across: four 16-bit channels per pixel, each value x 256.
    const __m128i zero = _mm_setzero_si128();
    auto widen_row = [&](int y, std::uint64_t* out) {
        const std::uint32_t* in = Row(source, y);
        const auto* weights = reinterpret_cast<const __m128i*>(column_weights_.data());
        auto widen = [&](std::size_t i) {
            std::uint64_t pair;
            // Reads the tap's two neighbouring pixels as one 8-byte value.
            std::memcpy(&pair, in + columns_[i].index, sizeof pair);
            const __m128i px =
                _mm_unpacklo_epi8(_mm_cvtsi64_si128(static_cast<long long>(pair)), zero);
            const __m128i product = _mm_mullo_epi16(px, _mm_loadu_si128(weights + i));
            // Adding the high half to the low gives, per channel, first × (256 − w) + second × w,
            // at most 255 × 256 = 65280, so it fits an unsigned 16-bit lane.
            return _mm_add_epi16(product, _mm_unpackhi_epi64(product, product));
        };
        const std::size_t count = columns_.size();
        std::size_t i = 0;
        // Two columns fill one 128-bit store; an odd last column is done alone.
        for (; i + 2 <= count; i += 2) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                             _mm_unpacklo_epi64(widen(i), widen(i + 1)));
        }
        for (; i < count; ++i) {
            out[i] = static_cast<std::uint64_t>(_mm_cvtsi128_si64(widen(i)));
        }
    };
    auto cached = [&](int y) -> const std::uint64_t* {
        for (int slot = 0; slot < 2; ++slot) {
            if (cached_row_[slot] == y) {
                return row_cache_[slot].data();
            }
        }
        // Rows are asked for top to bottom: the lower-numbered slot row is no longer needed.
        const int slot = cached_row_[0] < cached_row_[1] ? 0 : 1;
        widen_row(y, row_cache_[slot].data());
        cached_row_[slot] = y;
        return row_cache_[slot].data();
    };

    const __m128i half = _mm_set1_epi16(128);
    for (int y = 0; y < box.height; ++y) {
        const auto& tap = rows_[static_cast<std::size_t>(y)];
        // The second row is read only with a weight; the first with what is left of 256.
        const std::uint64_t* upper = cached(tap.index);
        const std::uint64_t* lower = cached(tap.index + 1);
        auto* out = reinterpret_cast<unsigned char*>(Row(target, box.y + y) + box.x);
        // mulhi by weight x 256 is a multiply by weight / 256; a weight of 256 would not fit.
        const int w_lower = tap.weight;
        const int w_upper = kOne - tap.weight;
        // Example: weight 64 gives 64 << 8 = 16384, and mulhi(a, 16384) = a × 64 / 256. The cap at
        // 255 only matters for 256, which the only path handles.
        const __m128i wu = _mm_set1_epi16(static_cast<short>(std::min(w_upper, 255) << 8));
        const __m128i wl = _mm_set1_epi16(static_cast<short>(std::min(w_lower, 255) << 8));
        // When one row has the full weight, its widened values pass straight through, as 256 << 8
        // does not fit in 16 bits.
        const std::uint64_t* only = w_upper == kOne ? upper : w_lower == kOne ? lower : nullptr;
        int x = 0;
        for (; x + 2 <= box.width; x += 2) {
            __m128i sum;
            if (only != nullptr) {
                sum = _mm_loadu_si128(reinterpret_cast<const __m128i*>(only + x));
            } else {
                const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + x));
                const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + x));
                sum = _mm_add_epi16(_mm_mulhi_epu16(a, wu), _mm_mulhi_epu16(b, wl));
            }
            // Adding 128 before dividing by 256 rounds to nearest: a widened 51200 (200 × 256)
            // gives back 200. The add saturates and the pack clamps to 0..255.
            const __m128i v = _mm_srli_epi16(_mm_adds_epu16(sum, half), 8);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 4 * x), _mm_packus_epi16(v, v));
        }
        // An odd last pixel goes through the same arithmetic in scalar form.
        for (; x < box.width; ++x) {
            std::uint32_t pixel = 0;
            for (int c = 0; c < 4; ++c) {
                const auto a = static_cast<std::uint32_t>((upper[x] >> (16 * c)) & 0xFFFF);
                const auto b = static_cast<std::uint32_t>((lower[x] >> (16 * c)) & 0xFFFF);
                const std::uint32_t s =
                    only != nullptr
                        ? static_cast<std::uint32_t>((only[x] >> (16 * c)) & 0xFFFF)
                        : ((a * static_cast<std::uint32_t>(std::min(w_upper, 255) << 8)) >> 16) +
                              ((b * static_cast<std::uint32_t>(std::min(w_lower, 255) << 8)) >> 16);
                pixel |= std::min<std::uint32_t>((s + 128) >> 8, 255) << (8 * c);
            }
            std::memcpy(out + 4 * x, &pixel, sizeof pixel);
        }
    }
}

void CopyPicture(const FrameView& source, const PixelTarget& target, int x, int y) {
    // Copied row by row because source and target pitches can differ.
    for (int row = 0; row < source.height; ++row) {
        std::memcpy(Row(target, y + row) + x, Row(source, row),
                    static_cast<std::size_t>(source.width) * sizeof(std::uint32_t));
    }
}

void Fill(const PixelTarget& target, const Box& box, std::uint32_t pixel) {
    for (int y = box.y; y < box.y + box.height; ++y) {
        std::fill_n(Row(target, y) + box.x, box.width, pixel);
    }
}

}  // namespace platform::present
