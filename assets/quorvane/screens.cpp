// image\*.png of quorvane's screens: opening, menu bar and panels, arrow, player magnet, time
// strip and digits, countdown, result pages and the veil. Opaque pixels avoid pure white and
// pure green, so the colour keys take nothing; transparency is alpha.
#include <algorithm>
#include <cstdint>
#include <string>

#include "assets/canvas.h"
#include "assets/registry.h"

namespace {

using assets::Argb;
using assets::Canvas;
using assets::Paint;

// Shared colours. kRed and kBlue use the same values as the pole colours in the quorvane pictures.
constexpr std::uint32_t kInk = Argb(255, 250, 250, 246);
constexpr std::uint32_t kNight = Argb(255, 18, 22, 40);
constexpr std::uint32_t kRed = Argb(255, 214, 48, 52);
constexpr std::uint32_t kBlue = Argb(255, 40, 96, 220);
// kCentre centres both ways on one line. kLeft adds no alignment flag, only the single-line and
// no-prefix ones.
constexpr std::uint32_t kCentre = platform::text::kDtCenter | platform::text::kDtVCenter |
                                  platform::text::kDtSingleLine | platform::text::kDtNoPrefix;
constexpr std::uint32_t kLeft = platform::text::kDtSingleLine | platform::text::kDtNoPrefix;

// Latin lines in the generator's face; Japanese ones in the gothic face that has the glyphs.
void Text(Canvas& c, int size, const std::string& text, int left, int top, int right, int bottom,
          std::uint32_t colour, std::uint32_t format = kLeft) {
    platform::text::FontRequest font = assets::SansFont(size);
    // Any byte with its top bit set means non-ASCII UTF-8. The face switches to kFaceMsPGothic
    // while SansFont's size and weight stay. Example: "STAGE" keeps the sans face, "残り" switches.
    if (std::any_of(text.begin(), text.end(), [](char ch) { return (ch & 0x80) != 0; })) {
        font.face = std::string(platform::text::kFaceMsPGothic);
    }
    c.DrawText(font, text, {left, top, right, bottom}, format, colour);
}

void DrawOpening(Canvas& c) {
    c.FillRect(0, 0, 640, 480, Paint::Linear(0, 0, Argb(255, 30, 36, 70), 0, 480, kNight));
    // Rings 30 pixels apart, radii 30 to 210, around centres 240 apart, so the two sets overlap in
    // the middle.
    for (int i = 1; i <= 7; ++i) {
        c.Ring(200, 230, 30.0f * static_cast<float>(i), 2.0f, Argb(50, 214, 48, 52));
        c.Ring(440, 230, 30.0f * static_cast<float>(i), 2.0f, Argb(50, 40, 96, 220));
    }
    Text(c, 72, "Quorvane", 0, 150, 640, 250, kInk, kCentre);
    Text(c, 22, "magnet time attack", 0, 250, 640, 280, Argb(255, 190, 200, 230), kCentre);
    Text(c, 24, "Enter / click", 0, 380, 640, 410, Argb(255, 240, 210, 120), kCentre);
}

// The bar turns about (232, 34): the run label upright at x 0..226, the practice label at
// x 238..464 upside down, so that it reads upright after the half turn.
void DrawMenuBar(Canvas& c) {
    // The bar fills only 464 x 68 of the 512 x 512 picture. The rest stays transparent, and the
    // divider occupies x 231..233.
    c.RoundedRect(0, 0, 464, 68, 12, Paint::Linear(0, 0, Argb(255, 60, 70, 110), 0, 68, kNight));
    c.RoundedRectOutline(1, 1, 462, 66, 12, 2, Argb(255, 150, 162, 200));
    c.FillRect(231, 6, 2, 56, Argb(255, 150, 162, 200));
    Text(c, 30, "タイムアタック", 0, 0, 226, 68, kInk, kCentre);
    // The label is drawn upright on its own canvas first, so the text service never has to draw
    // turned text.
    Canvas label(226, 68);
    Text(label, 30, "練習", 0, 0, 226, 68, Argb(255, 240, 210, 120), kCentre);
    // Each pixel with alpha goes to (463 - x, 67 - y), a half turn. Example: (0, 0) lands at (463,
    // 67), and (225, 67) at (238, 0).
    for (int y = 0; y < 68; ++y) {
        for (int x = 0; x < 226; ++x) {
            const std::uint32_t p = label.Get(x, y);
            if ((p >> 24) != 0) {
                c.BlendPixel(238 + 225 - x, 67 - y, p);
            }
        }
    }
}

void Panel(Canvas& c) {
    // Fill alpha 225 leaves the panel slightly see-through under the opaque rim.
    c.RoundedRect(0, 0, 256, 256, 14, Argb(225, 24, 28, 52));
    c.RoundedRectOutline(1, 1, 254, 254, 14, 2, Argb(255, 150, 162, 200));
}

void DrawRunPanel(Canvas& c) {
    Panel(c);
    int y = 14;
    for (const char* line : {"10ステージ / 300秒", "Sのボールを引き寄せ、", "Nに触れてからSへ",
                             "右ボタン: カメラ切替", "Space: やり直し", "Enter / クリック: 開始"}) {
        Text(c, 16, line, 14, y, 250, y + 24, kInk);
        y += 36;
    }
}

void DrawPracticePanel(Canvas& c) {
    Panel(c);
    Text(c, 18, "練習: ステージを選ぶ", 14, 16, 250, 40, kInk);
    // Dark box at x 100..175, y 125..255.
    c.RoundedRect(100, 125, 75, 130, 8, Argb(255, 10, 12, 24));
    Text(c, 14, "↑↓ / クリック", 14, 50, 250, 70, Argb(255, 190, 200, 230));
}

// Points left; turned 90 degrees it points up, 270 down.
void DrawArrow(Canvas& c) {
    // Tip at (6, 32), shaft 20 tall from y 22 to 42, all within x 6..58 of the 64 square.
    c.Polygon({{6, 32}, {34, 8}, {34, 22}, {58, 22}, {58, 42}, {34, 42}, {34, 56}},
              Argb(255, 240, 210, 120));
}

// Reads right at angle 0: N on the right, S on the left.
void DrawPlayerMagnet(Canvas& c) {
    // Two 14-wide halves meeting at x 16: blue S on the left, red N on the right.
    c.RoundedRect(2, 8, 14, 16, 3, kBlue);
    c.RoundedRect(16, 8, 14, 16, 3, kRed);
    Text(c, 12, "S", 2, 8, 16, 24, kInk, kCentre);
    Text(c, 12, "N", 16, 8, 30, 24, kInk, kCentre);
}

void DrawFrame(Canvas& c) {
    // The strip is 52 tall, with a 2-pixel rule at y 50..52 along its bottom.
    c.FillRect(0, 0, 640, 52, Argb(255, 14, 16, 30));
    c.FillRect(0, 50, 640, 2, Argb(255, 150, 162, 200));
    Text(c, 12, "STAGE", 2, 10, 50, 28, kInk);
    Text(c, 14, "残り", 56, 28, 98, 48, kInk);
    Text(c, 14, "時間", 300, 8, 348, 28, kInk);
    Text(c, 14, "ベスト", 366, 28, 418, 48, kInk);
}

void DrawDigits(Canvas& c) {
    // Cells 11 wide: digits 0 to 9, then "." in cell 10 at x 110..121, which fills the 121 width
    // exactly.
    Canvas glyphs(121, 20);
    for (int d = 0; d <= 10; ++d) {
        const std::string g = d == 10 ? "." : std::string(1, static_cast<char>('0' + d));
        Text(glyphs, 18, g, d * 11, 0, d * 11 + 11, 20, Argb(255, 240, 240, 236), kCentre);
    }
    // The outline is put behind the glyphs on their own canvas, then the result is composited onto
    // the picture.
    glyphs.Outline(Argb(255, 20, 20, 30), 1);
    c.Blit(glyphs, 0, 0);
}

void DrawCount(Canvas& c, const char* text) {
    Text(c, 160, text, 0, 0, 256, 256, Argb(255, 240, 200, 60), kCentre);
    // A 4-pixel dark outline goes behind the 160-pixel digit drawn just before it.
    c.Outline(Argb(255, 40, 30, 20), 4);
}
void DrawThree(Canvas& c) {
    DrawCount(c, "3");
}
void DrawTwo(Canvas& c) {
    DrawCount(c, "2");
}
void DrawOne(Canvas& c) {
    DrawCount(c, "1");
}
void DrawGo(Canvas& c) {
    Text(c, 110, "GO", 0, 0, 256, 256, Argb(255, 240, 120, 40), kCentre);
    c.Outline(Argb(255, 40, 30, 20), 4);
}

void DrawResult(Canvas& c) {
    c.FillRect(0, 0, 640, 480, Paint::Linear(0, 0, Argb(255, 40, 48, 90), 0, 480, kNight));
    Text(c, 40, "RESULT", 0, 90, 640, 150, kInk, kCentre);
    // Light box from x 90 to 600 and y 170 to 385.
    c.RoundedRect(90, 170, 510, 215, 10, Argb(255, 236, 236, 228));
}

void DrawResultFrame(Canvas& c) {
    c.RoundedRect(0, 0, 512, 512, 18, Argb(255, 150, 162, 200));
    // The inner fill is composited over the opaque outer one, so the centre comes out opaque, a
    // mix of both colours.
    c.RoundedRect(6, 6, 500, 500, 14, Argb(200, 12, 14, 28));
}

void DrawWhiteout(Canvas& c) {
    // One opaque fill over the whole screen.
    c.FillRect(0, 0, 640, 480, Argb(255, 255, 255, 255));
}

}  // namespace

