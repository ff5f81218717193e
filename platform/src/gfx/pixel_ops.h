/*
 * Models per-pixel stages on colours held as ARGB words, with alpha in the top byte, unpacked into
 * int channels of 0–255. Texture coordinates go to SamplePoint or SampleLinear, which read texels
 * through Fetch and its addressing modes. CombineStages feeds the sample, the diffuse colour and
 * the texture factor through each texture stage's argument selection and operation. Compare serves
 * the alpha test, and BlendPixel mixes the result with the frame-buffer pixel using source and
 * destination factors. Every function is inline and keeps no state.
 */
#pragma once
// Per-pixel arithmetic of the fixed-function pipeline: texture sampling, texture-stage
// combination, alpha test and frame-buffer blending, on 8-bit channels.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "gfx/raster_types.h"

namespace platform::gfx::raster {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

inline Rgba Unpack(std::uint32_t c) {
    return {static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF),
            static_cast<int>(c & 0xFF), static_cast<int>(c >> 24)};
}

inline std::uint32_t Pack(const Rgba& c) {
    return (static_cast<std::uint32_t>(c.a) << 24) | (static_cast<std::uint32_t>(c.r) << 16) |
           (static_cast<std::uint32_t>(c.g) << 8) | static_cast<std::uint32_t>(c.b);
}

