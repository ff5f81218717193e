#pragma once
// One face at one size and style, with its metrics and a cache of rendered glyphs.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/text/font.h"
#include "text/face_source.h"

namespace platform::text::detail {

struct Glyph {
    int left = 0;  // bitmap origin relative to the pen on the baseline (x right, y down)
    int top = 0;
    int width = 0;
    int height = 0;
    int advance = 0;
    std::vector<std::uint8_t> coverage;  // width * height, 0..255
};

class SizedFont {
  public:
    // Null when FreeType refuses the size.
    static std::shared_ptr<SizedFont> Create(std::shared_ptr<FaceSource> source,
                                             const FontRequest& request);
    ~SizedFont();
    SizedFont(const SizedFont&) = delete;
    SizedFont& operator=(const SizedFont&) = delete;

    const FontMetrics& metrics() const { return metrics_; }
    const FaceSource& source() const { return *source_; }
    int em_pixels() const { return em_pixels_; }

    // Rendered glyph of a character; the reference stays valid for the font's lifetime.
    // Control characters have no bitmap and no advance.
    const Glyph& GetGlyph(char32_t ch) const;

  private:
    SizedFont(std::shared_ptr<FaceSource> source, FT_Size size);
    Glyph Render(char32_t ch) const;
    int AdvanceOf(FT_Fixed linear_advance) const;

    std::shared_ptr<FaceSource> source_;
    FT_Size size_;
    FontMetrics metrics_;
    int em_pixels_ = 0;
    double x_scale_ = 1.0;  // requested average width against the face's own
    bool bold_ = false;
    bool italic_ = false;

    mutable std::mutex mutex_;
    mutable std::array<const Glyph*, 128> ascii_{};
    mutable std::unordered_map<char32_t, std::unique_ptr<Glyph>> glyphs_;
};

}  // namespace platform::text::detail
