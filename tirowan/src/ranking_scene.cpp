/*
 * The ranking scene. Load sets stage-0 sampling and loads the cursor, font and overlay quad. Enter
 * reloads the table from the file, adds and saves the round's result when there is one, and starts
 * the fade. Update reads the pointer each step and returns to the title once the fade reports it
 * is done. Draw paints the ten rows, then the fade overlay, then the cursor.
 */
#include "ranking_scene.h"

#include <cstdio>

#include "pointer.h"
#include "scene_index.h"
#include "screen_setup.h"

namespace tirowan {
namespace {

struct RowColor {
    int red;
    int green;
    int blue;
};

// Rows 0 to 2 get lighter and lighter reds; every later row is white.
RowColor RowColorOf(int row) {
    switch (row) {
        case 0:
            return {255, 32, 32};
        case 1:
            return {255, 64, 64};
        case 2:
            return {255, 96, 96};
        default:
            return {255, 255, 255};
    }
}

}  // namespace

int RankingScene::Load(framework::GraphicsSystem* graphics, int* current_scene) {
    Scene::Load(graphics, current_scene);
    UseWrapAndPointSampling(*graphics);
    const platform::WindowHandle window = graphics->GetWindowHandle();
    cursor_.Load(graphics, window);
    font_.Load(graphics, window);
    quad_.Init(graphics->GetDevice());
    return 0;
}

void RankingScene::Enter() {
    // The file is read again on every entry. Without a new entry, Add never runs, so the rows stay
    // in file order.
    table_.Load(kRankingFilePath);
    if (result_.GetNewEntry() == 1) {
        RankingEntry entry;
        entry.score = result_.GetScore();
        SetRankingName(entry, result_.GetName());
        table_.Add(entry);
        // A file that cannot be written keeps its old table; nothing is shown.
        table_.Save(kRankingFilePath);
    }
    fade_.Enter();
}

int RankingScene::Update() {
    const PointerSample pointer = ReadPointer(Graphics()->GetWindowHandle());
    if (fade_.Update(pointer.left_down)) {
        ChangeScene(kSceneTitle);
    }
    return 0;
}

void RankingScene::Draw() {
    BeginMenuFrame(*Graphics(), 255, 192, 64);

    font_.SetPitch(24);
    font_.SetColor(255, 32, 32);
    font_.DrawText(240, 10, "RANKING", kFontTinted);
    char text[32];
    // Get returns score 0 and an empty name past the table's end, so all ten rows are drawn even
    // for a short table. Row i sits at y = 50 + 42 * i, which puts row 9 at 428.
    for (int i = 0; i < kRankingRowsShown; ++i) {
        const RowColor color = RowColorOf(i);
        font_.SetColor(color.red, color.green, color.blue);
        const int y = 50 + 42 * i;
        std::snprintf(text, sizeof text, "%2d", i + 1);
        font_.DrawText(10, y, text, kFontTinted);
        const RankingEntry entry = table_.Get(i);
        font_.DrawText(70, y, entry.name, kFontTinted);
        // A score of 1234 shows as 00001234.
        std::snprintf(text, sizeof text, "%08d", static_cast<int>(entry.score));
        font_.DrawText(400, y, text, kFontTinted);
    }

    int alpha = fade_.OverlayAlpha();
    // The alpha is clamped before narrowing to uint8, so 300 draws as 255 rather than wrapping to
    // 44.
    alpha = alpha < 0 ? 0 : (alpha > 255 ? 255 : alpha);
    quad_.SetAngle(0);
    quad_.SetColor(255, 192, 64);
    quad_.SetAlpha(static_cast<std::uint8_t>(alpha));
    quad_.Draw(0, 0, 0, 640, 480);

    // The cursor is drawn after the overlay so it stays visible during the fade.
    cursor_.Draw();
}

}  // namespace tirowan
