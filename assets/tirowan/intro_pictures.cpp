// data\intro1.png .. data\intro3.png: the three how-to-play pages. Each is drawn at (64, 0) in
// 512 x 512, so only the top 480 rows are on screen; everything stays inside them.
#include <cmath>

#include "assets/canvas.h"
#include "assets/registry.h"

namespace {

using assets::Argb;
using assets::Canvas;
using assets::Paint;
using platform::text::FontRequest;

// The pictures are 512 pixels tall, but only 480 rows show on screen. The card's height and every
// text box are kept inside that limit.
constexpr int kVisibleHeight = 480;
constexpr std::uint32_t kInk = Argb(255, 60, 36, 20);
constexpr std::uint32_t kAccent = Argb(255, 220, 50, 30);

// The pixel height is passed negated, as in the other font requests. Boldness is optional and
// defaults to normal weight.
FontRequest Gothic(int pixel_height, bool bold = false) {
    FontRequest f;
    f.face = std::string(platform::text::kFaceMsPGothic);
    f.height = -pixel_height;
    f.weight = bold ? platform::text::kWeightBold : platform::text::kWeightNormal;
    return f;
}

constexpr std::uint32_t kLineFlags = platform::text::kDtLeft | platform::text::kDtNoPrefix;

// The page: a cream card with a heading bar and the page number.
void DrawCard(Canvas& c, int page, const char* heading) {
    // The shadow is drawn first, 4 pixels right and 6 down of the card, so only its right and
    // bottom edges show. The card runs from row 6 to row 466, and the shadow ends at row 472, both
    // within 480.
    c.RoundedRect(10, 12, 492, kVisibleHeight - 20, 18, Argb(70, 0, 0, 0));
    c.RoundedRect(6, 6, 492, kVisibleHeight - 20, 18,
                  Paint::Linear(0, 6, Argb(255, 255, 252, 236), 0, 466, Argb(255, 255, 240, 200)));
    c.RoundedRectOutline(6, 6, 492, kVisibleHeight - 20, 18, 3, Argb(255, 200, 110, 40));
    // The heading bar spans rows 18..62, and its gradient uses the same two rows as end points.
    c.RoundedRect(18, 18, 468, 44, 12,
                  Paint::Linear(0, 18, Argb(255, 255, 120, 60), 0, 62, Argb(255, 220, 60, 30)));
    c.TextOut(assets::SansFont(22), "HOW TO PLAY", 34, 26, Argb(255, 255, 255, 255));
    // The page digit is built as '0' + page, which holds only for single digits: page 2 gives "2 /
    // 3". The total is fixed at 3.
    char number[8] = {static_cast<char>('0' + page), ' ', '/', ' ', '3', '\0'};
    // The box is given as left, top, right, bottom and shares rows 18..62 with the heading bar, so
    // the number is vertically centred on it and right-aligned near its end.
    c.DrawText(
        assets::SansFont(20), number, {380, 18, 470, 62},
        platform::text::kDtRight | platform::text::kDtVCenter | platform::text::kDtSingleLine,
        Argb(255, 255, 240, 210));
    c.DrawText(Gothic(24, true), heading, {24, 72, 488, 104},
               platform::text::kDtCenter | platform::text::kDtSingleLine, kAccent);
}

void DrawLines(Canvas& c, int top, const char* const* lines, int count) {
    // Each line gets a 26-pixel box on a 27-pixel pitch. Five lines starting at 300 end at row
    // 434, just above the footer box that starts at 438.
    for (int i = 0; i < count; ++i) {
        c.DrawText(Gothic(18), lines[i], {36, top + i * 27, 480, top + i * 27 + 26}, kLineFlags,
                   kInk);
    }
}

void DrawFooter(Canvas& c, const char* text) {
    // The footer box, rows 438..462, is the lowest text and stays inside the 480 visible rows.
    c.DrawText(Gothic(16, true), text, {24, 438, 488, 462},
               platform::text::kDtCenter | platform::text::kDtSingleLine, Argb(255, 170, 90, 40));
}

// Illustration pieces.
void DrawCore(Canvas& c, float cx, float cy, float r) {
    // The halo is drawn before the core, so the core covers its middle and only the outer band
    // shows.
    c.Disc(cx, cy, r + 6,
           Paint::Radial(cx, cy, r + 10, Argb(160, 120, 220, 255), Argb(0, 120, 220, 255)));
    c.Disc(cx, cy, r,
           Paint::Radial(cx - r * 0.3f, cy - r * 0.3f, r * 1.3f, Argb(255, 255, 255, 230),
                         Argb(255, 40, 170, 240)));
    c.Ring(cx, cy, r, 2, Argb(255, 20, 80, 140));
}

void DrawBomb(Canvas& c, float cx, float cy, float r) {
    c.Disc(cx + 2, cy + 3, r, Argb(80, 0, 0, 0));
    c.Disc(cx, cy, r,
           Paint::Radial(cx - r * 0.35f, cy - r * 0.4f, r * 1.3f, Argb(255, 130, 130, 150),
                         Argb(255, 20, 20, 30)));
    c.Disc(cx - r * 0.35f, cy - r * 0.4f, r * 0.22f, Argb(210, 255, 255, 255));
}

void DrawChain(Canvas& c, float x0, float y0, float x1, float y1) {
    // Eight intervals give seven discs, at t = 1/8 through 7/8. The end points stay free for the
    // core and bomb drawn there.
    const int links = 8;
    for (int i = 1; i < links; ++i) {
        const float t = static_cast<float>(i) / links;
        c.Disc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, 3.5f, Argb(255, 110, 110, 130));
    }
}

