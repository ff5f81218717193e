// data\intro1_.png .. data\intro3_.png: the introduction pages of virek, light ink on a
// transparent (black) ground because the game blends them over black, partly additively.
//
// intro1_: rows 0..259 are page 1 (the keys), rows 260..475 page 2 (the reversing pull), rows
// 480..511 the "push Enter" banner, which the game draws at x 220 so only its x 0..419 show.
// intro2_ (the match modes) and intro3_ (goals and serving) are whole pages drawn at (64, 0):
// only their top 480 rows are on screen.
#include <cstdint>

#include "assets/canvas.h"
#include "assets/registry.h"

namespace {

using assets::Argb;
using assets::Canvas;
using assets::Paint;
using assets::SansFont;

// Ink colours, all fully opaque. Blue marks the top player and red the bottom one, matching the
// paddles that MiniCourt draws.
constexpr std::uint32_t kWhite = Argb(255, 255, 255, 255);
constexpr std::uint32_t kSoft = Argb(255, 210, 214, 230);
constexpr std::uint32_t kRed = Argb(255, 255, 120, 120);
constexpr std::uint32_t kBlue = Argb(255, 140, 160, 255);
constexpr std::uint32_t kGold = Argb(255, 255, 200, 110);
constexpr std::uint32_t kLine = Argb(255, 190, 190, 200);

// Every row of page 2 is offset from this value in DrawPullPage, so the page moves as a whole when
// this changes.
constexpr int kPage2Top = 260;
constexpr int kBannerTop = 480;
// The banner's box and its label both stay inside x 0..419.
constexpr int kBannerVisibleWidth = 420;

// Each text call draws one line, either left-aligned from its x or centred across its box.
constexpr std::uint32_t kLeft =
    platform::text::kDtLeft | platform::text::kDtNoPrefix | platform::text::kDtSingleLine;
constexpr std::uint32_t kCentre =
    platform::text::kDtCenter | platform::text::kDtNoPrefix | platform::text::kDtSingleLine;

// The title is centred across the full 512 width in a 34-row box. A rule 320 wide sits 38 rows
// below the title's top, starting at x 96, so it is also centred: 96 + 320 + 96 = 512.
void Heading(Canvas& c, int top, const char* text) {
    c.DrawText(SansFont(26), text, {0, top, 512, top + 34}, kCentre, kWhite);
    c.FillRect(96, static_cast<float>(top + 38), 320, 2, Argb(200, 200, 200, 220));
}

// The box runs from x to the page's right edge and is size + 8 rows tall. For example, a 15-size
// line at y 86 occupies rows 86..109.
void Text(Canvas& c, int x, int y, int size, const char* text, std::uint32_t colour,
          bool bold = false) {
    c.DrawText(SansFont(size, bold), text, {x, y, 512, y + size + 8}, kLeft, colour);
}

// A key cap with its label.
void KeyCap(Canvas& c, float x, float y, const char* label, std::uint32_t colour) {
    // The cap is 30 × 30. Its label box is inset 4 rows at the top and bottom and centred across
    // the cap's width.
    c.RoundedRectOutline(x, y, 30, 30, 5, 2, colour);
    c.DrawText(SansFont(15), label,
               {static_cast<int>(x), static_cast<int>(y) + 4, static_cast<int>(x) + 30,
                static_cast<int>(y) + 26},
               kCentre, colour);
}

// Four caps in the inverted-T layout: up on top, left / down / right below.
void KeyCluster(Canvas& c, float x, float y, const char* up, const char* left, const char* down,
                const char* right, std::uint32_t colour) {
    // Caps sit 34 apart (a 30-wide cap plus a 4 gap), so the cluster covers 98 × 64 from (x, y).
    KeyCap(c, x + 34, y, up, colour);
    KeyCap(c, x, y + 34, left, colour);
    KeyCap(c, x + 34, y + 34, down, colour);
    KeyCap(c, x + 68, y + 34, right, colour);
}

void Arrow(Canvas& c, float x0, float y0, float x1, float y1, std::uint32_t colour) {
    c.Arrow(x0, y0, x1, y1, 3, 10, 2, colour);
}

// A small upright court: side walls, centre line, the two paddles.
void MiniCourt(Canvas& c, float x, float y, float w, float h) {
    // Side walls are 2 wide at both edges. The centre line is a translucent 1.5-row bar at half
    // height.
    c.FillRect(x, y, 2, h, kLine);
    c.FillRect(x + w - 2, y, 2, h, kLine);
    c.FillRect(x, y + h / 2, w, 1.5f, Argb(150, 190, 190, 200));
    // Both paddles are 36 × 8 and centred across the court. Blue sits 6 rows below the top, and
    // red ends 6 rows above the bottom.
    c.FillRect(x + w / 2 - 18, y + 6, 36, 8, kBlue);
    c.FillRect(x + w / 2 - 18, y + h - 14, 36, 8, kRed);
}

// Page 1 (rows 0..259): the keys.
void DrawKeysPage(Canvas& c) {
    Heading(c, 4, "TWO PLAYERS, ONE KEYBOARD");
    // The court spans x 196..316, centred on 256. This leaves room for the blue column at x 16 and
    // the red column at x 340. The disc at (262, 120) is the ball.
    MiniCourt(c, 196, 56, 120, 168);
    c.Disc(262, 120, 5, kWhite);

    Text(c, 16, 60, 17, "BLUE  (top)", kBlue, true);
    KeyCluster(c, 24, 90, "W", "A", "S", "D", kBlue);
    Text(c, 16, 164, 14, "W A S D move the", kSoft);
    Text(c, 16, 184, 14, "blue paddle in its", kSoft);
    Text(c, 16, 204, 14, "own half.", kSoft);

    Text(c, 340, 60, 17, "RED  (bottom)", kRed, true);
    KeyCluster(c, 356, 90, "\xE2\x86\x91", "\xE2\x86\x90", "\xE2\x86\x93", "\xE2\x86\x92", kRed);
    Text(c, 340, 164, 14, "The arrow keys", kSoft);
    Text(c, 340, 184, 14, "move the red", kSoft);
    Text(c, 340, 204, 14, "paddle.", kSoft);
    c.DrawText(SansFont(14, false), "Escape quits at any time.", {0, 234, 512, 254}, kCentre,
               kSoft);
}

// Page 2 (rows 260..475): the reversing pull, with a serve traced as the game moves it
// (court 440 wide, pull 0.1 per step, reversed at the wall) at 0.4 scale.
void DrawPullPage(Canvas& c) {
    const int top = kPage2Top;
    Heading(c, top + 2, "THE PULL TURNS AROUND");
    constexpr float kScale = 0.4f;
    const float ox = 24, oy = static_cast<float>(top + 46);
    // Game coordinates become page coordinates by subtracting (100, 40) and scaling by 0.4. The
    // walls at game x 100 and 540 land at page x 24 and 200, and their 165 rows cover game y 40 to
    // 452.5.
    const auto sx = [&](double x) { return ox + static_cast<float>(x - 100) * kScale; };
    const auto sy = [&](double y) { return oy + static_cast<float>(y - 40) * kScale; };
    c.FillRect(sx(100) - 1, oy, 2, 165, kLine);
    c.FillRect(sx(540) - 1, oy, 2, 165, kLine);
    c.FillRect(sx(320) - 14, sy(448) - 3, 28, 6, kRed);

    // The ball starts above the red paddle, moving up and left at 4 per step. A positive pull adds
    // to vy, so it draws the ball down the court.
    double x = 320, y = 416, vx = -4, vy = -4, pull = 0.1;
    float px = sx(x), py = sy(y);
    float bounce_x = 0, bounce_y = 0;
    // Trace: x falls by exactly 4 a step and reaches 100 at step 55, with y at 344.5 and vy at
    // +1.5. After the bounce the pull is −0.1, which lifts the ball back up. It passes y 40 after
    // 96 more steps, at x 485, which ends the loop. The 400-step cap and x < 540 only stop paths
    // that never reach the top.
    for (int step = 0; step < 400 && y > 40 && x < 540; ++step) {
        x += vx;
        y += vy;
        vy += pull;
        // At the wall, vx flips, x moves 1 unit back inside the court and the pull changes sign.
        // Only the latest bounce point is kept for the ring.
        if (x <= 100) {
            vx = -vx;
            x += 1;
            pull = -pull;
            bounce_x = sx(x);
            bounce_y = sy(y);
        }
        const float nx = sx(x), ny = sy(y);
        // A segment's colour follows the pull in force after its step, so the segment of the
        // bounce step already has the reversed colour.
        c.Line(px, py, nx, ny, 2, pull > 0 ? kGold : Argb(255, 150, 230, 255));
        px = nx;
        py = ny;
    }
    c.Disc(px, py, 4, kWhite);
    // If the path never reaches the wall, the ring is drawn at (0, 0).
    c.Ring(bounce_x, bounce_y, 7, 2, kWhite);
    // The gold arrow points down the court, the pull before the bounce. The blue arrow points up,
    // the pull after it.
    Arrow(c, sx(250), sy(300), sx(250), sy(360), kGold);
    Arrow(c, sx(420), sy(240), sx(420), sy(180), Argb(255, 150, 230, 255));

    // The text column starts at x 226, clear of the court's right wall at page x 200.
    Text(c, 226, top + 52, 15, "The ball is pulled toward", kSoft);
    Text(c, 226, top + 72, 15, "one end of the court.", kSoft);
    Text(c, 226, top + 102, 15, "Each time it bounces off", kSoft);
    Text(c, 226, top + 122, 15, "a side wall, the pull", kSoft);
    Text(c, 226, top + 142, 15, "reverses.", kGold, true);
    Text(c, 226, top + 172, 14, "Bank it off a wall to", kSoft);
    Text(c, 226, top + 190, 14, "bend its flight the other way.", kSoft);
}

void DrawBanner(Canvas& c) {
    // The outline spans x 8..412 and the label is centred across the same span, so both end inside
    // the visible 420 columns.
    c.RoundedRectOutline(8, kBannerTop + 2, kBannerVisibleWidth - 16, 28, 8, 2,
                         Argb(255, 255, 255, 255));
    c.DrawText(SansFont(18), "PUSH ENTER",
               {8, kBannerTop + 3, kBannerVisibleWidth - 8, kBannerTop + 30}, kCentre, kWhite);
}

void DrawIntro1(Canvas& c) {
    DrawKeysPage(c);
    DrawPullPage(c);
    DrawBanner(c);
}

void ModeRow(Canvas& c, int y, const char* name, const char* line1, const char* line2,
             std::uint32_t colour) {
    // Each row is a 432 × 78 box from x 40 to 472. The name is at the top left, line1 sits under
    // it and line2 starts a second column at x 250. Rows at 72, 158 and 244 leave 8 rows between
    // boxes.
    c.RoundedRectOutline(40, static_cast<float>(y), 432, 78, 10, 2, colour);
    c.DrawText(SansFont(22), name, {56, y + 10, 230, y + 40}, kLeft, colour);
    Text(c, 56, y + 44, 14, line1, kSoft);
    Text(c, 250, y + 14, 14, line2, kSoft);
}

// Page 3: the match modes and the computer player.
void DrawIntro2(Canvas& c) {
    Heading(c, 16, "THREE KINDS OF MATCH");
    ModeRow(c, 72, "FESTIVAL", "180 seconds on the clock.", "Fewest goals let in wins.", kGold);
    ModeRow(c, 158, "11 MATCH", "First to 11 goals ends it.", "A quick game.", kRed);
    ModeRow(c, 244, "99 MATCH", "First to 99 goals ends it.", "For the patient.", kBlue);
    Text(c, 40, 336, 16, "CONFIG on the title chooses the mode.", kWhite, true);
    Text(c, 40, 362, 15, "Set AI ON there to let the computer", kSoft);
    Text(c, 40, 382, 15, "play the blue paddle against you.", kSoft);
    Text(c, 40, 408, 14, "Your choice is kept for the next time.", kSoft);
}

// Page 4: goals, serving and hitting.
void DrawIntro3(Canvas& c) {
    Heading(c, 16, "GOALS AND SERVES");
    MiniCourt(c, 40, 80, 150, 250);
    // The arrow runs from near the court's middle up past the right end of the blue paddle (x
    // 97..133) toward the top end line.
    Arrow(c, 115, 200, 150, 88, kGold);
    Text(c, 220, 86, 15, "Get the ball past the other", kSoft);
    Text(c, 220, 106, 15, "paddle's end line to score.", kSoft);
    Text(c, 220, 142, 15, "Whoever scored serves next,", kSoft);
    Text(c, 220, 162, 15, "after a short countdown.", kSoft);
    Text(c, 220, 198, 15, "Hit with the paddle's end", kSoft);
    Text(c, 220, 218, 15, "to send the ball sideways", kSoft);
    Text(c, 220, 238, 15, "faster.", kSoft);
    Text(c, 220, 274, 15, "The scores sit in the", kSoft);
    Text(c, 220, 294, 15, "margins: blue top left,", kSoft);
    Text(c, 220, 314, 15, "red bottom right.", kSoft);
    c.DrawText(SansFont(24), "READY?", {0, 360, 512, 392}, kCentre, kWhite);
    c.DrawText(SansFont(15, false), "Push Enter to start the match.", {0, 398, 512, 420}, kCentre,
               kSoft);
}

}  // namespace

// Each page is handed to ASSET_FILE with its file name, a 512 × 512 size and the function that
// draws it.
ASSET_FILE("virek", "data\\intro1_.png", 512, 512, DrawIntro1);
ASSET_FILE("virek", "data\\intro2_.png", 512, 512, DrawIntro2);
ASSET_FILE("virek", "data\\intro3_.png", 512, 512, DrawIntro3);