// Each name is the path the game reads. The .png extension gives RGBA PNG files with the sizes
// listed here.
ASSET_FILE("quorvane", "image\\opening.png", 640, 480, DrawOpening);
ASSET_FILE("quorvane", "image\\menu_bar.png", 512, 512, DrawMenuBar);
ASSET_FILE("quorvane", "image\\res_cp_1.png", 256, 256, DrawRunPanel);
ASSET_FILE("quorvane", "image\\res_cp_2.png", 256, 256, DrawPracticePanel);
ASSET_FILE("quorvane", "image\\allow.png", 64, 64, DrawArrow);
ASSET_FILE("quorvane", "image\\magnet1.png", 32, 32, DrawPlayerMagnet);
ASSET_FILE("quorvane", "image\\frame.png", 640, 52, DrawFrame);
ASSET_FILE("quorvane", "image\\num.png", 121, 20, DrawDigits);
ASSET_FILE("quorvane", "image\\3.png", 256, 256, DrawThree);
ASSET_FILE("quorvane", "image\\2.png", 256, 256, DrawTwo);
ASSET_FILE("quorvane", "image\\1.png", 256, 256, DrawOne);
ASSET_FILE("quorvane", "image\\go.png", 256, 256, DrawGo);
ASSET_FILE("quorvane", "image\\result.png", 640, 480, DrawResult);
ASSET_FILE("quorvane", "image\\result_waku.png", 512, 512, DrawResultFrame);
ASSET_FILE("quorvane", "image\\whiteout.png", 640, 480, DrawWhiteout);