void DrawEnemy(Canvas& c, float cx, float cy, float r, std::uint32_t body) {
    std::vector<assets::PointF> spikes;
    // Sixteen vertices at 22.5-degree steps alternate between 1.35 r and 0.9 r. The body disc of
    // radius r then covers the inner vertices, leaving eight spike tips.
    for (int i = 0; i < 16; ++i) {
        const float a = static_cast<float>(i) * 3.1415927f / 8.0f;
        const float rr = i % 2 == 0 ? r * 1.35f : r * 0.9f;
        spikes.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
    }
    c.Polygon(spikes, body);
    c.Disc(cx, cy, r,
           Paint::Radial(cx - r * 0.3f, cy - r * 0.3f, r * 1.4f, Argb(255, 255, 255, 255), body));
    c.Disc(cx - r * 0.3f, cy - r * 0.1f, r * 0.22f, Argb(255, 255, 255, 255));
    c.Disc(cx + r * 0.3f, cy - r * 0.1f, r * 0.22f, Argb(255, 255, 255, 255));
    c.Disc(cx - r * 0.3f, cy - r * 0.05f, r * 0.1f, Argb(255, 20, 20, 20));
    c.Disc(cx + r * 0.3f, cy - r * 0.05f, r * 0.1f, Argb(255, 20, 20, 20));
}

void DrawPointer(Canvas& c, float x, float y) {
    // The arrow's tip is at (x, y), and its outline is drawn only along the left edge and the
    // diagonal.
    const std::vector<assets::PointF> arrow = {{x, y},           {x, y + 26},      {x + 7, y + 20},
                                               {x + 12, y + 31}, {x + 17, y + 29}, {x + 12, y + 18},
                                               {x + 20, y + 18}};
    c.Polygon(arrow, Argb(255, 255, 255, 255));
    c.Line(x, y, x, y + 26, 2, Argb(255, 30, 30, 30));
    c.Line(x, y, x + 20, y + 18, 2, Argb(255, 30, 30, 30));
}

void DrawScene(Canvas& c) {
    // The green scene panel spans rows 112..288, above the text lines that begin at 300.
    c.RoundedRect(36, 112, 440, 176, 12, Argb(255, 70, 150, 70));
    c.RoundedRectOutline(36, 112, 440, 176, 12, 3, Argb(255, 40, 90, 40));
}

