/*
 * Draws the game off-screen, then onto the window. Create loads the BG and SOURCE bitmaps and
 * builds three memory contexts, each with its bitmap selected. It must run before the first Paint,
 * and Destroy after the last. Each Paint has Compose copy the background into the back bitmap,
 * write the status text and, while serving or playing, draw the blocks, paddle and ball, then
 * copies the result to the window in one blit.
 */
#include "screen.h"

#include "platform/text/draw.h"
#include "status_text.h"

namespace brickfall {

using namespace platform;
using namespace platform::gdi;

void Screen::Create(WindowHandle window) {
    const InstanceHandle instance = ProgramInstance();
    bg_bitmap_ = LoadBitmap(instance, "BG");
    source_bitmap_ = LoadBitmap(instance, "SOURCE");
    const DcHandle window_dc = GetDC(window);
    back_dc_ = CreateCompatibleDC(window_dc);
    back_bitmap_ = CreateCompatibleBitmap(window_dc, kFieldWidth, kFieldBottom);
    bg_dc_ = CreateCompatibleDC(window_dc);
    source_dc_ = CreateCompatibleDC(window_dc);
    ReleaseDC(window, window_dc);
    SelectObject(back_dc_, back_bitmap_);
    SelectObject(bg_dc_, bg_bitmap_);
    SelectObject(source_dc_, source_bitmap_);
    // Transparent mode leaves the background visible around the status text's letters.
    SetBkMode(back_dc_, kTransparent);
    font_ = CreateFont(12, 0, 0, 0, 0, 0, 0, 0, kShiftJisCharset, kOutCharacterPrecis,
                       kClipDefaultPrecis, kDefaultQuality, kDefaultPitch, "ＭＳ　Ｐゴシック");
    SelectObject(back_dc_, font_);
}

void Screen::Destroy() {
    // The contexts go first, so the bitmaps and font are no longer selected into any context when
    // they are deleted.
    DeleteDC(back_dc_);
    DeleteDC(bg_dc_);
    DeleteDC(source_dc_);
    DeleteObject(back_bitmap_);
    DeleteObject(font_);
    DeleteObject(bg_bitmap_);
    DeleteObject(source_bitmap_);
    *this = Screen();
}

void Screen::DrawStage(const Game& game) {
    for (int i = 0; i < kCells; ++i) {
        const StageCell& cell = game.stage.cells[static_cast<std::size_t>(i)];
        const int x = kCellWidth * (i % kColumns);
        const int y = kCellHeight * (i / kColumns);
        // Only 1 ... 6 have a tile: 5 hit points give tile 4, read from x 40, y 40 of SOURCE.
        if (cell.hitPoints >= 1 && cell.hitPoints <= 6) {
            const int tile = cell.hitPoints - 1;  // 1 2 3 on row 20, 4 5 6 on row 40
            BitBlt(back_dc_, x, y, kCellWidth, kCellHeight, source_dc_, kCellWidth * (tile % 3),
                   20 + 20 * (tile / 3), kSrcCopy);
        }
        if (cell.kind == kBonus || cell.kind == kPenalty) {
            BitBlt(back_dc_, x, y, kCellWidth, kCellHeight, source_dc_,
                   cell.kind == kBonus ? kBonusAtlasX : kPenaltyAtlasX, kOverlayAtlasY, kSrcCopy);
        }
    }
    // Centred on PaddleX: 80 wide from PaddleX - 40, the span the play step counts as over the
    // paddle. White pixels of SOURCE are left out.
    TransparentBlt(back_dc_, game.PaddleX - kPaddleWidth / 2, kPaddleY, kPaddleWidth, kPaddleHeight,
                   source_dc_, 0, 0, kPaddleWidth, kPaddleHeight, kSpriteKey);
    // The 5-pixel ball starts 2 left of and 2 above its position, so the position is its middle
    // pixel.
    TransparentBlt(back_dc_, game.ball.x - 2, game.ball.y - 2, kBallSize, kBallSize, source_dc_,
                   kBallAtlasX, 0, kBallSize, kBallSize, kSpriteKey);
}

void Screen::Compose(const Game& game) {
    BitBlt(back_dc_, 0, 0, kFieldWidth, kFieldBottom, bg_dc_, 0, 0, kSrcCopy);
    // GameOver and StageClear keep the colour the screen before them set.
    if (game.state == kTitle) {
        SetTextColor(back_dc_, kTitleColor);
    } else if (game.state == kServe || game.state == kPlay) {
        SetTextColor(back_dc_, kPlayColor);
    }
    // Drawn into a copy, so StatusRect itself never changes.
    Rect status = StatusRect;
    DrawText(back_dc_, StatusText(game), &status, text::kDtCenter);
    if (game.state == kServe || game.state == kPlay) {
        DrawStage(game);
    }
}

void Screen::Paint(WindowHandle window, const Game& game) {
    PaintStruct ps;
    const DcHandle dc = BeginPaint(window, &ps);
    Compose(game);
    BitBlt(dc, 0, 0, kFieldWidth, kFieldBottom, back_dc_, 0, 0, kSrcCopy);
    EndPaint(window, &ps);
}

}  // namespace brickfall