// a × b / 255 rounded to nearest, for a, b in 0..255.
inline int Mul255(int a, int b) {
    // Adding t >> 8 stands in for the division by 255; for 255 × 255, t = 65153 and (65153 + 254)
    // >> 8 = 255, and for 128 × 255, t = 32768 gives 128.
    const int t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// v / 255 rounded to nearest, for v ≥ 0.
inline int Div255(int v) {
    // Integer division, so v = 255 × 128 = 32640 gives (32640 + 127) / 255 = 128.
    return (v + 127) / 255;
}

inline bool Compare(Cmp func, float value, float ref) {
    switch (func) {
        case Cmp::Never:
            return false;
        case Cmp::Less:
            return value < ref;
        case Cmp::Equal:
            return value == ref;
        case Cmp::LessEqual:
            return value <= ref;
        case Cmp::Greater:
            return value > ref;
        case Cmp::NotEqual:
            return value != ref;
        case Cmp::GreaterEqual:
            return value >= ref;
        case Cmp::Always:
            return true;
    }
    return true;
}

inline bool CompareInt(Cmp func, int value, int ref) {
    // Integers convert to float exactly up to 2^24 in magnitude, so comparisons in that range
    // match integer ones.
    return Compare(func, static_cast<float>(value), static_cast<float>(ref));
}

// Texel index along one axis; false means "outside" for the border mode.
inline bool AddressIndex(int i, int n, Address mode, int* out) {
    // Indices inside 0..n−1 pass unchanged whatever the mode; only outside ones are folded, and
    // the remainders below need n > 0.
    if (i >= 0 && i < n) {
        *out = i;
        return true;
    }
    switch (mode) {
        case Address::Wrap: {
            // C++ % keeps the sign of i, so negatives are shifted up: i = −1 with n = 4 gives 3.
            int m = i % n;
            *out = m < 0 ? m + n : m;
            return true;
        }
        case Address::Mirror: {
            // Mirror repeats with period 2n, the second half reversed: for n = 4, i = −1 becomes 7
            // and then 0, and i = 4 becomes 3.
            int period = 2 * n;
            int m = i % period;
            if (m < 0) {
                m += period;
            }
            *out = m < n ? m : period - 1 - m;
            return true;
        }
        case Address::Border:
            return false;
        case Address::Clamp:
        default:
            *out = i < 0 ? 0 : n - 1;
            return true;
    }
}

inline std::uint32_t Fetch(const Sampler& s, int x, int y) {
    int ix = 0, iy = 0;
    if (!AddressIndex(x, s.width, s.address_u, &ix) ||
        !AddressIndex(y, s.height, s.address_v, &iy)) {
        return s.border;
    }
    // Texels are rows of width entries with no padding. opaque forces alpha to 255, while the
    // border colour above is returned as stored.
    std::uint32_t t = s.texels[static_cast<std::size_t>(iy) * s.width + ix];
    return s.opaque ? (t | 0xFF000000u) : t;
}

// Floor of a texel-space coordinate; a sample exactly on a texel edge (as every 1:1 copy
// puts it) must land in the texel to its right whatever the rounding of the interpolation.
inline std::int64_t FloorToInt(double x);
inline int TexelFloor(double t) {
    // With the 1/4096 bias, an interpolated 2.9999 becomes 3.0001 and lands in texel 3, not 2.
    return static_cast<int>(FloorToInt(t + (1.0 / 4096.0)));
}

// (u, v) are in texels: u × width, v × height.
inline std::uint32_t SamplePoint(const Sampler& s, double u, double v) {
    return Fetch(s, TexelFloor(u), TexelFloor(v));
}

inline std::uint32_t Lerp4(std::uint32_t c0, std::uint32_t c1, int w) {
    // w in 0..256; channels in pairs to keep to two multiplies.
    const std::uint32_t rb0 = c0 & 0x00FF00FFu, rb1 = c1 & 0x00FF00FFu;
    const std::uint32_t ag0 = (c0 >> 8) & 0x00FF00FFu, ag1 = (c1 >> 8) & 0x00FF00FFu;
    const std::uint32_t iw = 256u - static_cast<std::uint32_t>(w);
    const std::uint32_t uw = static_cast<std::uint32_t>(w);
    const std::uint32_t rb = ((rb0 * iw + rb1 * uw + 0x00800080u) >> 8) & 0x00FF00FFu;
    const std::uint32_t ag = ((ag0 * iw + ag1 * uw + 0x00800080u) >> 8) & 0x00FF00FFu;
    return rb | (ag << 8);
}

// floor() without a library call (the baseline instruction set has no rounding instruction).
inline std::int64_t FloorToInt(double x) {
    // The cast truncates toward zero, so a negative non-integer lands one above its floor and
    // steps down: −0.5 truncates to 0, above −0.5, giving −1.
    std::int64_t i = static_cast<std::int64_t>(x);
    if (static_cast<double>(i) > x) {
        --i;
    }
    return i;
}

// Linear filtering works on 32.32 fixed-point texel coordinates shifted by half a texel
// (texel centres sit at half-integer coordinates): the integer part is the first texel, the
// fraction rounded to a weight 0..256 for the second.
inline std::int64_t LinearFixed(double texel) {
    // Texel 2.75 gives 2.25, index 2 and weight 64 toward texel 3. Texel 0.25 gives −0.25, index
    // −1 and weight 192 toward texel 0, so edge samples go through the addressing mode.
    return FloorToInt((texel - 0.5) * 4294967296.0);
}
inline int LinearIndex(std::int64_t fixed) {
    return static_cast<int>(fixed >> 32);
}
inline int LinearWeight(std::int64_t fixed) {
    // Keeps the top 8 bits of the 32-bit fraction, rounded; a fraction just below 1 rounds to 256,
    // which Lerp4 takes as all of the second texel.
    return static_cast<int>(((fixed & 0xFFFFFFFF) + (std::int64_t{1} << 23)) >> 24);
}

inline std::uint32_t SampleLinear(const Sampler& s, double u, double v) {
    const std::int64_t fu = LinearFixed(u), fv = LinearFixed(v);
    const int wu = LinearWeight(fu), wv = LinearWeight(fv);
    const int x = LinearIndex(fu), y = LinearIndex(fv);
    // Two horizontal blends by wu, then one vertical blend by wv, over the 2 × 2 block starting at
    // (x, y).
    const std::uint32_t top = Lerp4(Fetch(s, x, y), Fetch(s, x + 1, y), wu);
    const std::uint32_t bottom = Lerp4(Fetch(s, x, y + 1), Fetch(s, x + 1, y + 1), wu);
    return Lerp4(top, bottom, wv);
}

inline Rgba Argument(std::uint32_t arg, const Rgba& diffuse, const Rgba& current, const Rgba& texel,
                     std::uint32_t factor) {
    Rgba v;
    switch (arg & kTaSelectMask) {
        case kTaDiffuse:
            v = diffuse;
            break;
        case kTaCurrent:
            v = current;
            break;
        case kTaTexture:
            v = texel;
            break;
        case kTaTFactor:
            v = Unpack(factor);
            break;
        // Unknown selectors fall back to the current colour.
        default:
            v = current;
            break;
    }
    // Complement runs before alpha replicate, so a complemented alpha is what gets copied into r,
    // g and b.
    if (arg & kTaComplement) {
        v = {255 - v.r, 255 - v.g, 255 - v.b, 255 - v.a};
    }
    if (arg & kTaAlphaReplicate) {
        v.r = v.g = v.b = v.a;
    }
    return v;
}

// One channel of a texture-stage operation. blend_alpha is the alpha the BLEND*ALPHA ops use.
inline int Operate(TextureOp op, int a1, int a2, int blend_alpha) {
    switch (op) {
        case TextureOp::SelectArg1:
            return a1;
        case TextureOp::SelectArg2:
            return a2;
        case TextureOp::Modulate:
            return Mul255(a1, a2);
        case TextureOp::Modulate2x:
            return std::min(255, 2 * Mul255(a1, a2));
        case TextureOp::Modulate4x:
            return std::min(255, 4 * Mul255(a1, a2));
        case TextureOp::Add:
            return std::min(255, a1 + a2);
        case TextureOp::AddSigned:
            return std::clamp(a1 + a2 - 128, 0, 255);
        case TextureOp::Subtract:
            return std::max(0, a1 - a2);
        case TextureOp::BlendDiffuseAlpha:
        case TextureOp::BlendTextureAlpha:
        case TextureOp::BlendFactorAlpha:
        case TextureOp::BlendCurrentAlpha:
            // blend_alpha = 255 yields a1 and blend_alpha = 0 yields a2.
            return Mul255(a1, blend_alpha) + Mul255(a2, 255 - blend_alpha);
        case TextureOp::Disable:
            break;
    }
    // Disable, and any op not listed, leaves the first argument.
    return a1;
}

inline int BlendAlphaFor(TextureOp op, const Rgba& diffuse, const Rgba& current, const Rgba& texel,
                         std::uint32_t factor) {
    switch (op) {
        case TextureOp::BlendDiffuseAlpha:
            return diffuse.a;
        case TextureOp::BlendTextureAlpha:
            return texel.a;
        case TextureOp::BlendFactorAlpha:
            return static_cast<int>(factor >> 24);
        default:
            // Every other op, BlendCurrentAlpha included, uses the alpha of the stage's incoming
            // colour.
            return current.a;
    }
}

// Runs the enabled texture stages. texel0 is stage 0's sample (opaque white without texture).
inline Rgba CombineStages(const PixelSetup& p, const Rgba& diffuse, std::uint32_t texel0, double u,
                          double v) {
    // Each stage starts from the previous stage's result, while diffuse stays available to every
    // stage as an argument.
    Rgba current = diffuse;
    for (int i = 0; i < p.stage_count; ++i) {
        const Stage& st = p.stages[i];
        // Without a texture, the texel argument reads as opaque white.
        Rgba texel{255, 255, 255, 255};
        if (st.has_texture) {
            std::uint32_t t = texel0;
            // Only stage 0's sample comes from the caller. Later stages sample their own texture
            // at the same (u, v), scaled by that texture's size, with linear or point filtering
            // chosen by mag_filter.
            if (i > 0) {
                const Sampler& s = st.sampler;
                t = s.mag_filter == Filter::Linear ? SampleLinear(s, u * s.width, v * s.height)
                                                   : SamplePoint(s, u * s.width, v * s.height);
            }
            texel = Unpack(t);
        }
        const Rgba c1 = Argument(st.color_arg1, diffuse, current, texel, p.texture_factor);
        const Rgba c2 = Argument(st.color_arg2, diffuse, current, texel, p.texture_factor);
        const int cba = BlendAlphaFor(st.color_op, diffuse, current, texel, p.texture_factor);
        Rgba next;
        next.r = Operate(st.color_op, c1.r, c2.r, cba);
        next.g = Operate(st.color_op, c1.g, c2.g, cba);
        next.b = Operate(st.color_op, c1.b, c2.b, cba);
        // With the alpha op disabled, alpha passes through unchanged while the colour channels
        // still change.
        if (st.alpha_op == TextureOp::Disable) {
            next.a = current.a;
        } else {
            const Rgba a1 = Argument(st.alpha_arg1, diffuse, current, texel, p.texture_factor);
            const Rgba a2 = Argument(st.alpha_arg2, diffuse, current, texel, p.texture_factor);
            const int aba = BlendAlphaFor(st.alpha_op, diffuse, current, texel, p.texture_factor);
            next.a = Operate(st.alpha_op, a1.a, a2.a, aba);
        }
        current = next;
    }
    return current;
}

inline void BlendFactor(Blend f, const Rgba& s, const Rgba& d, Rgba* out) {
    switch (f) {
        case Blend::Zero:
            *out = {0, 0, 0, 0};
            return;
        case Blend::One:
            *out = {255, 255, 255, 255};
            return;
        case Blend::SrcColor:
            *out = s;
            return;
        case Blend::InvSrcColor:
            *out = {255 - s.r, 255 - s.g, 255 - s.b, 255 - s.a};
            return;
        case Blend::SrcAlpha:
            *out = {s.a, s.a, s.a, s.a};
            return;
        case Blend::InvSrcAlpha:
            *out = {255 - s.a, 255 - s.a, 255 - s.a, 255 - s.a};
            return;
        case Blend::DestAlpha:
            *out = {d.a, d.a, d.a, d.a};
            return;
        case Blend::InvDestAlpha:
            *out = {255 - d.a, 255 - d.a, 255 - d.a, 255 - d.a};
            return;
        case Blend::DestColor:
            *out = d;
            return;
        case Blend::InvDestColor:
            *out = {255 - d.r, 255 - d.g, 255 - d.b, 255 - d.a};
            return;
        case Blend::SrcAlphaSat: {
            // The factor is the smaller of source alpha and the room left in destination alpha,
            // and the alpha channel's own factor is fixed at 255.
            const int f2 = std::min(s.a, 255 - d.a);
            *out = {f2, f2, f2, 255};
            return;
        }
    }
    *out = {255, 255, 255, 255};
}

inline int BlendChannel(BlendOp op, int s, int sf, int d, int df) {
    switch (op) {
        case BlendOp::Add:
            // Products reach at most 65025 before Div255. Add saturates at 255 and the
            // subtractions clamp at 0, while Min and Max compare the raw channels and ignore the
            // factors.
            return std::min(255, Div255(s * sf + d * df));
        case BlendOp::Subtract:
            return std::max(0, Div255(s * sf) - Div255(d * df));
        case BlendOp::RevSubtract:
            return std::max(0, Div255(d * df) - Div255(s * sf));
        case BlendOp::Min:
            return std::min(s, d);
        case BlendOp::Max:
            return std::max(s, d);
    }
    return s;
}

inline Rgba BlendPixel(const PixelSetup& p, const Rgba& s, const Rgba& d) {
    Rgba sf, df;
    BlendFactor(p.src_blend, s, d, &sf);
    BlendFactor(p.dest_blend, s, d, &df);
    return {BlendChannel(p.blend_op, s.r, sf.r, d.r, df.r),
            BlendChannel(p.blend_op, s.g, sf.g, d.g, df.g),
            BlendChannel(p.blend_op, s.b, sf.b, d.b, df.b),
            BlendChannel(p.blend_op, s.a, sf.a, d.a, df.a)};
}

}  // namespace platform::gfx::raster
