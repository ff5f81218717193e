#pragma once
// The drawing: the BackBuffer composed from the BG and SOURCE bitmaps each paint, then copied to
// the window in one blit.
#include "game.h"
#include "platform/gdi/gdi.h"
#include "platform/window.h"

namespace brickfall {

// Atlas areas of SOURCE.
inline constexpr int kPaddleWidth = 80;
inline constexpr int kPaddleHeight = 10;
inline constexpr int kBallSize = 5;
inline constexpr int kBallAtlasX = 80;
inline constexpr int kBonusAtlasX = 40;
inline constexpr int kPenaltyAtlasX = 80;
inline constexpr int kOverlayAtlasY = 60;

inline constexpr platform::gdi::ColorRef kTitleColor = platform::gdi::Rgb(255, 0, 0);
inline constexpr platform::gdi::ColorRef kPlayColor = platform::gdi::Rgb(0, 255, 255);
inline constexpr platform::gdi::ColorRef kSpriteKey = platform::gdi::Rgb(255, 255, 255);

class Screen {
  public:
    // The window's creation: bitmaps from the program's resources, the three memory contexts
    // made from the window's context, the font. A missing bitmap leaves its context empty.
    void Create(platform::WindowHandle window);
    // Deletes the contexts, the back bitmap, the font and the two bitmaps.
    void Destroy();
    // BeginPaint, compose, copy, EndPaint.
    void Paint(platform::WindowHandle window, const Game& game);
    // The whole picture into the BackBuffer.
    void Compose(const Game& game);

    platform::gdi::DcHandle BackBuffer() const { return back_dc_; }

  private:
    void DrawStage(const Game& game);

    platform::gdi::DcHandle back_dc_ = nullptr;
    platform::gdi::DcHandle bg_dc_ = nullptr;
    platform::gdi::DcHandle source_dc_ = nullptr;
    platform::gdi::BitmapHandle back_bitmap_ = nullptr;
    platform::gdi::BitmapHandle bg_bitmap_ = nullptr;
    platform::gdi::BitmapHandle source_bitmap_ = nullptr;
    platform::gdi::FontHandle font_ = nullptr;
    platform::Rect StatusRect{0, 400, 640, 445};
};

}  // namespace brickfall
