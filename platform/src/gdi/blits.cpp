// Blits, fills and single pixels. Every copy is clipped to the destination and the source.
#include <algorithm>
#include <cstring>
#include <optional>

#include "gdi/gdi_state.h"

namespace platform::gdi {
namespace {

// One axis of a (possibly stretched, possibly mirrored) copy: destination [pos, pos + len)
// takes source index MapSource(i) for i in [0, len).
struct Axis {
    int pos = 0;
    int len = 0;
    int src = 0;
    int src_len = 0;
    bool mirror = false;

    // Negative lengths mirror, as GDI's do.
    static Axis Make(int pos, int len, int src, int src_len) {
        // Each negative length moves its start back by that length and flips mirror, so two
        // negatives cancel: pos 10 with len -3 becomes pos 7 with len 3, mirrored.
        Axis a;
        if (len < 0) {
            pos += len;
            len = -len;
            a.mirror = !a.mirror;
        }
        if (src_len < 0) {
            src += src_len;
            src_len = -src_len;
            a.mirror = !a.mirror;
        }
        a.pos = pos;
        a.len = len;
        a.src = src;
        a.src_len = src_len;
        return a;
    }
    // Nearest source pixel of destination pixel i (sampled at its centre).
    int MapSource(int i) const {
        // Centre sampling in 64 bits: j = floor((2i+1)·src_len / (2·len)). For len 4 and src_len
        // 2, i = 0..3 gives 0, 0, 1, 1. When len equals src_len, it gives i itself.
        int j = static_cast<int>((2 * static_cast<std::int64_t>(i) + 1) * src_len /
                                 (2 * static_cast<std::int64_t>(len)));
        if (mirror) {
            // Mirroring reads from the far end, so with src_len 2 the sequence 0, 0, 1, 1 becomes
            // 1, 1, 0, 0.
            j = src_len - 1 - j;
        }
        return src + j;
    }
};

void CopyPixels(PixelSurface& dst, const Axis& ax, const Axis& ay, const PixelSurface& src,
                std::optional<std::uint32_t> key) {
    // An empty side on either axis copies nothing, and this check keeps MapSource from dividing by
    // a zero len.
    if (ax.len == 0 || ay.len == 0 || ax.src_len == 0 || ay.src_len == 0) {
        return;
    }
    const int x0 = std::max(ax.pos, 0);
    const int x1 = std::min(ax.pos + ax.len, dst.width);
    const int y0 = std::max(ay.pos, 0);
    const int y1 = std::min(ay.pos + ay.len, dst.height);
    // When x is unmirrored, unscaled and unkeyed, source x + (src - pos) lands at x, so a row can
    // be copied with one memcpy. y still goes through MapSource.
    const bool straight = !ax.mirror && ax.len == ax.src_len && !key;
    // A copy onto itself reads from a snapshot so overlapping rows do not smear.
    const PixelSurface* from = &src;
    std::optional<PixelSurface> snapshot;
    if (&dst == &src) {
        // The snapshot is a copy of the whole surface, made each time the destination and source
        // are the same surface.
        snapshot.emplace(src);
        from = &*snapshot;
    }
    for (int y = y0; y < y1; ++y) {
        const int sy = ay.MapSource(y - ay.pos);
        // Rows and columns whose source lies outside the source surface are skipped, not clamped,
        // so those destination pixels keep what they held.
        if (sy < 0 || sy >= from->height) {
            continue;
        }
        const std::uint32_t* src_row =
            from->pixels.data() + static_cast<std::size_t>(sy) * from->width;
        std::uint32_t* dst_row = dst.Row(y);
        if (straight) {
            // One row slice: the part of [x0, x1) whose source lies inside the source row.
            const int shift = ax.src - ax.pos;
            // lo and hi keep the source index x + shift inside [0, width). For example, pos 0, src
            // 5, a source 8 wide and [x0, x1) = [0, 10) copy only x 0 to 2.
            const int lo = std::max(x0, -shift);
            const int hi = std::min(x1, from->width - shift);
            if (lo < hi) {
                std::memcpy(dst_row + lo, src_row + lo + shift,
                            static_cast<std::size_t>(hi - lo) * sizeof(std::uint32_t));
            }
            continue;
        }
        for (int x = x0; x < x1; ++x) {
            const int sx = ax.MapSource(x - ax.pos);
            if (sx < 0 || sx >= from->width) {
                continue;
            }
            const std::uint32_t p = src_row[sx];
            // Only the low 24 bits are compared, so the source's alpha byte never stops a pixel
            // from matching the key.
            if (key && (p & 0xFFFFFFu) == *key) {
                continue;
            }
            dst_row[x] = p;
        }
    }
}

void FillPixels(PixelSurface& dst, Rect r, std::uint32_t pixel) {
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, dst.width);
    r.bottom = std::min(r.bottom, dst.height);
    for (int y = r.top; y < r.bottom; ++y) {
        // max(left, right) makes a rectangle whose right lies left of its left fill nothing
        // instead of a negative span.
        std::fill(dst.Row(y) + r.left, dst.Row(y) + std::max(r.left, r.right), pixel);
    }
}

bool Copy(DcHandle dst, const Axis& ax, const Axis& ay, DcHandle src, std::uint32_t rop,
          std::optional<ColorRef> key) {
    GdiState& state = GdiState::Get();
    std::lock_guard lock(state.mutex);
    if (!state.Live(dst) || !dst->Target()) {
        return false;
    }
    PixelSurface& target = *dst->Target();
    // These two fills ignore the source context and paint the destination rectangle opaque black
    // or white.
    if (rop == kBlackness || rop == kWhiteness) {
        FillPixels(target, {ax.pos, ay.pos, ax.pos + ax.len, ay.pos + ay.len},
                   rop == kBlackness ? 0xFF000000u : 0xFFFFFFFFu);
        return true;
    }
    // Any raster operation other than SRCCOPY and the two fills fails, as does a dead source or
    // one without a surface.
    if (rop != kSrcCopy || !state.Live(src) || !src->Target()) {
        return false;
    }
    std::optional<std::uint32_t> key_pixel;
    if (key) {
        key_pixel = PixelFromColor(*key) & 0xFFFFFFu;
    }
    CopyPixels(target, ax, ay, *src->Target(), key_pixel);
    return true;
}

// The context's pixel at (x, y), or null outside its surface (lock held).
std::uint32_t* PixelAt(GdiState& state, DcHandle dc, int x, int y) {
    if (!state.Live(dc) || !dc->Target()) {
        return nullptr;
    }
    PixelSurface& s = *dc->Target();
    if (x < 0 || y < 0 || x >= s.width || y >= s.height) {
        return nullptr;
    }
    return s.Row(y) + x;
}

}  // namespace