// Page 1: the core and the bomb.
void DrawPage1(Canvas& c) {
    DrawCard(c, 1, "コアを守れ！");
    DrawScene(c);
    DrawCore(c, 200, 200, 24);
    DrawChain(c, 200, 200, 330, 160);
    DrawBomb(c, 330, 160, 18);
    // The pointer is offset 6 pixels from the bomb's centre at (330, 160), so its tip rests on the
    // bomb.
    DrawPointer(c, 336, 166);
    c.Arrow(360, 200, 420, 250, 4, 12, 4, Argb(255, 255, 230, 60));
    c.DrawText(Gothic(16, true), "ドラッグ", {380, 256, 472, 280}, kLineFlags,
               Argb(255, 255, 255, 255));
    const char* const lines[] = {
        "画面のまん中にあるのがコアです。",         "コアにはバネでつながった爆弾があります。",
        "爆弾の近くで左ボタンを押すとつかめます。", "押したまま引っぱって、はなすと",
        "爆弾はバネの力でコアへ向かって飛びます。",
    };
    DrawLines(c, 300, lines, 5);
    DrawFooter(c, "クリックで次のページへ");
}

// Page 2: enemies.
void DrawPage2(Canvas& c) {
    DrawCard(c, 2, "飛ぶ爆弾で敵をたおせ！");
    DrawScene(c);
    DrawCore(c, 256, 200, 22);
    DrawEnemy(c, 80, 150, 16, Argb(255, 200, 60, 200));
    DrawEnemy(c, 430, 250, 16, Argb(255, 230, 90, 40));
    DrawEnemy(c, 110, 256, 14, Argb(255, 60, 160, 220));
    c.Arrow(100, 160, 190, 188, 4, 12, 4, Argb(255, 255, 255, 255));
    c.Arrow(410, 244, 320, 214, 4, 12, 4, Argb(255, 255, 255, 255));
    DrawBomb(c, 396, 148, 16);
    c.Line(366, 160, 300, 186, 3, Argb(160, 255, 255, 255));
    c.Line(372, 170, 310, 196, 3, Argb(110, 255, 255, 255));
    // The radial fill fades from bright yellow to transparent orange, so the flash has no hard
    // edge.
    c.Disc(430, 134, 24,
           Paint::Radial(430, 134, 24, Argb(230, 255, 250, 180), Argb(0, 255, 140, 0)));
    const char* const lines[] = {
        "敵は画面の四方から出てきて、コアをねらいます。",
        "飛んでいる爆弾を敵にぶつけるとダメージ。",
        "速くぶつけるほど大きなダメージになります。",
        "敵がコアにさわるとコアのHPが減り、",
        "HPが0になるとゲームオーバーです。",
    };
    DrawLines(c, 300, lines, 5);
    DrawFooter(c, "クリックで次のページへ");
}

// Page 3: combos, time and the ranking.
void DrawPage3(Canvas& c) {
    DrawCard(c, 3, "コンボでスコアをのばせ！");
    // The white table panel spans rows 112..262. Its four rows start at 124 + 32 i, and the last
    // box ends at row 250, inside the panel.
    c.RoundedRect(36, 112, 440, 150, 12, Argb(255, 255, 255, 255));
    c.RoundedRectOutline(36, 112, 440, 150, 12, 3, Argb(255, 220, 160, 80));
    const char* const table[][2] = {{"コンボ 0〜9", "得点 ×1"},
                                    {"コンボ 10〜19", "得点 ×2"},
                                    {"コンボ 20〜29", "得点 ×3"},
                                    {"……", "10コンボごとに +1"}};
    for (int i = 0; i < 4; ++i) {
        const int y = 124 + i * 32;
        c.DrawText(Gothic(20, true), table[i][0], {70, y, 260, y + 30}, kLineFlags, kInk);
        c.DrawText(Gothic(20, true), table[i][1], {280, y, 470, y + 30}, kLineFlags, kAccent);
    }
    const char* const lines[] = {
        "3秒以内に続けて敵をたおすとコンボ！",        "制限時間は180秒。時間まで守りきれば",
        "クリアボーナス 50000点＋残りHP×1000点。",    "さらに最大コンボ×1000点のボーナス！",
        "最後に名前を入れてランキングに登録しよう。",
    };
    // The lines start at 272, below the table panel, and five of them end at row 406.
    DrawLines(c, 272, lines, 5);
    DrawFooter(c, "クリックでゲームスタート！");
}

}  // namespace

// Each page is registered at 512 x 512, although only the top 480 rows are seen.
ASSET_FILE("tirowan", "data\\intro1.png", 512, 512, DrawPage1);
ASSET_FILE("tirowan", "data\\intro2.png", 512, 512, DrawPage2);
ASSET_FILE("tirowan", "data\\intro3.png", 512, 512, DrawPage3);
