#pragma once
// The introduction: three how-to-play pages, each fading in and turned by a click.
#include "bitmap_font.h"
#include "framework/color_quad.h"
#include "framework/scene.h"
#include "framework/sprite.h"
#include "game_result.h"
#include "intro_pages.h"
#include "mouse_cursor.h"

namespace tirowan {

class IntroScene : public framework::Scene {
  public:
    int Load(framework::GraphicsSystem* graphics, int* current_scene) override;
    void Enter() override;
    int Update() override;
    void Draw() override;

    const IntroPages& Pages() const { return pages_; }

  private:
    IntroPages pages_;
    GameResult result_;
    BitmapFont font_;            // loaded, not drawn
    framework::ColorQuad quad_;  // loaded, not drawn
    framework::Sprite page_pictures_[IntroPages::kPageCount];
    MouseCursor cursor_;
};

}  // namespace tirowan
