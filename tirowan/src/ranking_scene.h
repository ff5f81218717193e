#pragma once
// The ranking: reads data\score.txt, adds the round just played when there is one, writes the
// table back and shows the ten best. A click returns to the title.
#include "bitmap_font.h"
#include "framework/color_quad.h"
#include "framework/scene.h"
#include "game_result.h"
#include "mouse_cursor.h"
#include "ranking_fade.h"
#include "ranking_table.h"

namespace tirowan {

inline constexpr const char* kRankingFilePath = "data\\score.txt";
inline constexpr int kRankingRowsShown = 10;

class RankingScene : public framework::Scene {
  public:
    int Load(framework::GraphicsSystem* graphics, int* current_scene) override;
    void Enter() override;
    int Update() override;
    void Draw() override;

    const RankingTable& Table() const { return table_; }
    const RankingFade& Fade() const { return fade_; }

  private:
    RankingFade fade_;
    GameResult result_;
    BitmapFont font_;
    framework::ColorQuad quad_;
    RankingTable table_;
    MouseCursor cursor_;
};

}  // namespace tirowan
