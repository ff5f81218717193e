#pragma once
// Name entry after a round: letters clicked on a grid, up to eight, then OK.
#include "bitmap_font.h"
#include "framework/color_quad.h"
#include "framework/scene.h"
#include "framework/sprite.h"
#include "game_result.h"
#include "mouse_cursor.h"
#include "name_entry.h"

namespace tirowan {

class NameEntryScene : public framework::Scene {
  public:
    int Load(framework::GraphicsSystem* graphics, int* current_scene) override;
    void Enter() override;
    int Update() override;
    void Draw() override;

    const NameEntry& Entry() const { return entry_; }

  private:
    void DrawHighlight(int x, int y);

    NameEntry entry_;
    GameResult result_;
    BitmapFont font_;
    framework::ColorQuad quad_;
    framework::Sprite highlight_;
    MouseCursor cursor_;
};

}  // namespace tirowan
