// challenger.dds (512 x 448): the boss warning, fourteen 512 x 32 bands drawn at half size.
// Band 8 is the whole banner: hazard stripes at both ends and "DANGER · BOSS AHEAD" in white
// capitals 21 texels tall on a dark red strip. Bands 0-7 wipe it in from the middle, with a bright
// edge where it opens; bands 9-13 fade it out. Row 31 of each band (never drawn) stays empty so a
// filtered half-size draw picks up nothing of the next band.
#include <algorithm>
#include <cmath>

#include "assets/registry.h"
#include "sprite_sheet.h"

namespace {

using namespace telvo_art;
namespace text = platform::text;

constexpr int kWidth = 512;
constexpr int kBand = 32;
constexpr int kRows = 31;  // the rows the game draws of each band
constexpr int kWipeBands = 8;
constexpr int kWholeBand = 8;
constexpr int kBands = 14;

Canvas WholeBanner() {
    Canvas banner(kWidth, kBand);
    banner.FillRect(0, 1, kWidth - 1, kRows - 2, Argb(215, 90, 0, 12));
    banner.FillRect(0, 1, kWidth - 1, 2, Argb(255, 255, 200, 60));
    banner.FillRect(0, kRows - 3, kWidth - 1, 2, Argb(255, 255, 200, 60));
    // Hazard stripes at both ends.
    for (const float left : {4.0f, static_cast<float>(kWidth - 1 - 4 - 56)}) {
        Canvas stripes(56, kRows - 8, Argb(255, 255, 205, 0));
        for (int k = -2; k < 6; ++k) {
            const float x = static_cast<float>(k) * 14.0f;
            stripes.Polygon({{x, 0}, {x + 7, 0}, {x + 7 + 23, 23}, {x + 23, 23}},
                            Argb(255, 20, 12, 10));
        }
        banner.Blit(stripes, static_cast<int>(left), 4);
    }
    // The words, measured and centred on the strip.
    Canvas words(kWidth, 64);
    words.DrawText(assets::SansFont(29), "DANGER \xC2\xB7 BOSS AHEAD", {0, 0, kWidth, 64},
                   text::kDtCenter | text::kDtVCenter | text::kDtSingleLine,
                   Argb(255, 255, 255, 255));
    int top = 64, bottom = -1;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if ((words.Get(x, y) >> 24) > 128) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    words.Outline(Argb(255, 60, 0, 0), 2);
    banner.Blit(words, 0, (kRows - (bottom - top + 1)) / 2 - top);
    // Nothing past the drawn rows and columns.
    banner.SetRect(0, kRows, kWidth, kBand - kRows, 0);
    banner.SetRect(kWidth - 1, 0, 1, kBand, 0);
    return banner;
}

void DrawBanner(Canvas& sheet) {
    const Canvas whole = WholeBanner();
    constexpr float kMiddle = (kWidth - 1) / 2.0f;
    for (int k = 0; k < kBands; ++k) {
        const int top = k * kBand;
        if (k < kWipeBands) {
            const float half = kMiddle * static_cast<float>(k + 1) / kWipeBands;
            for (int y = 0; y < kBand; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    const float edge = half - std::fabs(static_cast<float>(x) + 0.5f - kMiddle);
                    const std::uint32_t p = whole.Get(x, y);
                    const float cover = std::clamp(edge / 3.0f, 0.0f, 1.0f);
                    sheet.Set(x, top + y,
                              assets::WithAlpha(
                                  p, static_cast<int>(static_cast<float>(p >> 24) * cover)));
                }
            }
            // The opening edges.
            for (const float x : {kMiddle - half, kMiddle + half}) {
                sheet.FillRect(x - 1.5f, static_cast<float>(top + 1), 3, kRows - 2,
                               Argb(230, 255, 250, 210));
            }
        } else {
            const float fade =
                k == kWholeBand ? 1.0f : 1.0f - static_cast<float>(k - kWholeBand) / 6.0f;
            for (int y = 0; y < kBand; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    const std::uint32_t p = whole.Get(x, y);
                    sheet.Set(
                        x, top + y,
                        assets::WithAlpha(p, static_cast<int>(static_cast<float>(p >> 24) * fade)));
                }
            }
        }
        sheet.SetRect(0, top + kRows, kWidth, kBand - kRows, 0);
        sheet.SetRect(kWidth - 1, top, 1, kBand, 0);
    }
}

}  // namespace

ASSET_FILE("telvo", "challenger.dds", 512, 448, DrawBanner);