bool BitBlt(DcHandle dst, int x, int y, int width, int height, DcHandle src, int src_x, int src_y,
            std::uint32_t rop) {
    // Negative sizes are refused here, while StretchBlt passes them to Axis::Make, which turns
    // them into a mirror.
    if (width < 0 || height < 0) {
        return false;
    }
    return Copy(dst, Axis::Make(x, width, src_x, width), Axis::Make(y, height, src_y, height), src,
                rop, std::nullopt);
}

bool StretchBlt(DcHandle dst, int x, int y, int width, int height, DcHandle src, int src_x,
                int src_y, int src_width, int src_height, std::uint32_t rop) {
    return Copy(dst, Axis::Make(x, width, src_x, src_width),
                Axis::Make(y, height, src_y, src_height), src, rop, std::nullopt);
}

bool TransparentBlt(DcHandle dst, int x, int y, int width, int height, DcHandle src, int src_x,
                    int src_y, int src_width, int src_height, ColorRef transparent) {
    // Mirroring is not supported here, as with the system's call.
    if (width < 0 || height < 0 || src_width < 0 || src_height < 0) {
        return false;
    }
    return Copy(dst, Axis::Make(x, width, src_x, src_width),
                Axis::Make(y, height, src_y, src_height), src, kSrcCopy, transparent & 0xFFFFFF);
}

int FillRect(DcHandle dc, const Rect* rect, BrushHandle brush) {
    GdiState& state = GdiState::Get();
    std::lock_guard lock(state.mutex);
    if (!rect || !state.Live(dc) || !dc->Target() || !state.Live(brush) ||
        brush->kind != ObjectKind::kBrush) {
        return 0;
    }
    if (!brush->hollow) {
        // A hollow brush paints nothing yet still reports success.
        FillPixels(*dc->Target(), *rect, PixelFromColor(brush->color));
    }
    return 1;
}

ColorRef GetPixel(DcHandle dc, int x, int y) {
    GdiState& state = GdiState::Get();
    std::lock_guard lock(state.mutex);
    const std::uint32_t* pixel = PixelAt(state, dc, x, y);
    return pixel ? ColorFromPixel(*pixel) : kClrInvalid;
}

ColorRef SetPixel(DcHandle dc, int x, int y, ColorRef color) {
    GdiState& state = GdiState::Get();
    std::lock_guard lock(state.mutex);
    std::uint32_t* pixel = PixelAt(state, dc, x, y);
    if (!pixel) {
        return kClrInvalid;
    }
    *pixel = PixelFromColor(color);
    // The colour is returned as given with its top byte cleared, not read back from the surface.
    return color & 0xFFFFFF;
}

}  // namespace platform::gdi
