/*
 * Creates a FreeType size object for a requested cell or em height and an optional width, derives
 * cell metrics from the face's font units, and renders glyphs lazily into grayscale coverage maps.
 * FreeType calls hold FreeTypeMutex because all sizes of a face share one FT_Face. GetGlyph also
 * holds the font's own mutex while it caches each rendered glyph for the life of the font. A flat
 * array gives direct lookup for low code points.
 */
#include "text/sized_font.h"

#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>

namespace platform::text::detail {
namespace {

constexpr int kDefaultCellHeight = 16;
constexpr int kBoldWeight = 600;

bool IsControl(char32_t ch) {
    return ch < 0x20 || (ch >= 0x7F && ch < 0xA0);
}

}  // namespace

std::shared_ptr<SizedFont> SizedFont::Create(std::shared_ptr<FaceSource> source,
                                             const FontRequest& request) {
    const std::lock_guard lock(FreeTypeMutex());
    FT_Face face = source->face();
    const double units = face->units_per_EM;
    const double ascender = face->ascender;
    const double descender = -static_cast<double>(face->descender);
    // The cell height in font units is ascender plus descender, falling back to the em when the
    // face reports neither.
    const double cell_units = ascender + descender > 0 ? ascender + descender : units;

    const int cell_request = request.height == 0 ? kDefaultCellHeight : request.height;
    // A positive height is a cell height scaled down to an em: with 2048 units and a 2400-unit
    // cell, 16 gives about 13.65. A negative height is the em directly.
    const double em = cell_request < 0 ? -cell_request : cell_request * units / cell_units;
    // The test is written negated so that a NaN em is also rejected.
    if (!(em >= 1.0 && em <= 4096.0)) {
        return nullptr;
    }
    const bool mono = source->monospaced();
    // Monospaced faces use half the em as the average width; other faces use the OS/2 average when
    // the table has one.
    double natural_average = em / 2;
    if (!mono) {
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        if (os2 != nullptr && os2->xAvgCharWidth > 0) {
            natural_average = os2->xAvgCharWidth * em / units;
        }
    }
    // A width request becomes a horizontal stretch relative to the natural average, clamped to
    // 0.05..20; for example, width 10 against an average of 8 gives 1.25.
    const double x_scale =
        request.width > 0 ? std::clamp(request.width / natural_average, 0.05, 20.0) : 1.0;

    FT_Size size = nullptr;
    if (FT_New_Size(face, &size) != 0) {
        return nullptr;
    }
    // Each SizedFont owns its own FT_Size on the shared face, so every use must activate it first,
    // as Render does.
    FT_Activate_Size(size);
    const auto to_26_6 = [](double v) { return static_cast<FT_F26Dot6>(std::lround(v * 64)); };
    // At 72 dpi one point is one pixel, so these are pixel sizes in 26.6 fixed point.
    if (FT_Set_Char_Size(face, to_26_6(em * x_scale), to_26_6(em), 72, 72) != 0) {
        FT_Done_Size(size);
        return nullptr;
    }

    std::shared_ptr<SizedFont> font(new SizedFont(std::move(source), size));
    font->em_pixels_ = static_cast<int>(std::lround(em));
    font->x_scale_ = x_scale;
    font->bold_ = request.weight >= kBoldWeight;
    font->italic_ = request.italic;

    FontMetrics& m = font->metrics_;
    const double scale = em / units;
    m.ascent = static_cast<int>(std::lround(ascender * scale));
    // For a cell height, the descent takes whatever the ascent leaves, so height matches the
    // request exactly.
    if (cell_request > 0) {
        m.height = cell_request;
        m.descent = cell_request - m.ascent;
    } else {
        m.descent = static_cast<int>(std::lround(descender * scale));
        m.height = m.ascent + m.descent;
    }
    // Internal leading is the cell minus the em; height 16 with an em of 14 gives 2.
    m.internal_leading = m.height - font->em_pixels_;
    m.external_leading =
        std::max(0, static_cast<int>(std::lround((face->height - cell_units) * scale)));
    m.average_char_width = static_cast<int>(std::lround(natural_average * x_scale));
    m.max_char_width = static_cast<int>(std::lround(face->max_advance_width * scale * x_scale));
    m.fixed_pitch = mono;
    if (mono) {
        // This huge 16.16 advance selects the full-width branch of AdvanceOf, making the max width
        // one em, unless em times x_scale exceeds about 43690.
        m.max_char_width = font->AdvanceOf(0x7FFFFFFF);
    }
    return font;
}

SizedFont::SizedFont(std::shared_ptr<FaceSource> source, FT_Size size)
    : source_(std::move(source)), size_(size) {}

SizedFont::~SizedFont() {
    // The lock is needed because freeing a size touches the shared face.
    const std::lock_guard lock(FreeTypeMutex());
    FT_Done_Size(size_);
}

int SizedFont::AdvanceOf(FT_Fixed linear_advance) const {
    const double full = em_pixels_ * x_scale_;
    if (source_->monospaced()) {
        // Full-width glyphs take the em, all others half of it, so columns stay aligned.
        const int full_px = static_cast<int>(std::lround(full));
        // linearHoriAdvance is in 16.16 pixels, and anything over three quarters of the em counts
        // as full width. With an em of 16, a 15-pixel glyph gets 16 and a 9-pixel glyph gets 8.
        return linear_advance / 65536.0 > full * 0.75 ? full_px : full_px / 2;
    }
    return static_cast<int>(std::lround(linear_advance / 65536.0));
}

const Glyph& SizedFont::GetGlyph(char32_t ch) const {
    // The lock order is mutex_ first, then FreeTypeMutex inside Render.
    const std::lock_guard lock(mutex_);
    if (ch < ascii_.size() && ascii_[ch] != nullptr) {
        return *ascii_[ch];
    }
    auto it = glyphs_.find(ch);
    if (it == glyphs_.end()) {
        // Each glyph is heap-allocated, so returned references and the pointers kept in ascii_
        // stay valid as more glyphs are added.
        it = glyphs_.emplace(ch, std::make_unique<Glyph>(Render(ch))).first;
        if (ch < ascii_.size()) {
            ascii_[ch] = it->second.get();
        }
    }
    return *it->second;
}

Glyph SizedFont::Render(char32_t ch) const {
    Glyph glyph;
    // Control characters get a default, empty Glyph, and are never passed to FreeType.
    if (IsControl(ch)) {
        return glyph;
    }
    const std::lock_guard lock(FreeTypeMutex());
    FT_Face face = source_->face();
    FT_Activate_Size(size_);
    // FreeType returns index 0 for unmapped code points, so they render the face's missing-glyph
    // shape.
    const FT_UInt index = FT_Get_Char_Index(face, ch);
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) {
        return glyph;
    }
    FT_GlyphSlot slot = face->glyph;
    glyph.advance = AdvanceOf(slot->linearHoriAdvance);
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (bold_) {
            // The emboldening strength is em/20 in 26.6 units, at least 32, which is half a pixel.
            FT_Outline_Embolden(&slot->outline, std::max<FT_Pos>(32, em_pixels_ * 64 / 20));
        }
        if (italic_) {
            // This 16.16 matrix adds a fraction of y to x, slanting the upper parts of the outline
            // to the right.
            FT_Matrix shear{0x10000, 0x3800, 0, 0x10000};
            FT_Outline_Transform(&slot->outline, &shear);
        }
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
        return glyph;
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.buffer == nullptr) {
        return glyph;
    }
    glyph.left = slot->bitmap_left;
    // top is negated, so it is an offset downward from the baseline and negative above it.
    glyph.top = -slot->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.height);
    // Gray levels are rescaled to 0..255; with num_grays 256, levels is 255 and values pass
    // through unchanged.
    const int levels = std::max(2, static_cast<int>(bitmap.num_grays)) - 1;
    for (int y = 0; y < glyph.height; ++y) {
        const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        for (int x = 0; x < glyph.width; ++x) {
            glyph.coverage[static_cast<std::size_t>(y) * glyph.width + x] =
                static_cast<std::uint8_t>(row[x] * 255 / levels);
        }
    }
    return glyph;
}

}  // namespace platform::text::detail
