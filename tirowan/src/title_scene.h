#pragma once
// The title: the logo over sixteen drifting enemies and the START / RANKING / EXIT menu.
#include "bitmap_font.h"
#include "framework/color_quad.h"
#include "framework/scene.h"
#include "framework/sprite.h"
#include "game_result.h"
#include "mouse_cursor.h"
#include "title_menu.h"

namespace tirowan {

class TitleScene : public framework::Scene {
  public:
    int Load(framework::GraphicsSystem* graphics, int* current_scene) override;
    void Enter() override;
    // 1 when EXIT is clicked (the program ends), else 0.
    int Update() override;
    void Draw() override;

    const TitleMenu& Menu() const { return menu_; }

  private:
    void DrawLogo();
    void DrawMenuTexts();

    TitleMenu menu_;
    BitmapFont font_;
    framework::ColorQuad fade_;
    framework::Sprite enemy_;
    framework::Sprite title_;
    MouseCursor cursor_;
    GameResult result_;
};

}  // namespace tirowan
